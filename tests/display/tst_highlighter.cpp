/*
 * Tests Highlighter on a QTextDocument with no view, reading back the formats it lays onto each
 * paragraph's QTextLayout instead of anything drawn. init builds a WindowSession, a MainWindow
 * over its model, a fresh document, and a Highlighter whose base rules follow a default
 * WindowState. Each test then changes the base rules, adds search patterns, a verse mark or a find
 * mark, and sets the text, and rule changes made after setPlainText still reach the text.
 * formatAt, foregroundAt, backgroundAt and stretches read the format ranges of the first
 * paragraph, and a colour that no rule set reads as an invalid QColor.
 */
#include "common/testmain.h"
#include "common/windowsession.h"
#include "display/highlighter.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

namespace {
// Old Testament digit colour; the tests also expect it on results pages and as the verse mark's
// background outside testament 2.
const QColor kOt(0, 108, 216);
// New Testament digit colour, which also becomes the verse mark's background on a testament 2
// page.
const QColor kNt(223, 0, 0);
// Colour of digits inside parentheses or braces.
const QColor kGrey(108, 108, 108);
const QChar kNbsp(0x00A0);

// The highlight format of character `position` of the document's first paragraph;
// an empty format when no rule matched it.
QTextCharFormat formatAt(const QTextDocument &document, int position)
{
    QTextCharFormat result;
    const QList<QTextLayout::FormatRange> ranges = document.begin().layout()->formats();
    // Where ranges overlap, the last one listed wins.
    for (const QTextLayout::FormatRange &range : ranges) {
        if (position >= range.start && position < range.start + range.length)
            result = range.format;
    }
    return result;
}

QColor foregroundAt(const QTextDocument &document, int position)
{
    const QTextCharFormat format = formatAt(document, position);
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

// The stretches of highlight format of the first paragraph, as "start+length" items.
QString stretches(const QTextDocument &document)
{
    QStringList items;
    const QList<QTextLayout::FormatRange> ranges = document.begin().layout()->formats();
    for (const QTextLayout::FormatRange &range : ranges)
        items.append(QStringLiteral("%1+%2").arg(range.start).arg(range.length));
    // Two stretches read as, for example, "5+3 14+2".
    return items.join(u' ');
}

QColor backgroundAt(const QTextDocument &document, int position)
{
    const QTextCharFormat format = formatAt(document, position);
    return format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : QColor();
}
} // namespace

// The highlighter works on a bare document; the window only supplies the
// testament, the page kind and the model's colours.
class TestHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void digits_followTestamentAndPageKind_data();
    void digits_followTestamentAndPageKind();
    void colourRules_takeInTheBlanksBefore_data();
    void colourRules_takeInTheBlanksBefore();
    void searchPattern_wordClassHoldsMarks();
    void parentheses_greyTheirDigits_data();
    void parentheses_greyTheirDigits();
    void verseMark_marksOnlyThatNumber_data();
    void verseMark_marksOnlyThatNumber();
    void verseMark_isReplacedNotDuplicated();
    void searchPatterns_cycleThroughFiveColours();
    void searchPatterns_onResultsPage_addBoldReference();
    void findMark_isLastAndReplaced();
    void emptyMatches_andInvalidPatterns_end_data();
    void emptyMatches_andInvalidPatterns_end();
    void disabled_leavesInsertedContentPlain();
    void translationNames_stayPlain_data();
    void translationNames_stayPlain();

private:
    QScopedPointer<WindowSession> session;
    MainWindow *window = nullptr;
    QScopedPointer<QTextDocument> document;
    Highlighter *highlighter = nullptr;
};

void TestHighlighter::init()
{
    session.reset(new WindowSession(0));
    window = new MainWindow(session->model);
    session->model->incrementWindowCount();
    document.reset(new QTextDocument);
    // A document reports its changes (and so gets highlighted) once it has a layout.
    document->documentLayout();
    highlighter = new Highlighter(document.data());
    // A default WindowState supplies the starting testament and page kind, so the rows that pass
    // no testament see kOt digits.
    highlighter->setBaseRules(WindowState().testament, WindowState().pageKind);
}

void TestHighlighter::cleanup()
{
    document.reset();
    session.reset();
}

void TestHighlighter::digits_followTestamentAndPageKind_data()
{
    QTest::addColumn<int>("testament");
    QTest::addColumn<int>("pageKind");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("Old Testament chapter") << 1 << 1 << kOt;
    QTest::newRow("New Testament chapter") << 2 << 1 << kNt;
    // A results page colours digits kOt even in testament 2, unlike a chapter page there.
    QTest::newRow("results page in the New Testament") << 2 << 2 << kOt;
}

