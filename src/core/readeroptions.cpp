/*
 * Reads and writes ReaderOptions through QSettings and builds the colour palettes the reading view
 * draws with. load and save share one settings group and one key per field. load checks each value
 * on its own, so one bad entry falls back to its default while the rest are kept. RgbColour turns
 * its channels into the CSS and hex forms the page HTML uses, and leaves contrast to the engine's
 * colour code. ReaderPalette builds fixed light and dark sets, picks one by theme or by
 * background, and rewrites page HTML from light colours into its own.
 */
#include "readeroptions.h"

#include "engine/colours.h"

#include <QSettings>

#include <utility>

namespace {

// Keys inside the ReaderOptions group. load and save must use the same names; renaming one makes a
// previously saved value read back as its default.
const char kFontFamily[] = "fontFamily";
const char kFontSize[] = "fontSize";
const char kLineSpacing[] = "lineSpacing";
const char kDefaultZoom[] = "defaultZoom";
const char kTheme[] = "theme";
const char kVoice[] = "voice";
const char kTranslationVoices[] = "translationVoices";
const char kRate[] = "rate";
const char kContinue[] = "continueToNextChapter";
const char kKeepNumbers[] = "keepVerseNumbers";

// An integer stored under key, or fallback when it is missing, not a number or
// outside min..max (0 for size means the default font, hence allowZero).
int readInt(QSettings &settings, const char *key, int fallback, int min, int max, bool allowZero = false)
{
    bool ok = false;
    // Reading through toString() accepts both a stored int and text such as " 14 " from a
    // text-based store. Example with min 6 and max 48: "3" and "abc" give the fallback, and "14"
    // gives 14.
    const int value = settings.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
    if (!ok || ((value < min || value > max) && !(allowZero && value == 0)))
        return fallback;
    return value;
}

// A bool stored under key, read from "true"/"false" or "1"/"0" in any case and with surrounding
// spaces. Any other text, or a missing key, gives fallback, so "yes" does not count as true.
bool readBool(QSettings &settings, const char *key, bool fallback)
{
    const QString value = settings.value(QLatin1String(key)).toString().trimmed().toLower();
    if (value == QLatin1String("true") || value == QLatin1String("1"))
        return true;
    if (value == QLatin1String("false") || value == QLatin1String("0"))
        return false;
    return fallback;
}

} // namespace

QString ReaderOptions::voiceFor(const QString &translationName) const
{
    // A translation with an entry in translationVoices uses it even when the general voice is set.
    // A name with no entry falls back to voice, which may itself be empty.
    return translationVoices.value(translationName, voice);
}

bool ReaderOptions::operator==(const ReaderOptions &other) const
{
    // Must name every field: a field left out here would make two differing option sets compare
    // equal.
    return fontFamily == other.fontFamily && fontSize == other.fontSize && lineSpacing == other.lineSpacing &&
           defaultZoom == other.defaultZoom && theme == other.theme && voice == other.voice &&
           translationVoices == other.translationVoices && rate == other.rate &&
           continueToNextChapter == other.continueToNextChapter && keepVerseNumbers == other.keepVerseNumbers;
}

const QString &ReaderOptionsCodec::group()
{
    // Function-local static, built once on first use and shared by load and save, so both open the
    // same group.
    static const QString name = QStringLiteral("ReaderOptions");
    return name;
}

ReaderOptions ReaderOptionsCodec::load(QSettings &settings)
{
    // defaults supplies each fallback. options starts with the same defaults, so when no map entry
    // is valid, translationVoices stays empty.
    const ReaderOptions defaults;
    ReaderOptions options;
    settings.beginGroup(group());
    const QVariant family = settings.value(QLatin1String(kFontFamily));
    // When the stored value cannot convert to a string, the default empty family (the desktop
    // font) is kept. A stored family is trimmed.
    options.fontFamily = family.canConvert<QString>() ? family.toString().trimmed() : defaults.fontFamily;
    options.fontSize =
        readInt(settings, kFontSize, defaults.fontSize, ReaderOptions::MinFontSize, ReaderOptions::MaxFontSize, true);
    options.lineSpacing = readInt(settings, kLineSpacing, defaults.lineSpacing, ReaderOptions::MinLineSpacing,
                                  ReaderOptions::MaxLineSpacing);
    options.defaultZoom =
        readInt(settings, kDefaultZoom, defaults.defaultZoom, ReaderOptions::MinZoom, ReaderOptions::MaxZoom);
    // The range check uses the enum's first and last values, so only 0..2 survive the cast; a
    // stored 7 reads back as the default, Light.
    options.theme =
        ColourTheme(readInt(settings, kTheme, int(defaults.theme), int(ColourTheme::Light), int(ColourTheme::System)));
    // The voice is not checked: any stored text is used, and a missing key gives an empty string,
    // the "voice suited to the script" case.
    options.voice = settings.value(QLatin1String(kVoice)).toString();
    const QVariant voices = settings.value(QLatin1String(kTranslationVoices));
    // Only a value stored as a map is read. Entries with an empty name, a non-string value or an
    // empty voice are dropped one by one, so an empty voice never hides the general one in
    // voiceFor.
    if (voices.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = voices.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (!it.key().isEmpty() && it.value().typeId() == QMetaType::QString && !it.value().toString().isEmpty())
                options.translationVoices.insert(it.key(), it.value().toString());
        }
    }
    options.rate = readInt(settings, kRate, defaults.rate, ReaderOptions::MinRate, ReaderOptions::MaxRate);
    options.continueToNextChapter = readBool(settings, kContinue, defaults.continueToNextChapter);
    options.keepVerseNumbers = readBool(settings, kKeepNumbers, defaults.keepVerseNumbers);
    // beginGroup and endGroup must pair, so that later reads on the same settings object are not
    // prefixed with this group.
    settings.endGroup();
    return options;
}

