#include "gui/capture/capture_dialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "gui/capture/capture_form.h"
#include "gui/output/codec_window.h"

namespace pelko {

bool WidgetCaptureDialogs::captureSettings(TFormCapture& form)
{
    return form.exec() == QDialog::Accepted;
}

bool WidgetCaptureDialogs::codecWindow(CodecWindow& window)
{
    return window.exec() == QDialog::Accepted;
}

void WidgetCaptureDialogs::message(QWidget* parent, const QString& caption, const QString& text)
{
    const QMessageBox::Icon icon = caption == "Error" ? QMessageBox::Critical : QMessageBox::Information;
    QMessageBox box(icon, QCoreApplication::translate("Dialogs", caption.toUtf8().constData()), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

void WidgetCaptureDialogs::createdFile(QWidget* parent, const QString& text, const QString& file)
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::translate("Dialogs", "Information"), text,
                    QMessageBox::Ok, parent);
    QPushButton* open =
        box.addButton(QCoreApplication::translate("Dialogs", "Open folder"), QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    if (box.clickedButton() == open)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
}

}  // namespace pelko
