/*
 * Checks reader options and the colour palettes. ReaderOptionsCodec writes ReaderOptions to an INI
 * file through QSettings under its own group and reads them back, each damaged value falling back
 * to its default alone. The palette tests pin the light colours, measure contrast ratios, choose
 * light or dark from a background or a theme, and require every text colour to reach 4.5:1 on each
 * background it is drawn on. Last, recolourHtml is checked on page HTML with rgb() styles and on
 * pages with hex font colours.
 */
#include "common/testmain.h"
#include "core/readeroptions.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>

// Lets RgbColour sit in QTest data columns, which carry values as QVariant.
Q_DECLARE_METATYPE(RgbColour)

namespace {
// Text against what it stands on, for 4.5:1.
constexpr double kReadable = 4.5;
} // namespace

class TestReaderOptions : public QObject
{
    Q_OBJECT

private slots:
    void roundTrips();
    void damagedValuesFallBackToDefaults_data();
    void damagedValuesFallBackToDefaults();
    void voiceOfATranslationOverridesTheGeneralOne();
    void lightPaletteKeepsTheProgramColours();
    void contrastRatio_data();
    void contrastRatio();
    void backgroundChoosesThePalette_data();
    void backgroundChoosesThePalette();
    void themeChoosesThePalette_data();
    void themeChoosesThePalette();
    void everyColourReadsOnItsBackground_data();
    void everyColourReadsOnItsBackground();
    void darkPaletteRecoloursThePageHtml();

private:
    // One directory serves every test function of this object, so options.ini persists from test
    // to test.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("options.ini")); }
};

void TestReaderOptions::roundTrips()
{
    // Every field is set away from its default, so a load that read nothing could not compare
    // equal.
    ReaderOptions options;
    options.fontFamily = QStringLiteral("DejaVu Serif");
    options.fontSize = 14;
    options.lineSpacing = 150;
    options.defaultZoom = -2;
    options.theme = ColourTheme::Dark;
    options.voice = QStringLiteral("Bulgarian");
    options.translationVoices.insert(QStringLiteral("KJV"), QStringLiteral("English (America)"));
    options.rate = -3;
    options.continueToNextChapter = true;
    options.keepVerseNumbers = false;
    {
        // The inner scope destroys this QSettings, writing the file, before a fresh one reads it
        // back.
        QSettings settings(path(), QSettings::IniFormat);
        // An unrelated key written first must still be there after save.
        settings.setValue(QStringLiteral("other/key"), 1);
        ReaderOptionsCodec::save(settings, options);
    }
    QSettings settings(path(), QSettings::IniFormat);
    QCOMPARE(ReaderOptionsCodec::load(settings), options);
    QVERIFY(settings.childGroups().contains(ReaderOptionsCodec::group()));
    QCOMPARE(settings.value(QStringLiteral("other/key")).toInt(), 1);
    // Also shows the loaded options differ from defaults, so the equality above is not between two
    // defaults.
    QVERIFY(ReaderOptionsCodec::load(settings) != ReaderOptions());
}

void TestReaderOptions::damagedValuesFallBackToDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");

    // Each row names one key and a value of the wrong type, out of range or unknown.
    QTest::newRow("size not a number") << "fontSize" << QVariant(QStringLiteral("large"));
    QTest::newRow("size too small") << "fontSize" << QVariant(2);
    QTest::newRow("size too large") << "fontSize" << QVariant(400);
    QTest::newRow("spacing below 100") << "lineSpacing" << QVariant(50);
    QTest::newRow("zoom out of range") << "defaultZoom" << QVariant(-99);
    QTest::newRow("unknown theme") << "theme" << QVariant(7);
    QTest::newRow("theme as text") << "theme" << QVariant(QStringLiteral("dark"));
    QTest::newRow("rate out of range") << "rate" << QVariant(11);
    QTest::newRow("flag not a boolean") << "continueToNextChapter" << QVariant(QStringLiteral("maybe"));
    QTest::newRow("numbers flag not a boolean") << "keepVerseNumbers" << QVariant(QStringLiteral("2"));
    QTest::newRow("voices not a map") << "translationVoices" << QVariant(QStringLiteral("KJV=x"));
}

