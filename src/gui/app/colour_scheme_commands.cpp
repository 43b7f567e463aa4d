#include "gui/app/colour_scheme_commands.h"

#include <QAction>
#include <QActionGroup>

#include "engine/rules/app_settings.h"
#include "gui/app/main_window.h"

namespace pelko {

ColourSchemeFollower::ColourSchemeFollower(SettingsStore& store, QObject* parent)
    : QObject(parent), store_(store), desktop_(this)
{
    if (store_.canOpen())
        choice_ = parseSchemeChoice(store_.readText(kColourSchemeValue).value_or(std::string()));
    connect(&desktop_, &DesktopAppearance::schemeChanged, this, [this] {
        if (choice_ == SchemeChoice::System)
            apply();
    });
    apply();
}

void ColourSchemeFollower::choose(SchemeChoice choice)
{
    choice_ = choice;
    apply();
    if (store_.canWrite()) {
        store_.writeText(kColourSchemeValue, schemeChoiceName(choice));
        store_.flush();
    }
}

void ColourSchemeFollower::apply()
{
    dark_ = schemeIsDark(choice_, desktop_.scheme());
    applyColourScheme(dark_);
}

ColourSchemeFollower* colourScheme(TAVIForm& window)
{
    return window.feature<ColourSchemeFollower>();
}

void installColourSchemeCommands(TAVIForm& window)
{
    auto* follower = new ColourSchemeFollower(window.settingsStore(), &window);
    struct Item {
        SchemeChoice choice;
        const char* id;
        QString caption;
        QString hint;
    };
    const Item items[] = {
        {SchemeChoice::System, "ActionSchemeSystem", ColourSchemeFollower::tr("System"),
         ColourSchemeFollower::tr("Light or dark window colours, as the desktop prefers")},
        {SchemeChoice::Light, "ActionSchemeLight", ColourSchemeFollower::tr("Light"),
         ColourSchemeFollower::tr("Light window colours")},
        {SchemeChoice::Dark, "ActionSchemeDark", ColourSchemeFollower::tr("Dark"),
         ColourSchemeFollower::tr("Dark window colours")},
    };
    auto* group = new QActionGroup(&window);
    for (const Item& item : items) {
        const SchemeChoice choice = item.choice;
        QAction* a = window.commands().add(
            {.id = QString::fromLatin1(item.id),
             .caption = item.caption,
             .hint = item.hint,
             .checkable = true,
             .execute = [follower, choice](TAVIForm&, bool) { follower->choose(choice); }});
        a->setChecked(choice == follower->choice());
        group->addAction(a);
    }
}

}  // namespace pelko
