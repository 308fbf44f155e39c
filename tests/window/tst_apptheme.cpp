/*
 * Checks that choosing a colour theme in the Options dialog changes the palette of the whole
 * application, and that a page shown dark is exported in the light palette. choose answers the
 * dialog through OptionsDialog's hook and triggers the window's optionsAct, and cleanup clears the
 * hook and the settings and applies the light theme again, because the application palette lives
 * on after a test's windows are gone. coloursOf gathers every foreground and background colour a
 * document carries, so the tests compare sets of QRgb values with ReaderPalette's dark and light
 * colours.
 */
#include "common/testmain.h"
#include "common/windowsession.h"
#include "display/textview.h"
#include "panels/bookstreewidget.h"
#include "panels/optionsdialog.h"
#include "window/apptheme.h"
#include "window/exporter.h"
#include "window/readinghub.h"

#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolBar>

#include <memory>

namespace {
// Lightness runs from 0 to 255; below the midpoint a colour counts as dark.
constexpr int kDarkLightness = 128;

bool isDark(const QColor &colour)
{
    return colour.lightness() < kDarkLightness;
}

QColor toColour(const RgbColour &rgb)
{
    // RgbColour has no alpha, so the colour is fully opaque and its rgb() matches the values
    // gathered from documents.
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Every text and background colour in the document's formats: its characters'
// and the highlighter's, kept in each paragraph's layout.
QSet<QRgb> coloursOf(const QTextDocument &document)
{
    QSet<QRgb> colours;
    // Only formats that set a brush add a colour; a format without one contributes nothing.
    const auto add = [&](const QTextFormat &format) {
        for (const int property : {int(QTextFormat::ForegroundBrush), int(QTextFormat::BackgroundBrush)}) {
            if (format.hasProperty(property))
                colours.insert(format.brushProperty(property).color().rgb());
        }
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            add(it.fragment().charFormat());
        // The highlighter's colours live in the layout's format ranges, not in the fragments'
        // character formats, so without this loop they would be missed.
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            add(range.format);
    }
    return colours;
}

// The dark page colours that have no place on paper.
QList<QRgb> darkOnlyColours()
{
    const ReaderPalette dark = ReaderPalette::dark();
    QList<QRgb> colours;
    // The dark palette's text and accent colours; none of them may show up in a printed copy or in
    // exported HTML.
    for (const RgbColour &c : {dark.text, dark.secondaryText, dark.oldTestamentAccent, dark.newTestamentAccent,
                               dark.warningText, dark.link, dark.oldTestamentVerseRow, dark.newTestamentVerseRow})
        colours << toColour(c).rgb();
    return colours;
}
} // namespace

// The theme as the reader chooses it in the Options dialog: the whole application
// darkens and lightens, and the page's own colours go with it.
class TestAppTheme : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void choosingDark_darkensTheWholeWindow();
    void darkPage_isSavedAndPrintedInLightColours();

private:
    static void choose(MainWindow *window, ColourTheme theme);
};

void TestAppTheme::cleanup()
{
    OptionsDialog::setHook({});
    QSettings(QStringLiteral("velmora"), QStringLiteral("Lumaris")).clear();
    // The application's palette outlives a session's windows.
    AppTheme::apply(ColourTheme::Light);
}

void TestAppTheme::choose(MainWindow *window, ColourTheme theme)
{
    // The hook stands in for the user: it changes only the theme and returns true to accept the
    // dialog.
    OptionsDialog::setHook([theme](OptionsDialog &dialog) {
        ReaderOptions options = dialog.options();
        options.theme = theme;
        dialog.setOptions(options);
        return true;
    });
    QVERIFY(WindowSession::trigger(window, "optionsAct"));
}

void TestAppTheme::choosingDark_darkensTheWholeWindow()
{
    // The light starting state checked below only means something when the system itself is not
    // dark.
    QVERIFY(!AppTheme::systemIsDark());
    WindowSession session(1);
    MainWindow *window = session.open();
    QMenu *menu = window->menuBar()->actions().first()->menu();
    QVERIFY(menu);
    // The menu bar, first menu, tool bar, books tree and its scroll bar, checked one by one so a
    // failure names its class.
    const QList<QWidget *> parts{window->menuBar(), menu, window->findChild<QToolBar *>(), window->booksTree(),
                                 window->booksTree()->verticalScrollBar()};
    for (QWidget *part : parts) {
        QVERIFY(part);
        QVERIFY(!isDark(part->palette().color(QPalette::Window)));
    }

    choose(window, ColourTheme::Dark);
    // The widgets take the application's new palette from the event loop.
    for (QWidget *part : parts) {
        QTRY_VERIFY2(isDark(part->palette().color(QPalette::Window)), part->metaObject()->className());
        QVERIFY2(!isDark(part->palette().color(QPalette::WindowText)), part->metaObject()->className());
    }
    QVERIFY(isDark(menu->palette().color(QPalette::Base)));
    QVERIFY(isDark(window->booksTree()->palette().color(QPalette::Base)));
    QVERIFY(!isDark(window->booksTree()->palette().color(QPalette::Text)));
    // A window opened now starts dark.
    MainWindow *second = session.open();
    QVERIFY(isDark(second->booksTree()->palette().color(QPalette::Base)));
    // A window opened after the change gets the dark page background exactly.
    QCOMPARE(second->textView()->palette().color(QPalette::Base), toColour(ReaderPalette::dark().background));

    choose(window, ColourTheme::Light);
    for (QWidget *part : parts)
        QTRY_VERIFY(!isDark(part->palette().color(QPalette::Window)));
    QVERIFY(!isDark(window->booksTree()->palette().color(QPalette::Base)));
    QCOMPARE(window->textView()->palette().color(QPalette::Base), toColour(ReaderPalette::light().background));
}

void TestAppTheme::darkPage_isSavedAndPrintedInLightColours()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    choose(window, ColourTheme::Dark);
    window->showChapter(1, 1, 1, 3); // Genesis 1, verse 3 marked on its accent
    QTextDocument *page = window->textView()->document();
    const ReaderPalette dark = ReaderPalette::dark();
    const ReaderPalette light = ReaderPalette::light();
    // On screen, the verse numbers and their mark are the dark palette's.
    const QSet<QRgb> shown = coloursOf(*page);
    QVERIFY(shown.contains(toColour(dark.oldTestamentAccent).rgb()));
    QVERIFY(shown.contains(toColour(dark.verseMarkText).rgb()));

    // printableCopy returns a new document, deleted here by the unique_ptr.
    const std::unique_ptr<QTextDocument> printed(Exporter::printableCopy(page));
    const QSet<QRgb> paper = coloursOf(*printed);
    QVERIFY(paper.contains(toColour(light.oldTestamentAccent).rgb()));
    QVERIFY(paper.contains(toColour(light.verseMarkText).rgb()));
    const QString html = Exporter::htmlOf(page);
    // Each dark-only colour must be absent from the printed copy and, by its #rrggbb name in any
    // letter case, from the HTML.
    for (const QRgb colour : darkOnlyColours()) {
        QVERIFY2(!paper.contains(colour), qPrintable(QColor(colour).name()));
        QVERIFY2(!html.contains(QColor(colour).name(), Qt::CaseInsensitive), qPrintable(QColor(colour).name()));
    }
}

LUMARIS_TEST_MAIN(QApplication, TestAppTheme)
#include "tst_apptheme.moc"
