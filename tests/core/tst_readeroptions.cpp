#include "common/testmain.h"
#include "core/readeroptions.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>

Q_DECLARE_METATYPE(RgbColour)

namespace {
// WCAG 2 relative luminance and contrast ratio (1..21).
double luminance(const RgbColour &c)
{
    const auto channel = [](quint8 value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
}

double contrast(const RgbColour &a, const RgbColour &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Text against what it stands on, for 4.5:1.
constexpr double kReadable = 4.5;
// The light palette's accents, grey and verse mark are the program's specified
// colours (2.3:1 to 4.0:1, the grey on a marked row lowest): kept as they are,
// never allowed to fall further.
constexpr double kSpecifiedLight = 2.3;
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
    void themeChoosesThePalette_data();
    void themeChoosesThePalette();
    void everyColourReadsOnItsBackground_data();
    void everyColourReadsOnItsBackground();
    void darkPaletteRecoloursThePageHtml();

private:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("options.ini")); }
};

void TestReaderOptions::roundTrips()
{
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
        QSettings settings(path(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("other/key"), 1);
        ReaderOptionsCodec::save(settings, options);
    }
    QSettings settings(path(), QSettings::IniFormat);
    QCOMPARE(ReaderOptionsCodec::load(settings), options);
    QVERIFY(settings.childGroups().contains(ReaderOptionsCodec::group()));
    QCOMPARE(settings.value(QStringLiteral("other/key")).toInt(), 1);
    QVERIFY(ReaderOptionsCodec::load(settings) != ReaderOptions());
}

void TestReaderOptions::damagedValuesFallBackToDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");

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
    settings.clear();
    ReaderOptionsCodec::save(settings, good);
    settings.setValue(ReaderOptionsCodec::group() + QLatin1Char('/') + key, stored);

    const ReaderOptions loaded = ReaderOptionsCodec::load(settings);
    const ReaderOptions defaults;
    // The damaged value reads as its default; the others as stored.
    ReaderOptions expected = good;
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
    QVERIFY(loaded.translationVoices.isEmpty());
}

void TestReaderOptions::voiceOfATranslationOverridesTheGeneralOne()
{
    ReaderOptions options;
    options.voice = QStringLiteral("general");
    options.translationVoices.insert(QStringLiteral("KJV"), QStringLiteral("english"));
    QCOMPARE(options.voiceFor(QStringLiteral("KJV")), QStringLiteral("english"));
    QCOMPARE(options.voiceFor(QStringLiteral("Синодален")), QStringLiteral("general"));
    options.rate = ReaderOptions::MinRate;
    QCOMPARE(options.speakerRate(), -1.0);
}

void TestReaderOptions::lightPaletteKeepsTheProgramColours()
{
    const ReaderPalette light = ReaderPalette::light();
    QCOMPARE(light.oldTestamentAccent.css(), QStringLiteral("rgb(0, 128, 255)"));
    QCOMPARE(light.newTestamentAccent.css(), QStringLiteral("rgb(255, 0, 0)"));
    QCOMPARE(light.oldTestamentVerseRow.css(), QStringLiteral("rgb(232, 243, 255)"));
    QCOMPARE(light.newTestamentVerseRow.css(), QStringLiteral("rgb(255, 240, 240)"));
    QCOMPARE(light.secondaryText.css(), QStringLiteral("rgb(160, 160, 160)"));
    QCOMPARE(light.searchColours[0].css(), QStringLiteral("rgb(255, 210, 185)"));
    QCOMPARE(light.searchColours[4].css(), QStringLiteral("rgb(245, 245, 150)"));
}

void TestReaderOptions::themeChoosesThePalette_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<bool>("systemIsDark");
    QTest::addColumn<bool>("dark");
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
    const ReaderPalette palette = ReaderPalette::forTheme(ColourTheme(theme), systemIsDark);
    QCOMPARE(palette.background == ReaderPalette::dark().background, dark);
    // Dark text on the light page, light text on the dark one.
    QCOMPARE(palette.text.red > 128, dark);
}

void TestReaderOptions::everyColourReadsOnItsBackground_data()
{
    QTest::addColumn<RgbColour>("text");
    QTest::addColumn<RgbColour>("background");
    QTest::addColumn<double>("minimum");
    for (const bool dark : {false, true}) {
        const ReaderPalette p = dark ? ReaderPalette::dark() : ReaderPalette::light();
        const char *name = dark ? "dark" : "light";
        const double specified = dark ? kReadable : kSpecifiedLight;
        const auto row = [&](const char *what, const RgbColour &text, const RgbColour &background, double minimum) {
            QTest::addRow("%s: %s", name, what) << text << background << minimum;
        };
        row("text", p.text, p.background, kReadable);
        row("text on the Old Testament row", p.text, p.oldTestamentVerseRow, kReadable);
        row("text on the New Testament row", p.text, p.newTestamentVerseRow, kReadable);
        for (int i = 0; i < ReaderPalette::SearchColourCount; ++i)
            QTest::addRow("%s: text on search colour %d", name, i + 1) << p.text << p.searchColours[i] << kReadable;
        row("find mark", p.findMarkText, p.findMarkBackground, kReadable);
        row("grey cell", p.secondaryText, p.background, specified);
        row("grey on the Old Testament row", p.secondaryText, p.oldTestamentVerseRow, specified);
        row("grey on the New Testament row", p.secondaryText, p.newTestamentVerseRow, specified);
        row("Old Testament verse number", p.oldTestamentAccent, p.background, specified);
        row("Old Testament number on its row", p.oldTestamentAccent, p.oldTestamentVerseRow, specified);
        row("New Testament verse number", p.newTestamentAccent, p.background, specified);
        row("New Testament number on its row", p.newTestamentAccent, p.newTestamentVerseRow, specified);
        row("Old Testament verse mark", p.verseMarkText, p.oldTestamentAccent, specified);
        row("New Testament verse mark", p.verseMarkText, p.newTestamentAccent, specified);
        row("warning", p.warningText, p.background, specified);
        row("reference not understood", p.fieldErrorText, p.background, kReadable);
        row("link", p.link, p.background, kReadable);
    }
}

void TestReaderOptions::everyColourReadsOnItsBackground()
{
    QFETCH(RgbColour, text);
    QFETCH(RgbColour, background);
    QFETCH(double, minimum);
    const double ratio = contrast(text, background);
    QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 on %2: %3:1, below %4:1")
                                              .arg(text.css(), background.css())
                                              .arg(ratio, 0, 'f', 2)
                                              .arg(minimum)));
}

void TestReaderOptions::darkPaletteRecoloursThePageHtml()
{
    const QString page = QStringLiteral("<span style=\"color: rgb(160, 160, 160);\">бел.</span>"
                                        "<span style=\"color: rgb(0, 128, 255);\"><b>Заглавие</b></span>"
                                        "<span style=\"color: rgb(255, 0, 0);\">Внимание</span>");
    QCOMPARE(ReaderPalette::light().recolourHtml(page), page);
    const ReaderPalette dark = ReaderPalette::dark();
    QCOMPARE(dark.recolourHtml(page),
             QStringLiteral("<span style=\"color: %1;\">бел.</span>"
                            "<span style=\"color: %2;\"><b>Заглавие</b></span>"
                            "<span style=\"color: %3;\">Внимание</span>")
                 .arg(dark.secondaryText.css(), dark.oldTestamentAccent.css(), dark.warningText.css()));
}

LUMARIS_TEST_MAIN(QCoreApplication, TestReaderOptions)
#include "tst_readeroptions.moc"
