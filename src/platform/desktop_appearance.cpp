#include "platform/desktop_appearance.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLoggingCategory>

namespace pelko {

namespace {

Q_LOGGING_CATEGORY(appearanceLog, "pelko.appearance")

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// Read answers in a variant inside a variant; ReadOne in one.
QVariant unwrapped(QVariant v)
{
    while (v.userType() == qMetaTypeId<QDBusVariant>()) v = qvariant_cast<QDBusVariant>(v).variant();
    return v;
}

}  // namespace

DesktopScheme desktopSchemeOf(const QVariant& portalValue)
{
    bool ok = false;
    const uint value = unwrapped(portalValue).toUInt(&ok);
    if (!ok)
        return DesktopScheme::NoPreference;
    return value == 1 ? DesktopScheme::Dark : value == 2 ? DesktopScheme::Light : DesktopScheme::NoPreference;
}

DesktopAppearance::DesktopAppearance(QObject* parent, int answerTimeoutMs) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(appearanceLog, "no session bus: the desktop's colour scheme is not known");
        return;
    }
    if (!bus.connect(kService, kPath, kSettings, QStringLiteral("SettingChanged"), this,
                     SLOT(settingChanged(QDBusMessage))))
        qCInfo(appearanceLog, "the desktop's colour scheme cannot be followed: %s",
               qPrintable(bus.lastError().message()));
    // ReadOne since version 2 of the interface; older portals have only Read.
    QDBusMessage reply;
    for (const QString& method : {QStringLiteral("ReadOne"), QStringLiteral("Read")}) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kSettings, method);
        call.setArguments({kNamespace, kKey});
        reply = bus.call(call, QDBus::Block, answerTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage ||
            reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"))
            break;
    }
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCInfo(appearanceLog, "the desktop portal did not tell its colour scheme: %s",
               qPrintable(reply.errorMessage()));
        return;
    }
    answered_ = true;
    scheme_ = desktopSchemeOf(reply.arguments().constFirst());
}

void DesktopAppearance::settingChanged(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    if (args.size() != 3 || args[0].toString() != kNamespace || args[1].toString() != kKey)
        return;
    const DesktopScheme scheme = desktopSchemeOf(args[2]);
    if (scheme == scheme_)
        return;
    scheme_ = scheme;
    emit schemeChanged(scheme);
}

}  // namespace pelko
