#pragma once

#include "core/readeroptions.h"

class QPalette;

// The colours of the whole application (menus, tool bars, the books tree, scroll
// bars, dialogs) for the reader's theme. Dark is a dark palette on the Fusion
// style, or the desktop's own colours when they are dark already; light is the
// desktop's colours, or Fusion's light palette when the desktop's are dark. A
// light theme on a light desktop changes nothing, so a start costs no work.
class AppTheme
{
public:
    // Sets the application palette for `theme`; every widget follows at once.
    static void apply(ColourTheme theme);
    // Whether the desktop's colours are dark: the palette the program started with.
    static bool systemIsDark();
    static bool isDark(ColourTheme theme);
    // The dark application palette used on a light desktop.
    static QPalette darkPalette();
};