void TestHighlighter::digits_followTestamentAndPageKind()
{
    QFETCH(int, testament);
    QFETCH(int, pageKind);
    QFETCH(QColor, colour);

    highlighter->setBaseRules(quint8(testament), PageKind(pageKind));
    document->setPlainText(QStringLiteral("глава 12 стих"));
    QCOMPARE(foregroundAt(*document, 6), colour);
    QCOMPARE(foregroundAt(*document, 7), colour);
    QVERIFY(!formatAt(*document, 7).fontItalic());
    // Italic is set explicitly to off, not left unset, so the digits show upright even when the
    // surrounding text is italic.
    QVERIFY(formatAt(*document, 7).hasProperty(QTextFormat::FontItalic));
    // The first letter matches no rule and has no colour.
    QCOMPARE(foregroundAt(*document, 0), QColor());
}

// A colour does not show on a blank, so the colour rules take the blanks before a
// match in: a chapter cell's number costs one stretch of format, which Qt shapes as
// one text item, instead of two. Formats that show on blanks keep to the match.
void TestHighlighter::colourRules_takeInTheBlanksBefore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("expected");

    QTest::newRow("chapter cell") << QStringLiteral("\u00a0 17. Блажени") << QString() << QStringLiteral("0+4");
    QTest::newRow("number after a word") << QStringLiteral("глава 12 стих") << QString() << QStringLiteral("5+3");
    QTest::newRow("parentheses") << QStringLiteral("и рече (виж) там") << QString() << QStringLiteral("6+6");
    QTest::newRow("search background") << QStringLiteral("глава стих") << QStringLiteral("стих")
                                       << QStringLiteral("6+4");
}

void TestHighlighter::colourRules_takeInTheBlanksBefore()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, expected);

    if (!search.isEmpty())
        highlighter->addSearchPatterns({search}, Qt::CaseSensitive);
    document->setPlainText(text);
    QCOMPARE(stretches(*document), expected);
    // The digits keep their colour.
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isDigit())
            QCOMPARE(foregroundAt(*document, i), kOt);
    }
}

// "\W" in a search pattern is the search's non-word class: a stress mark inside
// «Бо́г» does not end the word, so exact «Бо» is not marked in it.
void TestHighlighter::searchPattern_wordClassHoldsMarks()
{
    highlighter->addSearchPatterns({QStringLiteral("\\WБо\\W")}, Qt::CaseSensitive);
    document->setPlainText(QStringLiteral(" Бо\u0301г и Бо."));
    // The combining stress mark at 3 keeps the first «Бо» from ending a word, so only the second
    // one, preceded by the space at 7, gets a background.
    QCOMPARE(backgroundAt(*document, 1), QColor());
    QVERIFY(backgroundAt(*document, 8).isValid());
}

void TestHighlighter::parentheses_greyTheirDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("digit");
    QTest::addColumn<QColor>("colour");

    // The digit 5 sits at 12, inside the parentheses that open at 7.
    QTest::newRow("reference in parentheses") << QStringLiteral("и рече (виж 5:3) там") << 12 << kGrey;
    QTest::newRow("note in braces") << QStringLiteral("и рече {бел. 7} там") << 13 << kGrey;
    QTest::newRow("digit outside") << QStringLiteral("и рече (виж) 5 там") << 13 << kOt;
    // An en dash, a no-break space or ё inside the brackets stops the grey rule from matching, and
    // the digit keeps its usual colour.
    QTest::newRow("en dash breaks the set") << QStringLiteral("(виж 5 – 7)") << 5 << kOt;
    QTest::newRow("no-break space breaks the set") << QStringLiteral("(виж\u00a05)") << 5 << kOt;
    QTest::newRow("letter outside А-Я (ё)") << QStringLiteral("(ёж 5)") << 4 << kOt;
}

void TestHighlighter::parentheses_greyTheirDigits()
{
    QFETCH(QString, text);
    QFETCH(int, digit);
    QFETCH(QColor, colour);

    document->setPlainText(text);
    QCOMPARE(text.at(digit).isDigit(), true);
    QCOMPARE(foregroundAt(*document, digit), colour);
}

