#include "gui/app/colour_scheme.h"

#include <strings.h>
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

namespace pelko {

namespace {

// One scheme's colours; the disabled group greys the texts and the
// highlight, keeping them readable.
struct SchemeColours {
    QRgb window, windowText, base, alternateBase, text, button, buttonText, brightText;
    QRgb light, midlight, mid, dark, shadow;
    QRgb highlight, highlightedText, toolTipBase, toolTipText, link, linkVisited, placeholderText;
    QRgb disabledText, disabledButton, disabledHighlight, disabledHighlightedText;
};

// The light scheme keeps white fields with black text.
constexpr SchemeColours kLight = {.window = 0xEFEFEF,
                                  .windowText = 0x000000,
                                  .base = 0xFFFFFF,
                                  .alternateBase = 0xF5F5F5,
                                  .text = 0x000000,
                                  .button = 0xEFEFEF,
                                  .buttonText = 0x000000,
                                  .brightText = 0xFFFFFF,
                                  .light = 0xFFFFFF,
                                  .midlight = 0xCACACA,
                                  .mid = 0xB8B8B8,
                                  .dark = 0x9F9F9F,
                                  .shadow = 0x767676,
                                  .highlight = 0x308CC6,
                                  .highlightedText = 0xFFFFFF,
                                  .toolTipBase = 0xFFFFDC,
                                  .toolTipText = 0x000000,
                                  .link = 0x0B57C2,
                                  .linkVisited = 0x7A3FA8,
                                  .placeholderText = 0x6E6E6E,
                                  .disabledText = 0x808080,
                                  .disabledButton = 0xEFEFEF,
                                  .disabledHighlight = 0x9A9A9A,
                                  .disabledHighlightedText = 0xF0F0F0};

constexpr SchemeColours kDark = {.window = 0x2D2D2D,
                                 .windowText = 0xE8E8E8,
                                 .base = 0x1F1F1F,
                                 .alternateBase = 0x272727,
                                 .text = 0xE8E8E8,
                                 .button = 0x393939,
                                 .buttonText = 0xE8E8E8,
                                 .brightText = 0xFFFFFF,
                                 .light = 0x505050,
                                 .midlight = 0x434343,
                                 .mid = 0x2A2A2A,
                                 .dark = 0x151515,
                                 .shadow = 0x000000,
                                 .highlight = 0x2F6FB7,
                                 .highlightedText = 0xFFFFFF,
                                 .toolTipBase = 0x3C3C3C,
                                 .toolTipText = 0xF0F0F0,
                                 .link = 0x70B4FF,
                                 .linkVisited = 0xC39BFF,
                                 .placeholderText = 0x9A9A9A,
                                 .disabledText = 0x8C8C8C,
                                 .disabledButton = 0x323232,
                                 .disabledHighlight = 0x4A4A4A,
                                 .disabledHighlightedText = 0xB0B0B0};

QPalette paletteOf(const SchemeColours& c)
{
    QPalette p;
    const auto all = [&p](QPalette::ColorRole role, QRgb rgb) { p.setColor(role, QColor::fromRgb(rgb)); };
    all(QPalette::Window, c.window);
    all(QPalette::WindowText, c.windowText);
    all(QPalette::Base, c.base);
    all(QPalette::AlternateBase, c.alternateBase);
    all(QPalette::Text, c.text);
    all(QPalette::Button, c.button);
    all(QPalette::ButtonText, c.buttonText);
    all(QPalette::BrightText, c.brightText);
    all(QPalette::Light, c.light);
    all(QPalette::Midlight, c.midlight);
    all(QPalette::Mid, c.mid);
    all(QPalette::Dark, c.dark);
    all(QPalette::Shadow, c.shadow);
    all(QPalette::Highlight, c.highlight);
    all(QPalette::HighlightedText, c.highlightedText);
    all(QPalette::ToolTipBase, c.toolTipBase);
    all(QPalette::ToolTipText, c.toolTipText);
    all(QPalette::Link, c.link);
    all(QPalette::LinkVisited, c.linkVisited);
    all(QPalette::PlaceholderText, c.placeholderText);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor::fromRgb(c.disabledText));
    p.setColor(QPalette::Disabled, QPalette::Button, QColor::fromRgb(c.disabledButton));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor::fromRgb(c.disabledHighlight));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, QColor::fromRgb(c.disabledHighlightedText));
    return p;
}

}  // namespace

SchemeChoice parseSchemeChoice(const std::string& text)
{
    if (strcasecmp(text.c_str(), "Light") == 0)
        return SchemeChoice::Light;
    if (strcasecmp(text.c_str(), "Dark") == 0)
        return SchemeChoice::Dark;
    return SchemeChoice::System;
}

const char* schemeChoiceName(SchemeChoice choice)
{
    return choice == SchemeChoice::Light ? "Light" : choice == SchemeChoice::Dark ? "Dark" : "System";
}

bool schemeIsDark(SchemeChoice choice, DesktopScheme desktop)
{
    return choice == SchemeChoice::Dark || (choice == SchemeChoice::System && desktop == DesktopScheme::Dark);
}

QPalette lightPalette()
{
    return paletteOf(kLight);
}

QPalette darkPalette()
{
    return paletteOf(kDark);
}

bool isDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

void applyColourScheme(bool dark)
{
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette palette = dark ? darkPalette() : lightPalette();
    QApplication::setPalette(palette);
    // the tips keep a palette of their own
    QToolTip::setPalette(palette);
}

QColor fieldShade(const QPalette& palette, QRgb lightGrey)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    // how far the grey lies from white toward black, out of 255
    const int step = 255 - qGray(lightGrey);
    const auto channel = [step](int from, int to) { return from + (to - from) * step / 255; };
    return QColor(channel(base.red(), text.red()), channel(base.green(), text.green()),
                  channel(base.blue(), text.blue()));
}

}  // namespace pelko
