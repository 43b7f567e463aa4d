#include "gui/widget_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>

#include "gui/effects/font_dialog.h"
#include "gui/frames/frame_info_form.h"
#include "gui/project/options_form.h"

namespace pelko {

const char* const kPictureFilter = QT_TRANSLATE_NOOP(
    "Dialogs",
    "All (*.png *.gif *.jpg *.jpeg *.bmp *.ico);;Portable Network Graphics (*.png);;GIF Image (*.gif);;"
    "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Icons (*.ico)");
const char* const kProjectFilter = QT_TRANSLATE_NOOP("Dialogs", "Project files (*.mcp)");

namespace {

// The filters' texts, in the user's language.
QString translated(const char* text)
{
    return QCoreApplication::translate("Dialogs", text);
}

}  // namespace

QStringList WidgetDialogProvider::pictureFiles(QWidget* parent)
{
    return QFileDialog::getOpenFileNames(parent, QCoreApplication::translate("Dialogs", "Open"), {},
                                         translated(kPictureFilter));
}

QString WidgetDialogProvider::openProjectFile(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QCoreApplication::translate("Dialogs", "Open"), {},
                                        translated(kProjectFilter));
}

QString WidgetDialogProvider::saveProjectFile(QWidget* parent, const QString& current)
{
    QFileDialog dialog(parent, QCoreApplication::translate("Dialogs", "Save As"), current,
                       translated(kProjectFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("mcp");
    if (!current.isEmpty())
        dialog.selectFile(current);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool WidgetDialogProvider::projectOptions(QWidget* parent, ProjectOptions& options, ShowFlags& flags,
                                          bool newProject, DefaultFrameSize defaults)
{
    TOptionsForm form(parent);
    form.setOptions(options, flags, newProject, defaults);
    if (form.exec() != QDialog::Accepted)
        return false;
    options = form.options();
    flags = form.showFlags();
    return true;
}

QMessageBox::StandardButton WidgetDialogProvider::askSaveChanges(QWidget* parent)
{
    return QMessageBox::question(parent, QCoreApplication::translate("Dialogs", "Information"),
                                 QCoreApplication::translate("Dialogs", "Save changes to project?"),
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

void WidgetDialogProvider::error(QWidget* parent, const QString& text, bool icon)
{
    QMessageBox box(icon ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QCoreApplication::translate("Dialogs", "Error"), text, QMessageBox::Ok, parent);
    box.exec();
}

void WidgetDialogProvider::information(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, QCoreApplication::translate("Dialogs", "Information"), text);
}

void WidgetDialogProvider::showFrameInfo(QWidget* parent, const FrameInfo& info)
{
    TFormProperties dialog(info, parent);
    dialog.exec();
}

bool WidgetDialogProvider::chooseColor(QWidget* parent, Color& color)
{
    return chooseColourDialog(parent, color);
}

bool WidgetDialogProvider::chooseFont(QWidget* parent, TextFont& font)
{
    return chooseFontDialog(parent, font);
}

}  // namespace pelko
