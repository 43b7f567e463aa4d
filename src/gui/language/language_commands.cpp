#include "gui/language/language_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>

#include "engine/rules/app_settings.h"
#include "gui/app/command_registry.h"
#include "gui/app/dialog_provider.h"
#include "gui/app/main_window.h"

namespace pelko {
namespace {

struct Choice {
    const char* id;
    const char* caption;  // a language's own name stays untranslated
    const char* value;
};

constexpr Choice kChoices[] = {
    {"ActionLanguageSystem", QT_TRANSLATE_NOOP("Command", "System"), "System"},
    {"ActionLanguageEn", "English", "en"},
    {"ActionLanguageDe", "Deutsch", "de"},
    {"ActionLanguageFi", "Suomi", "fi"},
};

}  // namespace

void installLanguageCommands(TAVIForm& window)
{
    const std::string current = readLanguage(window.settingsStore());
    auto* group = new QActionGroup(&window);
    for (const Choice& choice : kChoices) {
        const std::string value = choice.value;
        QAction* a = window.commands().add(
            {.id = QString::fromLatin1(choice.id),
             .caption = QString::fromUtf8(choice.caption),
             .checkable = true,
             .execute = [value](TAVIForm& w, bool) {
                 if (readLanguage(w.settingsStore()) == value)
                     return;
                 w.settingsStore().writeText(kLanguageValue, value);
                 w.settingsStore().flush();
                 w.dialogs().information(
                     &w, QCoreApplication::translate("Language",
                                                     "The language changes the next time Pelko starts."));
             }});
        a->setChecked(value == current);
        group->addAction(a);
    }
}

}  // namespace pelko
