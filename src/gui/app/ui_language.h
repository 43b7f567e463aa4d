#pragma once
// The window's language: English (the program's own texts), German or
// Finnish. The setting "Language" names one, or "System" for the
// environment's: the first usable entry of LANGUAGE's list, then LC_ALL,
// LC_MESSAGES and LANG. The catalogues are the program's own (embedded) and
// Qt's for its standard dialogs. The command line and the engine's own texts
// stay English.

#include <QString>
#include <functional>

class QCoreApplication;

namespace pelko {

// "en", "de" or "fi" for a setting ("System", "en", "de", "fi"); env reads
// an environment variable (qgetenv in the program).
QString chooseLanguage(const QString& setting, const std::function<QByteArray(const char*)>& env);

// Installs the catalogues of language ("de", "fi") into app; nothing for
// "en". False when the program's own catalogue could not be loaded.
bool installTranslations(QCoreApplication& app, const QString& language);

}  // namespace pelko
