#include "gui/app/pelko_application.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <exception>

#include "gui/app/colour_scheme.h"
#include "gui/app/command_rail.h"

namespace pelko {

void showErrorBox(const QString& text)
{
    QMessageBox::critical(QApplication::activeWindow(),
                          QCoreApplication::translate("PelkoApplication", "Error"), text);
}

PelkoApplication::PelkoApplication(int& argc, char** argv) : QApplication(argc, argv), showError(showErrorBox)
{
    setApplicationName("Pelko");
    setApplicationDisplayName("Pelko");
    setOrganizationName("Pelko");
    setApplicationVersion(PELKO_VERSION);
    // the launcher's name, by which the desktop finds the window's icon
    setDesktopFileName("org.pelko.Pelko");
    // the same look on every desktop; the window's colour scheme comes with it
    // (light until the window reads the setting)
    applyColourScheme(false);
}

bool PelkoApplication::notify(QObject* receiver, QEvent* event)
{
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = kUnknownError;
    }
    // shown outside the handler, so a box that itself throws cannot loop here
    if (showError)
        showError(message);
    return false;
}

}  // namespace pelko
