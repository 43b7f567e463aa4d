// The project commands: New, Open, Save, Save as and Project options. Each
// runs its dialog, calls the engine and shows the project afterwards.

#include "gui/project/project_commands.h"

#include <QCoreApplication>
#include <QScrollArea>

#include "engine/project/project_options.h"
#include "gui/app/main_window.h"

namespace pelko {

namespace {

void newProjectCommand(TAVIForm& w)
{
    emit w.newProjectRequested();
    w.rail().run([&w] {
        if (!w.queryChanges())
            return;
        ProjectOptions options = projectOptionsForDialog(w.project(), true, w.defaultFrameSize());
        ShowFlags flags = w.showFlags();
        if (!w.dialogs().projectOptions(&w, options, flags, true, w.defaultFrameSize()))
            return;
        w.setShowFlags(flags);
        w.startNewProject(options);
    });
}

void openCommand(TAVIForm& w)
{
    w.rail().run([&w] {
        if (!w.queryChanges())
            return;
        const QString path = w.dialogs().openProjectFile(&w);
        if (!path.isEmpty())
            w.openProject(path);
    });
}

void projectOptionsCommand(TAVIForm& w)
{
    w.rail().run([&w] {
        Project& project = w.project();
        ProjectOptions options = projectOptionsForDialog(project, false, w.defaultFrameSize());
        ShowFlags flags = w.showFlags();
        if (!w.dialogs().projectOptions(&w, options, flags, false, w.defaultFrameSize()))
            return;
        w.setShowFlags(flags);
        w.scrollStripTo(0);
        const ProjectOptionsResult result =
            w.rail().work({w.frameStrip(), QCoreApplication::translate("ProjectCommands", "Project options")},
                          [&](ProgressSink& progress) {
                              return applyProjectOptions(project, options, w.reader(), progress);
                          });
        w.sizeCanvas(true);
        w.mirrorProject(project.selection.first());
        w.showTypeTexts();
        w.showSizeStatus();
        w.showErrors(result.errors);
    });
}

}  // namespace

void installProjectCommands(TAVIForm& window)
{
    CommandRegistry& c = window.commands();
    c.add({.id = "ActionNew",
           .caption = QT_TRANSLATE_NOOP("Command", "New"),
           .hint = QT_TRANSLATE_NOOP("Command", "New project"),
           .keys = keys("Ctrl+N"),
           .icon = IconKind::New,
           .execute = [](TAVIForm& w, bool) { newProjectCommand(w); }});
    c.add({.id = "ActionOpen",
           .caption = QT_TRANSLATE_NOOP("Command", "Open"),
           .hint = QT_TRANSLATE_NOOP("Command", "Open project"),
           .keys = keys("Ctrl+O"),
           .icon = IconKind::Open,
           .execute = [](TAVIForm& w, bool) { openCommand(w); }});
    c.add({.id = "ActionSave",
           .caption = QT_TRANSLATE_NOOP("Command", "Save project"),
           .keys = keys("Ctrl+S"),
           .icon = IconKind::Save,
           .enabled = [](const CommandEnabling& e) { return e.save; },
           .execute = [](TAVIForm& w, bool) { w.save(); }});
    c.add({.id = "ActionSaveAs",
           .caption = QT_TRANSLATE_NOOP("Command", "Save as"),
           .hint = QT_TRANSLATE_NOOP("Command", "Save As"),
           .icon = IconKind::SaveAs,
           .enabled = enabled::project,
           .execute = [](TAVIForm& w, bool) { w.saveAs(); }});
    c.add({.id = "ActionProjectOptions",
           .caption = QT_TRANSLATE_NOOP("Command", "Project options"),
           .keys = keys("Ctrl+P"),
           .icon = IconKind::ProjectOptions,
           .enabled = enabled::project,
           .execute = [](TAVIForm& w, bool) { projectOptionsCommand(w); }});
}

}  // namespace pelko
