#include "engine/base/allocator_tuning.h"
#include "gui/app/command_line.h"
#include "gui/app/pelko_application.h"
#include "gui/app/ui_language.h"
#include "gui/features.h"
#include "platform/qt_settings_store.h"

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = pelko::answerInfoArgument(argc, argv))
        return *answered;
    pelko::tuneAllocator();
    pelko::PelkoApplication app(argc, argv);
    const std::string language = pelko::readLanguage(pelko::QtSettingsStore());
    pelko::installTranslations(app, pelko::chooseLanguage(QString::fromStdString(language), qgetenv));
    pelko::StartOptions options;
    const bool listCommands = pelko::asksForCommandList(argc, argv);
    // a project to open, or pictures to start a new project with
    if (!listCommands)
        pelko::takeStartFiles(QCoreApplication::arguments(), options);
    pelko::TAVIForm window(pelko::withFeatures(std::move(options)));
    if (listCommands) {
        pelko::printCommandList(window.commands());
        return 0;
    }
    window.showAtStart();
    return app.exec();
}