void TestReaderOptions::damagedValuesFallBackToDefaults()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    ReaderOptions good;
    good.fontSize = 12;
    good.voice = QStringLiteral("Bulgarian");
    QSettings settings(path(), QSettings::IniFormat);
    // The file is shared with roundTrips, so it is emptied first.
    settings.clear();
    ReaderOptionsCodec::save(settings, good);
    // Keys live under group() and a slash, the path save() used.
    settings.setValue(ReaderOptionsCodec::group() + QLatin1Char('/') + key, stored);

    const ReaderOptions loaded = ReaderOptionsCodec::load(settings);
    const ReaderOptions defaults;
    // The damaged value reads as its default; the others as stored.
    ReaderOptions expected = good;
    // good sets only fontSize and voice, so every other field is expected at its default: the
    // "size too large" row stores 400 and loads the default size, while the "rate out of range"
    // row keeps size 12 but loads the default rate, not 11.
    if (key == QLatin1String("fontSize"))
        expected.fontSize = defaults.fontSize;
    QCOMPARE(loaded.fontSize, expected.fontSize);
    QCOMPARE(loaded.voice, good.voice);
    QCOMPARE(loaded.lineSpacing, defaults.lineSpacing);
    QCOMPARE(loaded.defaultZoom, defaults.defaultZoom);
    QCOMPARE(loaded.theme, defaults.theme);
    QCOMPARE(loaded.rate, defaults.rate);
    QCOMPARE(loaded.continueToNextChapter, defaults.continueToNextChapter);
    QCOMPARE(loaded.keepVerseNumbers, defaults.keepVerseNumbers);
    // A damaged voices entry leaves the map empty; good had none anyway.
    QVERIFY(loaded.translationVoices.isEmpty());
}

void TestReaderOptions::voiceOfATranslationOverridesTheGeneralOne()
{
    ReaderOptions options;
    options.voice = QStringLiteral("general");
    options.translationVoices.insert(QStringLiteral("KJV"), QStringLiteral("english"));
    // A translation with its own voice gets it; any other falls back to the general voice.
    QCOMPARE(options.voiceFor(QStringLiteral("KJV")), QStringLiteral("english"));
    QCOMPARE(options.voiceFor(QStringLiteral("Синодален")), QStringLiteral("general"));
    options.rate = ReaderOptions::MinRate;
    // The lowest rate maps to -1.0 on the speaker's scale.
    QCOMPARE(options.speakerRate(), -1.0);
}

void TestReaderOptions::lightPaletteKeepsTheProgramColours()
{
    const ReaderPalette light = ReaderPalette::light();
    // The accents and the grey darkened just enough for 4.5:1, their hue kept.
    QCOMPARE(light.oldTestamentAccent.css(), QStringLiteral("rgb(0, 108, 216)"));
    QCOMPARE(light.newTestamentAccent.css(), QStringLiteral("rgb(223, 0, 0)"));
    QCOMPARE(light.oldTestamentVerseRow.css(), QStringLiteral("rgb(232, 243, 255)"));
    QCOMPARE(light.newTestamentVerseRow.css(), QStringLiteral("rgb(255, 240, 240)"));
    QCOMPARE(light.secondaryText.css(), QStringLiteral("rgb(108, 108, 108)"));
    // Search colours are indexed from 0, so 4 is the fifth.
    QCOMPARE(light.searchColours[0].css(), QStringLiteral("rgb(255, 210, 185)"));
    QCOMPARE(light.searchColours[4].css(), QStringLiteral("rgb(245, 245, 150)"));
}

void TestReaderOptions::contrastRatio_data()
{
    QTest::addColumn<RgbColour>("first");
    QTest::addColumn<RgbColour>("second");
    QTest::addColumn<double>("ratio");
    const RgbColour white{255, 255, 255};
    const RgbColour black{0, 0, 0};
    QTest::newRow("black on white") << black << white << 21.0;
    // The ratio does not depend on which colour comes first.
    QTest::newRow("either order") << white << black << 21.0;
    QTest::newRow("the same colour") << RgbColour{90, 170, 255} << RgbColour{90, 170, 255} << 1.0;
    // The program's first colours, which did not read well enough on white.
    QTest::newRow("first blue") << RgbColour{0, 128, 255} << white << 3.80;
    QTest::newRow("first red") << RgbColour{255, 0, 0} << white << 4.00;
    QTest::newRow("first grey") << RgbColour{160, 160, 160} << white << 2.61;
    QTest::newRow("the tree's first orange") << RgbColour{255, 124, 0} << white << 2.58;
    QTest::newRow("mid grey on the light window") << RgbColour{128, 128, 128} << RgbColour{239, 239, 239} << 3.43;
}

void TestReaderOptions::contrastRatio()
{
    QFETCH(RgbColour, first);
    QFETCH(RgbColour, second);
    QFETCH(double, ratio);
    // Expected values are rounded to two places, hence the 0.01 tolerance; on failure the message
    // prints the ratio computed.
    QVERIFY2(std::abs(first.contrastWith(second) - ratio) < 0.01,
             qPrintable(QString::number(first.contrastWith(second))));
}

