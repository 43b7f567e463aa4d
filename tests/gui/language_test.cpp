// The window's language: the choice from the setting and the environment,
// the catalogues' effect on the menus, and Tool > Language.
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <map>

#include "gui/app/ui_language.h"
#include "gui_fixtures.h"

using namespace pelko;
using namespace pelko::test;

namespace {

struct CountingDialogs : FakeDialogs {
    QStringList informed;
    void information(QWidget*, const QString& text) override { informed << text; }
};

QString fileMenuTitle(const TAVIForm& form)
{
    const QMenu* menu = form.findChild<QMenu*>(QStringLiteral("fileMenu"));
    return menu ? menu->title() : QString();
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    void choice_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("language");  // LANGUAGE
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LANGUAGE over a C locale") << "System"
                                                  << "de"
                                                  << ""
                                                  << "C.UTF-8"
                                                  << "de";
        QTest::newRow("first usable of the list") << "System"
                                                  << "fr_FR:fi_FI:de"
                                                  << ""
                                                  << "C"
                                                  << "fi";
        QTest::newRow("none usable in the list") << "System"
                                                 << "fr:es"
                                                 << ""
                                                 << "de_DE.UTF-8"
                                                 << "de";
        QTest::newRow("LC_ALL over LANG") << "System"
                                          << ""
                                          << "C"
                                          << "de_DE.UTF-8"
                                          << "en";
        QTest::newRow("LANG alone") << "System"
                                    << ""
                                    << ""
                                    << "fi_FI.UTF-8"
                                    << "fi";
        QTest::newRow("unknown locale") << "System"
                                        << ""
                                        << ""
                                        << "fr_FR.UTF-8"
                                        << "en";
        QTest::newRow("nothing set") << "System"
                                     << ""
                                     << ""
                                     << ""
                                     << "en";
        QTest::newRow("setting over the environment") << "en"
                                                      << "de"
                                                      << ""
                                                      << "de_DE"
                                                      << "en";
        QTest::newRow("unknown setting") << "klingon"
                                         << "fi"
                                         << ""
                                         << ""
                                         << "fi";
    }
    void choice()
    {
        QFETCH(QString, setting);
        QFETCH(QString, language);
        QFETCH(QString, lcAll);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        const std::map<std::string, QByteArray> env{
            {"LANGUAGE", language.toUtf8()}, {"LC_ALL", lcAll.toUtf8()}, {"LANG", lang.toUtf8()}};
        const auto get = [&](const char* name) {
            const auto it = env.find(name);
            return it == env.end() ? QByteArray() : it->second;
        };
        QCOMPARE(chooseLanguage(setting, get), expected);
    }

    // English first: without a catalogue the texts are the program's own.
    // Then each catalogue in turn; installTranslations leaves them installed.
    void menusFollowTheCatalogue()
    {
        QTemporaryDir dir;
        auto dialogs = std::make_shared<CountingDialogs>();
        const QString settings = dir.filePath(QStringLiteral("p.ini"));
        {
            TAVIForm form(testStartOptions(settings, dialogs));
            QCOMPARE(fileMenuTitle(form), QStringLiteral("&File"));
            QCOMPARE(act(form, QStringLiteral("ActionUndo"))->text(), QStringLiteral("Undo"));
            QVERIFY(act(form, QStringLiteral("ActionLanguageSystem"))->isChecked());
        }
        QVERIFY(installTranslations(*QCoreApplication::instance(), QStringLiteral("de")));
        {
            TAVIForm form(testStartOptions(settings, dialogs));
            QCOMPARE(fileMenuTitle(form), QStringLiteral("&Datei"));
            QCOMPARE(act(form, QStringLiteral("ActionUndo"))->text(), QStringLiteral("Rückgängig"));
        }
        QVERIFY(installTranslations(*QCoreApplication::instance(), QStringLiteral("fi")));
        {
            TAVIForm form(testStartOptions(settings, dialogs));
            QCOMPARE(fileMenuTitle(form), QStringLiteral("&Tiedosto"));
        }
    }

    void languageCommandKeepsTheChoice()
    {
        QTemporaryDir dir;
        auto dialogs = std::make_shared<CountingDialogs>();
        const QString settings = dir.filePath(QStringLiteral("p.ini"));
        {
            TAVIForm form(testStartOptions(settings, dialogs));
            act(form, QStringLiteral("ActionLanguageFi"))->trigger();
            QVERIFY(act(form, QStringLiteral("ActionLanguageFi"))->isChecked());
            QVERIFY(!act(form, QStringLiteral("ActionLanguageSystem"))->isChecked());
            QCOMPARE(dialogs->informed.size(), 1);
            act(form, QStringLiteral("ActionLanguageFi"))->trigger();  // no change, no message
            QCOMPARE(dialogs->informed.size(), 1);
        }
        QCOMPARE(QSettings(settings, QSettings::IniFormat).value(QStringLiteral("Language")).toString(),
                 QStringLiteral("fi"));
        TAVIForm again(testStartOptions(settings, dialogs));
        QVERIFY(act(again, QStringLiteral("ActionLanguageFi"))->isChecked());
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
