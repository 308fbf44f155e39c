#include "apptheme.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace {
// Below this lightness (0..255) a window colour counts as dark.
constexpr int kDarkLightness = 128;

// The palette the application had before the theme first changed it: the desktop's.
const QPalette &startPalette()
{
    static const QPalette palette = QApplication::palette();
    return palette;
}

QColor toColour(const RgbColour &rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}
} // namespace

bool AppTheme::systemIsDark()
{
    return startPalette().color(QPalette::Window).lightness() < kDarkLightness;
}

bool AppTheme::isDark(ColourTheme theme)
{
    return theme == ColourTheme::Dark || (theme == ColourTheme::System && systemIsDark());
}

QPalette AppTheme::darkPalette()
{
    // Fusion draws its bevels from Light, Midlight, Mid, Dark and Shadow: they keep
    // their order from light to dark, so frames and scroll bars still show.
    const ReaderPalette page = ReaderPalette::dark();
    const QColor window = toColour(page.window);
    const QColor text(230, 230, 230);
    const QColor disabledText(128, 128, 128);
    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, toColour(page.background));
    palette.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    palette.setColor(QPalette::Text, toColour(page.text));
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, QColor(255, 120, 120));
    palette.setColor(QPalette::ToolTipBase, QColor(40, 40, 40));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    palette.setColor(QPalette::Light, QColor(80, 80, 80));
    palette.setColor(QPalette::Midlight, QColor(66, 66, 66));
    palette.setColor(QPalette::Mid, QColor(40, 40, 40));
    palette.setColor(QPalette::Dark, QColor(32, 32, 32));
    palette.setColor(QPalette::Shadow, QColor(15, 15, 15));
    // Dark text on the selection: white on this blue stays under 4.5:1.
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, toColour(page.link));
    palette.setColor(QPalette::LinkVisited, QColor(190, 150, 255));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
    return palette;
}

void AppTheme::apply(ColourTheme theme)
{
    const QPalette &start = startPalette();
    QPalette wanted = start;
    if (theme == ColourTheme::Dark && !systemIsDark())
        wanted = darkPalette();
    else if (theme == ColourTheme::Light && systemIsDark())
        wanted = QApplication::style()->standardPalette();
    if (QApplication::palette() != wanted)
        QApplication::setPalette(wanted);
}
