#pragma once
// DesktopAppearance: whether the desktop prefers light or dark windows, as
// its portal's Settings interface reports it (org.freedesktop.appearance,
// color-scheme) on the session bus, followed while the program runs. With
// no session bus or no portal the desktop has no preference.

#include <QDBusMessage>
#include <QObject>
#include <QString>

namespace pelko {

enum class DesktopScheme { NoPreference, Dark, Light };

// The portal's value: 1 prefers dark, 2 prefers light, anything else none.
DesktopScheme desktopSchemeOf(const QVariant& portalValue);

class DesktopAppearance : public QObject {
    Q_OBJECT
public:
    // Asks the portal now (waiting at most answerTimeoutMs) and follows its
    // changes from then on.
    explicit DesktopAppearance(QObject* parent = nullptr, int answerTimeoutMs = 1000);

    DesktopScheme scheme() const { return scheme_; }
    // The portal answered the first question.
    bool answered() const { return answered_; }

signals:
    void schemeChanged(pelko::DesktopScheme scheme);

public slots:
    // The portal's SettingChanged (namespace, key, value).
    void settingChanged(const QDBusMessage& message);

private:
    DesktopScheme scheme_ = DesktopScheme::NoPreference;
    bool answered_ = false;
};

}  // namespace pelko