void TestHighlighter::verseMark_marksOnlyThatNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("verse");
    QTest::addColumn<int>("markedFrom");
    QTest::addColumn<int>("markedLength");

    // In a verse cell the mark covers the leading blanks, the number and its period: 0+4 for "5."
    // and 0+5 for "15.". Verse 5 does not match inside 15.
    QTest::newRow("cell of verse 5") << kNbsp + QStringLiteral(" 5. И рече") << 5 << 0 << 4;
    QTest::newRow("cell of verse 15, mark 5") << kNbsp + QStringLiteral(" 15. И рече") << 5 << 0 << 0;
    QTest::newRow("cell of verse 15") << kNbsp + QStringLiteral(" 15. И рече") << 15 << 0 << 5;
    QTest::newRow("inside the verse text") << QStringLiteral("глава 5. и") << 5 << 4 << 4;
}

void TestHighlighter::verseMark_marksOnlyThatNumber()
{
    QFETCH(QString, text);
    QFETCH(int, verse);
    QFETCH(int, markedFrom);
    QFETCH(int, markedLength);

    document->setPlainText(text);
    highlighter->markVerse(verse);
    for (int i = 0; i < text.size(); ++i) {
        const bool marked = i >= markedFrom && i < markedFrom + markedLength;
        QCOMPARE(backgroundAt(*document, i), marked ? kOt : QColor());
        if (marked)
            QCOMPARE(foregroundAt(*document, i), QColor(Qt::white));
    }
}

void TestHighlighter::verseMark_isReplacedNotDuplicated()
{
    highlighter->setBaseRules(2, PageKind::Text);
    document->setPlainText(kNbsp + QStringLiteral(" 3. И рече"));
    highlighter->markVerse(2);
    highlighter->markVerse(3);
    int verseMarks = 0;
    for (const HighlightRule &rule : highlighter->ruleList())
        verseMarks += rule.isVerseMark ? 1 : 0;
    // The second markVerse replaces the first mark. Four rules means the chapter page's three base
    // rules plus one mark, and the mark's background follows testament 2 as kNt.
    QCOMPARE(verseMarks, 1);
    QCOMPARE(highlighter->ruleList().size(), 4);
    QCOMPARE(backgroundAt(*document, 2), kNt);
}

void TestHighlighter::searchPatterns_cycleThroughFiveColours()
{
    const QList<QColor> palette = {QColor(255, 210, 185), QColor(255, 210, 255), QColor(225, 200, 200),
                                   QColor(185, 255, 185), QColor(245, 245, 150)};
    document->setPlainText(QStringLiteral("а б в г д е ж"));
    highlighter->addSearchPatterns({QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в"), QStringLiteral("г"),
                                    QStringLiteral("д"), QStringLiteral("е")},
                                   Qt::CaseSensitive);
    highlighter->addSearchPatterns({QStringLiteral("ж")}, Qt::CaseSensitive);
    // The colour count carries across calls: the sixth pattern, «е», takes colour 0 again, and
    // «ж», added by a later call, takes colour 1.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(backgroundAt(*document, 2 * i), palette.at(i % 5));
    // A chapter page gets no reference rule.
    QCOMPARE(highlighter->ruleList().size(), 3 + 7);

    // setBaseRules starts the colours afresh.
    highlighter->setBaseRules(2, PageKind::Text);
    highlighter->addSearchPatterns({QStringLiteral("Ж")}, Qt::CaseInsensitive);
    // Only «Ж» has a rule now, and the case-insensitive match on «ж» at 12 takes the first colour
    // again.
    QCOMPARE(backgroundAt(*document, 12), palette.at(0));
}

void TestHighlighter::searchPatterns_onResultsPage_addBoldReference()
{
    highlighter->setBaseRules(2, PageKind::Results);
    document->setPlainText(QStringLiteral("1 Петър 2:4. Към Него, живия камък"));
    highlighter->addSearchPatterns({QStringLiteral("камък")}, Qt::CaseSensitive);

    // The reference "1 Петър 2:4." spans 0..11: kOt and bold through the period at 11, with no
    // weight at the space at 12.
    const QTextCharFormat reference = formatAt(*document, 2);
    QCOMPARE(reference.foreground().color(), kOt);
    QCOMPARE(reference.fontWeight(), int(QFont::Bold));
    QCOMPARE(formatAt(*document, 11).fontWeight(), int(QFont::Bold));
    QVERIFY(!formatAt(*document, 12).hasProperty(QTextFormat::FontWeight));
    // Position 30 lies inside «камък», the single search pattern, which takes the first colour.
    QCOMPARE(backgroundAt(*document, 30), QColor(255, 210, 185));
}

