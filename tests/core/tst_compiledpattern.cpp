/*
 * Checks CompiledPattern against a QRegularExpression built from the same pattern with Unicode
 * properties and, when asked, case folding. Each data row gives a pattern, a case flag, a text, a
 * start offset and the expected matches as space-separated "start+length" items. The test compares
 * our walk with a reference walk over QRegularExpression and with the fixed list, then repeats the
 * walk on a copy. Rows cover Cyrillic, offsets inside the text, lookbehind, empty matches,
 * surrogate pairs, a pattern that fails to compile, broken UTF-16 and a runaway search.
 */
#include "common/testmain.h"
#include "core/compiledpattern.h"
#include "core/wordclass.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Every match of `pattern` in `text` from `from` on, as "start+length" items, as
// the highlighter walks them.
QString ourMatches(const CompiledPattern &pattern, const QString &text, qsizetype from)
{
    // Validity is judged here and passed on, so the lone high surrogate of the "broken UTF-16" row
    // goes in as Unchecked.
    const CompiledPattern::Text checked =
        text.isValidUtf16() ? CompiledPattern::Text::Checked : CompiledPattern::Text::Unchecked;
    QStringList found;
    pattern.forEachMatch(text, from, checked, [&found](qsizetype start, qsizetype length) {
        found.append(QStringLiteral("%1+%2").arg(start).arg(length));
    });
    return found.join(u' ');
}

QString qtMatches(const QRegularExpression &pattern, const QString &text, qsizetype from)
{
    QStringList found;
    // Using <= lets a zero-length match at the very end be found: "$" on "ab" from 2 gives "2+0".
    while (from <= text.size()) {
        const QRegularExpressionMatch match = pattern.match(text, from);
        if (!match.hasMatch())
            break;
        found.append(QStringLiteral("%1+%2").arg(match.capturedStart()).arg(match.capturedLength()));
        // An empty match steps one unit so the loop moves on: "x*" on "ab" gives 0+0, 1+0, 2+0.
        from = match.capturedStart() + (match.capturedLength() > 0 ? match.capturedLength() : 1);
        // A step that lands on the low half of a pair skips it: "[0-9]*" on a pair then "a1" finds
        // 0+0, jumps from 1 to 2, then finds 2+0, 3+1 and 4+0.
        if (match.capturedLength() == 0 && from < text.size() && text.at(from).isLowSurrogate())
            ++from;
    }
    return found.join(u' ');
}

} // namespace

// The highlighter's patterns find what QRegularExpression with the same options
// finds, match for match.
class TestCompiledPattern : public QObject
{
    Q_OBJECT

private slots:
    void matchesAsQRegularExpression_data();
    void matchesAsQRegularExpression();
};

void TestCompiledPattern::matchesAsQRegularExpression_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("expected");

    // In this cell the digits sit at 2, 3, 39, 41 and 50, "(Пс. 1:1)" runs from 34 for 9 units,
    // and "Бла" starts at 6.
    const QString cell = QStringLiteral("\u00a0 17. Блажени непорочните в пътя, (Пс. 1:1) {бел. 2}");
    QTest::newRow("digits") << QStringLiteral("[0-9]") << false << cell << 0
                            << QStringLiteral("2+1 3+1 39+1 41+1 50+1");
    QTest::newRow("parentheses") << QStringLiteral("\\([А-Яа-яA-Za-z0-9 \"_.,:;!?*/<>'=\\+\\-]+\\)") << false << cell
                                 << 0 << QStringLiteral("34+9");
    QTest::newRow("from inside the text")
        << QStringLiteral("[0-9]") << false << cell << 40 << QStringLiteral("41+1 50+1");
    QTest::newRow("Cyrillic, any case") << QStringLiteral("бла") << true << cell << 0 << QStringLiteral("6+3");
    QTest::newRow("Cyrillic, case kept") << QStringLiteral("бла") << false << cell << 0 << QString();
    // Only " Бо." at 7 is expected; the first Бо, followed by a combining acute accent, yields
    // nothing.
    QTest::newRow("search word class and limit") << WordClass::limited(QStringLiteral("\\WБо\\W")) << false
                                                 << QStringLiteral(" Бо\u0301г и Бо.") << 0 << QStringLiteral("7+4");
    // The no-break space at 7 counts as a character other than a space, so the match is it, a
    // space and "5."; in "15." no space comes before the 5.
    QTest::newRow("verse mark") << QStringLiteral("[^ ] 5\\.") << false << QStringLiteral("\u00a0 15. и\u00a0 5. а")
                                << 0 << QStringLiteral("7+4");
    // The lookbehind sees the "а" before the offset, so the search from 1 still finds "б".
    QTest::newRow("lookbehind before the offset")
        << QStringLiteral("(?<=а)б") << false << QStringLiteral("аб") << 1 << QStringLiteral("1+1");
    QTest::newRow("empty matches") << QStringLiteral("x*") << false << QStringLiteral("ab") << 0
                                   << QStringLiteral("0+0 1+0 2+0");
    QTest::newRow("end of the text") << QStringLiteral("$") << false << QStringLiteral("ab") << 2
                                     << QStringLiteral("2+0");
    QTest::newRow("pattern that does not compile") << QStringLiteral("(а") << false << cell << 0 << QString();
    // "б" occurs in the text, yet no match at all is expected.
    QTest::newRow("broken UTF-16") << QStringLiteral("б") << false << QStringLiteral("а\xd800б") << 0 << QString();
    // Forty a's with no b give the nested repeats a vast number of ways to fail; the row expects
    // no matches.
    QTest::newRow("match limit reached") << WordClass::limited(QStringLiteral("(a+)+b")) << false << QString(40, u'a')
                                         << 0 << QString();
    // The pair is one character for ".", so it matches as 0+2.
    QTest::newRow("surrogate pair") << QStringLiteral(".") << false << QStringLiteral("\U0001D11Eа") << 0
                                    << QStringLiteral("0+2 2+1");
    QTest::newRow("empty match before a surrogate pair")
        << QStringLiteral("[0-9]*") << false << QStringLiteral("\U0001D11Ea1") << 0
        << QStringLiteral("0+0 2+0 3+1 4+0");
}

void TestCompiledPattern::matchesAsQRegularExpression()
{
    QFETCH(QString, pattern);
    QFETCH(bool, caseInsensitive);
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(QString, expected);

    const CompiledPattern ours(pattern,
                               caseInsensitive ? CompiledPattern::Case::Insensitive : CompiledPattern::Case::Sensitive);
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (caseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression qt(pattern, options);
    // Validity must agree; the match lists are compared only when Qt's pattern compiles, while the
    // fixed list is checked either way, so a broken pattern must find nothing.
    QCOMPARE(ours.isValid(), qt.isValid());
    if (qt.isValid())
        QCOMPARE(ourMatches(ours, text, from), qtMatches(qt, text, from));
    QCOMPARE(ourMatches(ours, text, from), expected);
    // A copy shares the compiled pattern and finds the same.
    const CompiledPattern copy = ours;
    QCOMPARE(ourMatches(copy, text, from), expected);
    // pattern() gives back the source text as given.
    QCOMPARE(copy.pattern(), pattern);
}

LUMARIS_TEST_MAIN(QCoreApplication, TestCompiledPattern)
#include "tst_compiledpattern.moc"
