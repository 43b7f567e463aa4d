// The window's colour scheme against a stand-in Settings portal on a private
// session bus: the setting over the desktop's preference, an old portal, no
// portal, a change the desktop announces while the window runs, and the
// Tool > Colour scheme commands. Without a bus daemon or python3-dbus the
// test says so and passes.

#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "gui/app/colour_scheme_commands.h"
#include "gui_fixtures.h"

using namespace pelko;
using namespace pelko::test;

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

void stopProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.closeWriteChannel();
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

struct Bus {
    QTemporaryDir dir;
    QProcess daemon;
    QString why;  // why there is no bus

    QString address() const { return QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("bus")); }

    bool start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            why = QStringLiteral("dbus-daemon is not installed");
            return false;
        }
        if (QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import dbus, gi")}) != 0) {
            why = QStringLiteral("python3-dbus or python3-gi is not installed");
            return false;
        }
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--address=") + address()});
        for (int i = 0; i < 100 && !QFile::exists(dir.filePath(QStringLiteral("bus"))); ++i)
            QTest::qSleep(50);
        if (!QFile::exists(dir.filePath(QStringLiteral("bus")))) {
            why = QStringLiteral("dbus-daemon did not start");
            return false;
        }
        return true;
    }
    ~Bus() { stopProcess(daemon); }
};

// The stand-in portal reporting a scheme (0 none, 1 dark, 2 light); say()
// switches it as a desktop does.
struct Portal {
    QProcess process;

    bool start(int scheme, bool old = false)
    {
        QStringList args{QStringLiteral(PELKO_SETTINGS_PORTAL), QString::number(scheme)};
        if (old)
            args << QStringLiteral("old");
        process.start(kPython, args);
        return process.waitForReadyRead(10000) && process.readLine().trimmed() == "ready";
    }
    void say(int scheme) { process.write(QByteArray::number(scheme) + '\n'); }
    ~Portal() { stopProcess(process); }
};

// "dark" or "light" when the application, the window and the strip's field
// behind its cards all are; "mixed" otherwise.
QString looks(TAVIForm& form)
{
    const QWidget* strip = form.frameStrip()->widget();
    const QList<bool> dark{isDarkPalette(QApplication::palette()), isDarkPalette(form.palette()),
                           strip->palette().color(strip->backgroundRole()).lightness() < 128};
    return dark.count(true) == 3    ? QStringLiteral("dark")
           : dark.count(false) == 3 ? QStringLiteral("light")
                                    : QStringLiteral("mixed");
}

}  // namespace

class ColourSchemeTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString settingsWith(const QString& scheme)
    {
        const QString path = dir_.filePath(QStringLiteral("settings-%1.ini").arg(++settingsFiles_));
        if (!scheme.isNull()) {
            QtSettingsStore store(path);
            store.writeText(kColourSchemeValue, scheme.toStdString());
            store.flush();
        }
        return path;
    }
    int settingsFiles_ = 0;