void TestHighlighter::findMark_isLastAndReplaced()
{
    document->setPlainText(kNbsp + QStringLiteral(" 5. Рече Бог"));
    highlighter->markVerse(5);
    highlighter->markFound(QStringLiteral("5\\. р"), Qt::CaseInsensitive);
    // The find mark wins over the verse mark where both match.
    QCOMPARE(backgroundAt(*document, 2), QColor(0, 0, 0));
    QCOMPARE(foregroundAt(*document, 2), QColor(255, 255, 255));
    QCOMPARE(backgroundAt(*document, 1), kOt);

    highlighter->markFound(QStringLiteral("Бог"), Qt::CaseSensitive);
    QCOMPARE(backgroundAt(*document, 2), kOt);
    QCOMPARE(backgroundAt(*document, 10), QColor(0, 0, 0));
    // The second markFound drops the first find mark. Five rules are the three base rules, the
    // verse mark and one find mark, which stays last so that it wins.
    QCOMPARE(highlighter->ruleList().size(), 5);
    QVERIFY(highlighter->ruleList().last().isFindMark);
}

void TestHighlighter::emptyMatches_andInvalidPatterns_end_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("start") << QStringLiteral("^");
    QTest::newRow("end") << QStringLiteral("$");
    QTest::newRow("optional") << QStringLiteral("x*");
    QTest::newRow("lookahead") << QStringLiteral("(?=е)");
    QTest::newRow("trailing backslash") << QStringLiteral("рече\\");
}

void TestHighlighter::emptyMatches_andInvalidPatterns_end()
{
    QFETCH(QString, pattern);
    // An empty match before a surrogate pair moves on over the whole pair.
    document->setPlainText(QStringLiteral("и рече \U0001D11Eа\nвтори ред"));
    highlighter->markFound(pattern, Qt::CaseSensitive);
    highlighter->addSearchPatterns({pattern}, Qt::CaseSensitive);
    // None of these patterns may colour the first six characters; the invalid trailing-backslash
    // pattern adds nothing, and the test ending at all shows that the loop over empty matches
    // moves forward.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(backgroundAt(*document, i), QColor());
}

void TestHighlighter::disabled_leavesInsertedContentPlain()
{
    highlighter->setEnabled(false);
    document->setPlainText(QStringLiteral("Няма избран превод 1"));
    // Turning the highlighter back on does not rehighlight by itself: the digit at 19 stays plain
    // until a rule change such as markFound recolours the document.
    highlighter->setEnabled(true);
    QCOMPARE(foregroundAt(*document, 19), QColor());

    highlighter->markFound(QStringLiteral("превод"), Qt::CaseSensitive);
    QCOMPARE(foregroundAt(*document, 19), kOt);
}

void TestHighlighter::translationNames_stayPlain_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QColor>("colour");

    // A chapter table as the renderer draws it: names, chapter headings, verses.
    QTest::newRow("digits of a name") << 0 << "1909" << QColor();
    QTest::newRow("brackets of a name") << 0 << "(1769)" << QColor();
    QTest::newRow("chapter heading") << 1 << "9" << kOt;
    QTest::newRow("verse number") << 2 << "1." << kOt;
}

void TestHighlighter::translationNames_stayPlain()
{
    QFETCH(int, row);
    QFETCH(QString, piece);
    QFETCH(QColor, colour);
    // Row 0 holds the translation names, row 1 the chapter headings and row 2 the verse cells;
    // digits in a name must stay plain while the other rows take kOt.
    document->setHtml(QStringLiteral("<table><tbody><tr><td><b>RV1909</b></td><td><b>KJV (1769)</b></td></tr>"
                                     "<tr><td><b>Псалми 9</b></td><td><b>Псалми 9</b></td></tr>"
                                     "<tr><td>&nbsp; 1. Текст</td><td>&nbsp; 1. Text</td></tr></tbody></table>"));
    QTextBlock block = document->begin();
    for (; block.isValid(); block = block.next()) {
        // The block must hold the piece and sit in the wanted table row, since the same text
        // occurs in several cells.
        if (block.text().contains(piece) && QTextCursor(block).currentTable() &&
            QTextCursor(block).currentTable()->cellAt(block.position()).row() == row)
            break;
    }
    QVERIFY(block.isValid());
    const int at = int(block.text().indexOf(piece));
    for (int i = at; i < at + piece.size(); ++i) {
        QColor found;
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (i >= range.start && i < range.start + range.length &&
                range.format.hasProperty(QTextFormat::ForegroundBrush))
                found = range.format.foreground().color();
        }
        // Only digits are checked, so the "(1769)" row tests the four digits between the brackets.
        if (block.text().at(i).isDigit())
            QCOMPARE(found, colour);
    }
}

// Needs QApplication, since init builds a MainWindow.
LUMARIS_TEST_MAIN(QApplication, TestHighlighter)
#include "tst_highlighter.moc"