void TestReaderOptions::backgroundChoosesThePalette_data()
{
    QTest::addColumn<RgbColour>("background");
    QTest::addColumn<bool>("dark");
    QTest::newRow("white") << RgbColour{255, 255, 255} << false;
    QTest::newRow("light window") << ReaderPalette::light().window << false;
    // Mid grey still gets the light palette.
    QTest::newRow("mid grey") << RgbColour{128, 128, 128} << false;
    QTest::newRow("dark page") << ReaderPalette::dark().background << true;
    QTest::newRow("dark window") << ReaderPalette::dark().window << true;
    QTest::newRow("a bluish dark desktop") << RgbColour{49, 54, 59} << true;
}

void TestReaderOptions::backgroundChoosesThePalette()
{
    QFETCH(RgbColour, background);
    QFETCH(bool, dark);
    // Which palette came back is told by its page background.
    QCOMPARE(ReaderPalette::forBackground(background).background == ReaderPalette::dark().background, dark);
}

void TestReaderOptions::themeChoosesThePalette_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<bool>("systemIsDark");
    QTest::addColumn<bool>("dark");
    // An explicit theme ignores the system flag; only System follows it.
    QTest::newRow("light") << int(ColourTheme::Light) << true << false;
    QTest::newRow("dark") << int(ColourTheme::Dark) << false << true;
    QTest::newRow("system light") << int(ColourTheme::System) << false << false;
    QTest::newRow("system dark") << int(ColourTheme::System) << true << true;
}

void TestReaderOptions::themeChoosesThePalette()
{
    QFETCH(int, theme);
    QFETCH(bool, systemIsDark);
    QFETCH(bool, dark);
    // The column holds an int, cast back to the enum here.
    const ReaderPalette palette = ReaderPalette::forTheme(ColourTheme(theme), systemIsDark);
    QCOMPARE(palette.background == ReaderPalette::dark().background, dark);
    // Dark text on the light page, light text on the dark one.
    QCOMPARE(palette.text.red > 128, dark);
}

void TestReaderOptions::everyColourReadsOnItsBackground_data()
{
    QTest::addColumn<RgbColour>("text");
    QTest::addColumn<RgbColour>("background");
    // Every text colour of the reader with each background it is drawn on: the page,
    // the rows and marks on it, the books tree (on the page's colour), the bookmark
    // strip and the plan's label (filled slots on the page's colour, the rest on the
    // window's).
    for (const bool dark : {false, true}) {
        // Both palettes get the same set of rows, each name starting with the palette.
        const ReaderPalette p = dark ? ReaderPalette::dark() : ReaderPalette::light();
        const char *name = dark ? "dark" : "light";
        // Adds one row named like "dark: warning", text colour first and background second.
        const auto row = [&](const char *what, const RgbColour &text, const RgbColour &background) {
            QTest::addRow("%s: %s", name, what) << text << background;
        };
        row("text", p.text, p.background);
        row("text on the Old Testament row", p.text, p.oldTestamentVerseRow);
        row("text on the New Testament row", p.text, p.newTestamentVerseRow);
        // Search colours use addRow directly so they can be numbered from 1.
        for (int i = 0; i < ReaderPalette::SearchColourCount; ++i)
            QTest::addRow("%s: text on search colour %d", name, i + 1) << p.text << p.searchColours[i];
        row("find mark", p.findMarkText, p.findMarkBackground);
        row("grey cell", p.secondaryText, p.background);
        row("grey on the Old Testament row", p.secondaryText, p.oldTestamentVerseRow);
        row("grey on the New Testament row", p.secondaryText, p.newTestamentVerseRow);
        row("Old Testament verse number", p.oldTestamentAccent, p.background);
        row("Old Testament number on its row", p.oldTestamentAccent, p.oldTestamentVerseRow);
        row("New Testament verse number", p.newTestamentAccent, p.background);
        row("New Testament number on its row", p.newTestamentAccent, p.newTestamentVerseRow);
        row("Old Testament verse mark", p.verseMarkText, p.oldTestamentAccent);
        row("New Testament verse mark", p.verseMarkText, p.newTestamentAccent);
        row("warning", p.warningText, p.background);
        row("warning in an Old Testament row", p.warningText, p.oldTestamentVerseRow);
        row("warning in a New Testament row", p.warningText, p.newTestamentVerseRow);
        row("reference not understood", p.fieldErrorText, p.background);
        row("link", p.link, p.background);
        row("testament title in the tree", p.titleText, p.background);
        // A highlighted row holds every colour a verse row does, on its own colour
        // and, as the marked verse, mixed with either testament's row tint.
        for (int i = 0; i < ReaderPalette::HighlightColourCount; ++i) {
            // Each highlight appears plain and mixed with each testament's row tint, three grounds
            // in all.
            const RgbColour grounds[] = {p.highlightColours[i], p.highlightColours[i].mixedWith(p.oldTestamentVerseRow),
                                         p.highlightColours[i].mixedWith(p.newTestamentVerseRow)};
            // Name suffixes in the same order as grounds; the plain one adds nothing.
            const char *groundNames[] = {"", " marked in the Old Testament", " marked in the New Testament"};
            for (int g = 0; g < 3; ++g) {
                // Five colours on three grounds make fifteen rows per highlight colour.
                const std::pair<const char *, RgbColour> texts[] = {{"text", p.text},
                                                                    {"grey", p.secondaryText},
                                                                    {"Old Testament number", p.oldTestamentAccent},
                                                                    {"New Testament number", p.newTestamentAccent},
                                                                    {"warning", p.warningText}};
                for (const auto &[what, colour] : texts)
                    QTest::addRow("%s: %s on highlight %d%s", name, what, i + 1, groundNames[g])
                        << colour << grounds[g];
            }
        }
        // The window colour, not the page's, is the ground for the empty slots.
        row("empty bookmark slot and plan label", p.secondaryText, p.window);
    }
}

