#pragma once
// Tool > Colour scheme: System, Light or Dark. The window's feature keeps the
// choice (stored as "Colour scheme"), follows the desktop's preference while
// the choice is System, and gives the application the scheme at once.

#include <QObject>

#include "gui/app/colour_scheme.h"

namespace pelko {

class SettingsStore;
class TAVIForm;

class ColourSchemeFollower : public QObject {
    Q_OBJECT
public:
    // Reads the choice from store and applies the scheme.
    ColourSchemeFollower(SettingsStore& store, QObject* parent);

    SchemeChoice choice() const { return choice_; }
    bool dark() const { return dark_; }
    const DesktopAppearance& desktop() const { return desktop_; }

    // Applies the choice at once and stores it.
    void choose(SchemeChoice choice);

private:
    void apply();

    SettingsStore& store_;
    SchemeChoice choice_ = SchemeChoice::System;
    DesktopAppearance desktop_;
    bool dark_ = false;
};

// The window's follower (null when the feature is not installed).
ColourSchemeFollower* colourScheme(TAVIForm& window);

// Registers ActionSchemeSystem, ActionSchemeLight and ActionSchemeDark, one
// exclusive group of checkable commands.
void installColourSchemeCommands(TAVIForm& window);

}  // namespace pelko