void ReaderOptionsCodec::save(QSettings &settings, const ReaderOptions &options)
{
    settings.beginGroup(group());
    settings.setValue(QLatin1String(kFontFamily), options.fontFamily);
    settings.setValue(QLatin1String(kFontSize), options.fontSize);
    settings.setValue(QLatin1String(kLineSpacing), options.lineSpacing);
    settings.setValue(QLatin1String(kDefaultZoom), options.defaultZoom);
    // The theme is written as its integer so that load's readInt can range-check it.
    settings.setValue(QLatin1String(kTheme), int(options.theme));
    settings.setValue(QLatin1String(kVoice), options.voice);
    // The QMap is copied into a QVariantMap because load accepts only a value whose type is
    // QVariantMap.
    QVariantMap voices;
    for (auto it = options.translationVoices.constBegin(); it != options.translationVoices.constEnd(); ++it)
        voices.insert(it.key(), it.value());
    settings.setValue(QLatin1String(kTranslationVoices), voices);
    settings.setValue(QLatin1String(kRate), options.rate);
    settings.setValue(QLatin1String(kContinue), options.continueToNextChapter);
    settings.setValue(QLatin1String(kKeepNumbers), options.keepVerseNumbers);
    settings.endGroup();
}

QString RgbColour::css() const
{
    // Example: {188, 91, 0} gives "rgb(188, 91, 0)", the form recolourHtml's second pass searches
    // the page for.
    return QStringLiteral("rgb(%1, %2, %3)").arg(red).arg(green).arg(blue);
}

QString RgbColour::hex() const
{
    // Each channel becomes two lower-case hex digits, zero-padded: {188, 91, 0} gives "#bc5b00".
    // This matches the lower-case colours recolourHtml looks for.
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'));
}

namespace {

// Field-by-field copies between RgbColour and the engine's colour type, so that contrast is
// computed by the engine's code.
RgbColour fromEngine(engine::colours::Rgb colour)
{
    return RgbColour{colour.red, colour.green, colour.blue};
}

engine::colours::Rgb toEngine(const RgbColour &colour)
{
    return engine::colours::Rgb{colour.red, colour.green, colour.blue};
}

} // namespace

double RgbColour::contrastWith(const RgbColour &other) const
{
    return engine::colours::contrastRatio(toEngine(*this), toEngine(other));
}

RgbColour RgbColour::mixedWith(const RgbColour &other) const
{
    // Adding 1 before halving rounds halves up, and the largest sum, 255 + 255 + 1, still halves
    // to 255, so the result fits quint8. Example: 0 and 255 give 128.
    const auto half = [](int a, int b) { return quint8((a + b + 1) / 2); };
    return RgbColour{half(red, other.red), half(green, other.green), half(blue, other.blue)};
}

ReaderPalette ReaderPalette::light()
{
    ReaderPalette palette;
    palette.text = RgbColour{0, 0, 0};
    palette.background = RgbColour{255, 255, 255};
    palette.window = RgbColour{239, 239, 239};
    // The page texts' own colours, as they are written out in their HTML.
    palette.secondaryText = fromEngine(engine::colours::Grey);
    // rgb(255, 124, 0) darkened to 4.5:1 on white, its hue kept.
    palette.titleText = RgbColour{188, 91, 0};
    palette.oldTestamentAccent = fromEngine(engine::colours::Accent);
    palette.newTestamentAccent = fromEngine(engine::colours::Warning);
    palette.verseMarkText = RgbColour{255, 255, 255};
    palette.oldTestamentVerseRow = RgbColour{232, 243, 255};
    palette.newTestamentVerseRow = RgbColour{255, 240, 240};
    palette.findMarkBackground = RgbColour{0, 0, 0};
    palette.findMarkText = RgbColour{255, 255, 255};
    palette.warningText = fromEngine(engine::colours::Warning);
    palette.fieldErrorText = RgbColour{200, 0, 0};
    // Qt's own link colour, which the light page has always had.
    palette.link = RgbColour{0, 0, 255};
    palette.searchColours[0] = RgbColour{255, 210, 185};
    palette.searchColours[1] = RgbColour{255, 210, 255};
    palette.searchColours[2] = RgbColour{225, 200, 200};
    palette.searchColours[3] = RgbColour{185, 255, 185};
    palette.searchColours[4] = RgbColour{245, 245, 150};
    palette.highlightColours[0] = RgbColour{255, 246, 165};
    palette.highlightColours[1] = RgbColour{224, 250, 212};
    palette.highlightColours[2] = RgbColour{231, 243, 255};
    palette.highlightColours[3] = RgbColour{255, 238, 245};
    palette.highlightColours[4] = RgbColour{246, 240, 255};
    return palette;
}

