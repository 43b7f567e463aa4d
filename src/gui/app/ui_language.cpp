#include "gui/app/ui_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace pelko {
namespace {

// "de_DE.UTF-8@euro" -> "de"; "C" and "POSIX" are English.
QString languageOf(const QString& entry)
{
    QString code = entry.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    code = code.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    if (code == QLatin1String("c") || code == QLatin1String("posix"))
        return QStringLiteral("en");
    return code;
}

bool offered(const QString& code)
{
    return code == QLatin1String("en") || code == QLatin1String("de") || code == QLatin1String("fi");
}

}  // namespace

QString chooseLanguage(const QString& setting, const std::function<QByteArray(const char*)>& env)
{
    if (offered(setting))
        return setting;
    // LANGUAGE is a list of preferences; the first one we have wins, even
    // when the locale itself is C.
    const QStringList wanted =
        QString::fromLocal8Bit(env("LANGUAGE")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& entry : wanted)
        if (offered(languageOf(entry)))
            return languageOf(entry);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = QString::fromLocal8Bit(env(name));
        if (value.isEmpty())
            continue;
        const QString code = languageOf(value);
        return offered(code) ? code : QStringLiteral("en");
    }
    return QStringLiteral("en");
}

bool installTranslations(QCoreApplication& app, const QString& language)
{
    if (language == QLatin1String("en"))
        return true;
    // Qt's own texts: the standard dialogs' buttons and file dialogs
    auto* qt = new QTranslator(&app);
    if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    auto* own = new QTranslator(&app);
    if (!own->load(QStringLiteral(":/i18n/pelko_") + language)) {
        delete own;
        return false;
    }
    QCoreApplication::installTranslator(own);
    return true;
}

}  // namespace pelko
