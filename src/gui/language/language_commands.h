#pragma once
// Tool > Language: the window's language, kept in the settings ("System",
// "en", "de", "fi"), applied the next time Pelko starts.

namespace pelko {

class TAVIForm;

void installLanguageCommands(TAVIForm& window);

}  // namespace pelko