ReaderPalette ReaderPalette::dark()
{
    // The same hues as light: accents lightened to read on a dark page, row and
    // search backgrounds darkened so the light text stays readable on them. The
    // grey is light enough for a marked row too; the verse mark is dark on its
    // light accent. No colour equals a light one of the same use, so a page can be
    // turned back to light colour by colour (PageColours).
    ReaderPalette palette;
    palette.text = RgbColour{225, 225, 225};
    palette.background = RgbColour{30, 30, 30};
    palette.window = RgbColour{53, 53, 53};
    // Light enough for the window's grey as well as the page.
    palette.secondaryText = RgbColour{157, 157, 157};
    palette.titleText = RgbColour{255, 124, 0};
    palette.oldTestamentAccent = RgbColour{90, 170, 255};
    palette.newTestamentAccent = RgbColour{255, 110, 110};
    palette.verseMarkText = RgbColour{0, 0, 0};
    palette.oldTestamentVerseRow = RgbColour{30, 50, 80};
    palette.newTestamentVerseRow = RgbColour{80, 35, 35};
    palette.findMarkBackground = RgbColour{255, 255, 255};
    palette.findMarkText = RgbColour{0, 0, 0};
    palette.warningText = RgbColour{255, 120, 120};
    palette.fieldErrorText = RgbColour{255, 120, 120};
    palette.link = RgbColour{130, 180, 255};
    palette.searchColours[0] = RgbColour{120, 70, 40};
    palette.searchColours[1] = RgbColour{110, 50, 110};
    palette.searchColours[2] = RgbColour{100, 65, 65};
    palette.searchColours[3] = RgbColour{45, 100, 45};
    palette.searchColours[4] = RgbColour{100, 100, 30};
    palette.highlightColours[0] = RgbColour{56, 50, 6};
    palette.highlightColours[1] = RgbColour{22, 56, 28};
    palette.highlightColours[2] = RgbColour{22, 48, 80};
    palette.highlightColours[3] = RgbColour{78, 28, 52};
    palette.highlightColours[4] = RgbColour{56, 34, 84};
    return palette;
}

QString ReaderPalette::recolourHtml(const QString &html) const
{
    QString result = html;
    // The information pages' own colours are replaced only when a "<font color=#" tag is present,
    // which skips four full scans of pages that have none. Each is written back in the same tag
    // shape with this palette's hex colour, in both themes.
    if (result.contains(QLatin1String("<font color=#"))) {
        const std::pair<QLatin1String, RgbColour> pageColours[] = {
            {QLatin1String("<font color=#ff8000>"), titleText},
            {QLatin1String("<font color=#0080ff>"), oldTestamentAccent},
            {QLatin1String("<font color=#a0a0a0>"), secondaryText},
            {QLatin1String("<font color=#ff0000>"), warningText}};
        for (const auto &[written, own] : pageColours)
            result.replace(written, QStringLiteral("<font color=%1>").arg(own.hex()));
    }
    // The program's own HTML already names the light colours, so a light palette needs no second
    // pass.
    if (isLight())
        return result;
    const ReaderPalette from = light();
    // This pass matches the css() form "rgb(r, g, b)", while the first pass wrote hex. The tags
    // just written are therefore not replaced a second time.
    const std::pair<RgbColour, RgbColour> swaps[] = {{from.secondaryText, secondaryText},
                                                     {from.oldTestamentAccent, oldTestamentAccent},
                                                     {from.warningText, warningText}};
    for (const auto &[lightColour, ownColour] : swaps)
        result.replace(lightColour.css(), ownColour.css());
    return result;
}

ReaderPalette ReaderPalette::forTheme(ColourTheme theme, bool systemIsDark)
{
    // Light, or System on a light desktop, gives the light palette.
    const bool dark = theme == ColourTheme::Dark || (theme == ColourTheme::System && systemIsDark);
    return dark ? ReaderPalette::dark() : ReaderPalette::light();
}

ReaderPalette ReaderPalette::forBackground(const RgbColour &background)
{
    const RgbColour white{255, 255, 255};
    const RgbColour black{0, 0, 0};
    // Example: a background of {30, 30, 30} has about 16.7:1 contrast with white and about 1.3:1
    // with black, so it gets the dark palette. A tie gives light.
    return background.contrastWith(white) > background.contrastWith(black) ? ReaderPalette::dark()
                                                                           : ReaderPalette::light();
}