void TestReaderOptions::everyColourReadsOnItsBackground()
{
    QFETCH(RgbColour, text);
    QFETCH(RgbColour, background);
    const double ratio = text.contrastWith(background);
    // Failure names both colours and the ratio to two places, as in "rgb(160, 160, 160) on
    // rgb(255, 255, 255): 2.61:1, below 4.5:1".
    QVERIFY2(ratio >= kReadable, qPrintable(QStringLiteral("%1 on %2: %3:1, below %4:1")
                                                .arg(text.css(), background.css())
                                                .arg(ratio, 0, 'f', 2)
                                                .arg(kReadable)));
}

void TestReaderOptions::darkPaletteRecoloursThePageHtml()
{
    // The three spans use the light palette's grey, Old Testament accent and New Testament accent,
    // as lightPaletteKeepsTheProgramColours pins them.
    const QString page = QStringLiteral("<span style=\"color: rgb(108, 108, 108);\">бел.</span>"
                                        "<span style=\"color: rgb(0, 108, 216);\"><b>Заглавие</b></span>"
                                        "<span style=\"color: rgb(223, 0, 0);\">Внимание</span>");
    // These are already the light palette's colours, so the page comes back unchanged.
    QCOMPARE(ReaderPalette::light().recolourHtml(page), page);
    const ReaderPalette dark = ReaderPalette::dark();
    // Dark swaps the grey for its secondary text, the blue for its Old Testament accent and the
    // red for its warning colour.
    QCOMPARE(dark.recolourHtml(page),
             QStringLiteral("<span style=\"color: %1;\">бел.</span>"
                            "<span style=\"color: %2;\"><b>Заглавие</b></span>"
                            "<span style=\"color: %3;\">Внимание</span>")
                 .arg(dark.secondaryText.css(), dark.oldTestamentAccent.css(), dark.warningText.css()));

    // The information pages write their own colours, too pale for 4.5:1: each
    // theme gives its own.
    const QString info = QStringLiteral("<font color=#ff8000>Lumaris</font><font color=#0080ff>Ver</font>"
                                        "<font color=#a0a0a0><hr></font><font color=#ff0000>адрес</font>");
    // Each palette, the light one included, puts its title, accent, grey and warning colour in
    // their place.
    for (const ReaderPalette &palette : {ReaderPalette::light(), dark})
        QCOMPARE(palette.recolourHtml(info), QStringLiteral("<font color=%1>Lumaris</font><font color=%2>Ver</font>"
                                                            "<font color=%3><hr></font><font color=%4>адрес</font>")
                                                 .arg(palette.titleText.hex(), palette.oldTestamentAccent.hex(),
                                                      palette.secondaryText.hex(), palette.warningText.hex()));
    // hex() writes two lowercase digits per channel: 188, 91 and 0 become bc, 5b and 00.
    QCOMPARE(RgbColour({188, 91, 0}).hex(), QStringLiteral("#bc5b00"));
}

LUMARIS_TEST_MAIN(QCoreApplication, TestReaderOptions)
#include "tst_readeroptions.moc"
