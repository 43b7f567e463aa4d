#pragma once
// The window's colour scheme: the Fusion style with a light or a dark
// palette of our own, chosen by the setting "Colour scheme" ("System",
// "Light" or "Dark"); System follows the desktop's preference.

#include <QPalette>
#include <QRgb>
#include <string>

#include "platform/desktop_appearance.h"

namespace pelko {

enum class SchemeChoice { System, Light, Dark };

// The stored text; a missing or unknown one is System.
SchemeChoice parseSchemeChoice(const std::string& text);
const char* schemeChoiceName(SchemeChoice choice);

// Dark when chosen, or when System and the desktop prefers it; a desktop
// without a preference gets the light scheme.
bool schemeIsDark(SchemeChoice choice, DesktopScheme desktop);

QPalette lightPalette();
QPalette darkPalette();
bool isDarkPalette(const QPalette& palette);

// Gives the application the Fusion style (once) and the scheme's palette.
void applyColourScheme(bool dark);

// A grey the light scheme shows on white fields (a field's "not applied"
// look, a placeholder) as the same step from the palette's Base toward its
// Text: on a light palette the grey itself, on a dark one a dark grey.
QColor fieldShade(const QPalette& palette, QRgb lightGrey);

}  // namespace pelko
