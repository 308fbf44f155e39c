#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>

class QSettings;

enum class ColourTheme { Light = 0, Dark = 1, System = 2 };

// The reader's own choices from the Options dialog, shared by every window.
struct ReaderOptions {
    static constexpr int MinFontSize = 6;
    static constexpr int MaxFontSize = 48;
    static constexpr int MinLineSpacing = 100; // percent of the font's line height
    static constexpr int MaxLineSpacing = 250;
    static constexpr int MinZoom = -10; // zoom steps, as "Увеличи текста" counts them
    static constexpr int MaxZoom = 20;
    static constexpr int MinRate = -10; // tenths of the speaker's range below/above normal
    static constexpr int MaxRate = 10;

    // Empty family and size 0: the desktop's default font.
    QString fontFamily;
    int fontSize = 0;
    int lineSpacing = 100;
    int defaultZoom = 0;
    ColourTheme theme = ColourTheme::Light;
    // Empty: a voice suited to the text's script.
    QString voice;
    // Translation name -> voice, overriding `voice` for that translation.
    QMap<QString, QString> translationVoices;
    int rate = 0;
    bool continueToNextChapter = false;
    bool keepVerseNumbers = true;

    // The voice for a translation: its own, else the general one.
    QString voiceFor(const QString &translationName) const;
    // The speaker's rate (-1..1).
    double speakerRate() const { return rate / double(MaxRate); }

    bool operator==(const ReaderOptions &other) const;
    bool operator!=(const ReaderOptions &other) const { return !(*this == other); }
};

// Stores ReaderOptions in a group of their own; a missing or damaged value reads
// back as its default, one value at a time.
Q_DECLARE_METATYPE(ReaderOptions)

class ReaderOptionsCodec
{
public:
    static const QString &group();
    static ReaderOptions load(QSettings &settings);
    static void save(QSettings &settings, const ReaderOptions &options);
};

// A colour as the reading view's HTML and the display layer use it (core has no RgbColour).
struct RgbColour {
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    // "rgb(r, g, b)", the form the page's HTML uses.
    QString css() const;
    // "#rrggbb", the form an unquoted <font color=…> takes.
    QString hex() const;
    // The contrast ratio with another colour (WCAG 2): 1 to 21, text wants 4.5.
    double contrastWith(const RgbColour &other) const;
    // Halfway between the two, channel by channel (rounded up): a highlighted row
    // that is also the marked verse's shows both.
    RgbColour mixedWith(const RgbColour &other) const;
    bool operator==(const RgbColour &other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

// The colours the reader draws text with: the page, the books tree and the
// bookmark strip. Light is the program's own look, the one its page texts are
// written in (engine/colours.h); dark keeps each colour's meaning on a dark page.
// In both, every text colour reads at 4.5:1 or more against what it stands on
// (the tests walk each pair). Exported and printed pages always use light.
struct ReaderPalette {
    static constexpr int SearchColourCount = 5;
    static constexpr int HighlightColourCount = 5;

    RgbColour text;
    // The page's, and the books tree's and the filled bookmarks' background.
    RgbColour background;
    // The window's colour that the bookmark strip and the tool bars stand on: Fusion's
    // light window, and the dark application palette's.
    RgbColour window;
    // Grey cells and notes, text in parentheses or braces, the empty bookmark slots
    // and the reading plan's label: grey on the page and on the window alike.
    RgbColour secondaryText;
    // The testaments' titles in the books tree, orange.
    RgbColour titleText;
    // Digits (verse numbers) of each testament, and the marked verse number's background.
    RgbColour oldTestamentAccent;
    RgbColour newTestamentAccent;
    // The marked verse number on its accent.
    RgbColour verseMarkText;
    RgbColour oldTestamentVerseRow;
    RgbColour newTestamentVerseRow;
    RgbColour findMarkBackground;
    RgbColour findMarkText;
    // Warnings on the page (a changed or damaged file, an error).
    RgbColour warningText;
    // A typed reference that was not understood.
    RgbColour fieldErrorText;
    RgbColour link;
    // Backgrounds of the search-pattern rules, in rule order.
    RgbColour searchColours[SearchColourCount];
    // Backgrounds of the verses the reader highlighted: yellow, green, blue, pink and
    // purple. Pale in light (the New Testament's red digits need 4.5:1 on them too),
    // deep in dark; mixed with a verse row's tint where the marked verse is one.
    RgbColour highlightColours[HighlightColourCount];

    static ReaderPalette light();
    static ReaderPalette dark();
    // Theme System follows systemIsDark (the desktop's window colour).
    static ReaderPalette forTheme(ColourTheme theme, bool systemIsDark);
    // The palette whose text reads on this background: dark where white text stands
    // out more than black. Widgets use it to follow the application's colours.
    static ReaderPalette forBackground(const RgbColour &background);

    bool isLight() const { return background == light().background; }
    // The page HTML the program writes names the light palette's colours (grey
    // notes, headings in the Old Testament's accent, warnings); this gives them
    // this palette's counterparts. The information pages' own colours (#ff8000
    // titles, #0080ff headings, #a0a0a0 hints, #ff0000 notices: too pale to read
    // at 4.5:1) take the palette's in either theme.
    QString recolourHtml(const QString &html) const;
};