private slots:
    void settingOverDesktop_data()
    {
        QTest::addColumn<QString>("setting");  // null: none stored
        QTest::addColumn<int>("desktop");      // -1: no portal
        QTest::addColumn<bool>("oldPortal");
        QTest::addColumn<bool>("dark");
        QTest::newRow("Dark over a light desktop") << QStringLiteral("Dark") << 2 << false << true;
        QTest::newRow("Light over a dark desktop") << QStringLiteral("Light") << 1 << false << false;
        QTest::newRow("System, desktop dark") << QStringLiteral("System") << 1 << false << true;
        QTest::newRow("System, desktop light") << QStringLiteral("System") << 2 << false << false;
        QTest::newRow("System, no preference") << QStringLiteral("System") << 0 << false << false;
        QTest::newRow("nothing stored is System") << QString() << 1 << false << true;
        QTest::newRow("an unknown value is System") << QStringLiteral("Sepia") << 1 << false << true;
        QTest::newRow("a portal without ReadOne") << QStringLiteral("System") << 1 << true << true;
        QTest::newRow("no portal gives light") << QStringLiteral("System") << -1 << false << false;
        QTest::newRow("no portal, Dark chosen") << QStringLiteral("dark") << -1 << false << true;
    }
    void settingOverDesktop()
    {
        QFETCH(QString, setting);
        QFETCH(int, desktop);
        QFETCH(bool, oldPortal);
        QFETCH(bool, dark);
        Portal portal;
        if (desktop >= 0)
            QVERIFY(portal.start(desktop, oldPortal));
        TAVIForm form(testStartOptions(settingsWith(setting), std::make_shared<FakeDialogs>()));
        QTRY_COMPARE(looks(form), dark ? QStringLiteral("dark") : QStringLiteral("light"));
        // the light scheme keeps its white fields; the dark one darkens them
        QCOMPARE(fieldShade(QApplication::palette(), 0xE6E6E6) == QColor(0xE6, 0xE6, 0xE6), !dark);
        const QString checked = dark && setting.compare(QStringLiteral("dark"), Qt::CaseInsensitive) == 0
                                    ? QStringLiteral("ActionSchemeDark")
                                : setting == QStringLiteral("Light") ? QStringLiteral("ActionSchemeLight")
                                                                     : QStringLiteral("ActionSchemeSystem");
        QVERIFY(act(form, checked)->isChecked());
    }

    void followsTheDesktopUntilAChoice()
    {
        Portal portal;
        QVERIFY(portal.start(1));
        const QString path = settingsWith(QStringLiteral("System"));
        TAVIForm form(testStartOptions(path, std::make_shared<FakeDialogs>()));
        ColourSchemeFollower* follower = colourScheme(form);
        QVERIFY(follower);
        QTRY_COMPARE(looks(form), QStringLiteral("dark"));
        portal.say(2);
        QTRY_COMPARE(looks(form), QStringLiteral("light"));
        portal.say(1);
        QTRY_COMPARE(looks(form), QStringLiteral("dark"));

        // Tool > Colour scheme offers the three, one checked
        QMenu* menu = form.commands().menu(QStringLiteral("colourSchemeMenu"));
        QVERIFY(menu && menu->menuAction()->isVisible());
        QCOMPARE(menu->actions(), QList<QAction*>({act(form, QStringLiteral("ActionSchemeSystem")),
                                                   act(form, QStringLiteral("ActionSchemeLight")),
                                                   act(form, QStringLiteral("ActionSchemeDark"))}));
        QVERIFY(form.commands().menu(QStringLiteral("toolMenu"))->actions().contains(menu->menuAction()));

        // a choice applies at once, is remembered, and holds against the desktop
        act(form, QStringLiteral("ActionSchemeLight"))->trigger();
        QTRY_COMPARE(looks(form), QStringLiteral("light"));
        QVERIFY(!act(form, QStringLiteral("ActionSchemeSystem"))->isChecked());
        QCOMPARE(QtSettingsStore(path).readText(kColourSchemeValue), std::optional<std::string>("Light"));
        portal.say(2);
        QTRY_COMPARE(follower->desktop().scheme(), DesktopScheme::Light);
        portal.say(1);
        QTRY_COMPARE(follower->desktop().scheme(), DesktopScheme::Dark);
        QTRY_COMPARE(looks(form), QStringLiteral("light"));

        act(form, QStringLiteral("ActionSchemeSystem"))->trigger();
        QTRY_COMPARE(looks(form), QStringLiteral("dark"));
        QCOMPARE(QtSettingsStore(path).readText(kColourSchemeValue), std::optional<std::string>("System"));
    }
};

int main(int argc, char** argv)
{
    Bus bus;
    if (!bus.start()) {
        std::printf("SKIP: %s: the colour scheme tests need a private bus\n", qPrintable(bus.why));
        return 0;
    }
    // the bus of this process is the private one
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLocal8Bit());
    QApplication app(argc, argv);
    ColourSchemeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "colour_scheme_test.moc"
