/*
 * Checks the search matchers against slower plain definitions. The table-driven test runs each
 * pattern in both case modes over fixed sample lines and compares SearchPattern's first hit, its
 * counts and its UTF-8 prefilter with a reference scan built on QString::indexOf or
 * QRegularExpression. Two randomized tests use fixed seeds, so any failure repeats on every run:
 * FoldedMatcher is compared with QStringMatcher, and ExactMatcher with indexOf. A final check
 * walks the first two planes to confirm that the expression engine's caseless matching groups
 * characters the same way FoldedMatcher::fold does, for every letter where
 * SearchPattern::foldsAlike holds.
 */
#include "common/testmain.h"
#include "core/exactmatcher.h"
#include "core/foldedmatcher.h"
#include "core/searchpattern.h"

#include <QCoreApplication>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringMatcher>

// The matchers take shortcuts for speed; these tests hold them to the plain
// definitions: QString::indexOf for text, QRegularExpression::match from each
// offset for expressions, one character (a surrogate pair is one) on after each
// occurrence. In the expressions "\w" is the search's word class, letters, marks and
// digits of any script and "_", written out here rather than taken from the engine,
// whose own "\w" leaves the marks out.
namespace {

// Rewrites the pattern text before it is compiled, so "\\Wбог" becomes
// "[^\\p{L}\\p{M}\\p{N}_]бог". The replacement is case-sensitive, so \w and \W stay distinct, and
// the \w replacement contains no "\\W" that the second pass could pick up again.
QString withWordClass(QString pattern)
{
    pattern.replace(QStringLiteral("\\w"), QStringLiteral("[\\p{L}\\p{M}\\p{N}_]"));
    pattern.replace(QStringLiteral("\\W"), QStringLiteral("[^\\p{L}\\p{M}\\p{N}_]"));
    return pattern;
}

// found records whether any occurrence exists from offset 0. count is the number of occurrence
// starts, with overlapping ones included.
struct Reference {
    bool found = false;
    qint32 count = 0;
};

// Search resumes one character after each start rather than after the match, so overlaps count:
// plain "аа" in "ааа" counts 2. An invalid expression gives found false and count 0.
Reference reference(const QString &line, const QString &pattern, bool plain, Qt::CaseSensitivity cs)
{
    Reference result;
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (cs == Qt::CaseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    // In plain mode the expression is built from an empty string and never used.
    const QRegularExpression expression(plain ? QString() : withWordClass(pattern), options);
    if (!plain && !expression.isValid())
        return result;
    auto indexIn = [&](qsizetype from) -> qsizetype {
        if (plain)
            return line.indexOf(pattern, from, cs);
        const QRegularExpressionMatch match = expression.match(line, from);
        return match.hasMatch() ? match.capturedStart() : -1;
    };
    qsizetype position = indexIn(0);
    result.found = position >= 0;
    while (position >= 0) {
        ++result.count;
        // A match that starts at the end of the line, possible only for an expression that can
        // match empty there, ends the scan so no search begins past the end.
        if (position >= line.size())
            break;
        // One character on; a surrogate pair is one character.
        const bool pair =
            line.at(position).isHighSurrogate() && position + 1 < line.size() && line.at(position + 1).isLowSurrogate();
        position = indexIn(position + (pair ? 2 : 1));
    }
    return result;
}

// Each character is drawn uniformly from the alphabet, which must not be empty. A length of 0
// yields an empty string.
QString randomText(QRandomGenerator &random, const QString &alphabet, int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += alphabet.at(random.bounded(int(alphabet.size())));
    return text;
}

} // namespace

class TestSearchPattern : public QObject
{
    Q_OBJECT

private slots:
    void matchesTheDefinitions_data();
    void matchesTheDefinitions();
    void foldedMatcher_agreesWithQStringMatcher();
    void exactMatcher_agreesWithIndexOf();
    void caselessLiterals_foldLikeTheExpressionEngine();
};

// Rows are prefixed "plain " or "expression " so a pattern used in both modes still gets distinct
// row names.
void TestSearchPattern::matchesTheDefinitions_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("plain");

    const QStringList plainPatterns = {QStringLiteral("бог"),
                                       QStringLiteral("Бог"),
                                       QStringLiteral("аа"),
                                       QStringLiteral("."),
                                       QStringLiteral("Исус-Христос"),
                                       QStringLiteral("k"),
                                       QStringLiteral("s"),
                                       QStringLiteral("i"),
                                       QStringLiteral("σ"),
                                       QStringLiteral("ß"),
                                       QStringLiteral("𐐨"),
                                       QStringLiteral("a b"),
                                       QStringLiteral("\u0432")};
    for (const QString &pattern : plainPatterns)
        QTest::newRow(qPrintable(QStringLiteral("plain ") + pattern)) << pattern << true;

    const QStringList expressions = {
        QStringLiteral("\\Wбог"),       QStringLiteral("\\Wбог\\W"),     QStringLiteral("\\Wбл\\wг\\w*\\W"),
        QStringLiteral("\\W\\w*\\W"),   QStringLiteral("\\W\\w\\W"),     QStringLiteral("\\W"),
        QStringLiteral("\\Wаа"),        QStringLiteral("\\Wк\\w*"),      QStringLiteral("\\Wi\\W"),
        QStringLiteral("\\Wı\\W"),      QStringLiteral("\\WİSA"),        QStringLiteral("\\Wsoul\\W"),
        QStringLiteral("\\W+бог"),      QStringLiteral("\\Wбог|Господ"), QStringLiteral("бог\\b"),
        QStringLiteral("\\W(\\W"),      QStringLiteral("^\\d+\\."),      QStringLiteral("\\Wσ\\w*"),
        QStringLiteral("\\W\\w*ог\\W"), QStringLiteral("\\W𐐀\\W"),
    };
    for (const QString &pattern : expressions)
        QTest::newRow(qPrintable(QStringLiteral("expression ") + pattern)) << pattern << false;
}

// Every pattern is compiled once per case mode and run over all lines, including non-ASCII case
// partners, surrogate pairs, a CRLF ending and the empty line.
void TestSearchPattern::matchesTheDefinitions()
{
    QFETCH(QString, pattern);
    QFETCH(bool, plain);

    const QStringList lines = {
        QStringLiteral("1. В началото Бог сътвори небето и земята.\n"),
        QStringLiteral("4. Единият бог е БОГ, бог бог.\n"),
        QStringLiteral("3. Той е небог и лъжец.\r\n"),
        QStringLiteral("Бог е тук\n"),
        QStringLiteral("7. ааа аааа\n"),
        QStringLiteral("11. благ и блог, благодат.\n"),
        QStringLiteral("6. Исус-Христос е Господ.\n"),
        QStringLiteral("8. The \u212Aelvin sign, the long \u017F and \u0130stanbul, \u0131 I i.\n"),
        QStringLiteral(
            "9. \u03A3\u03BF\u03C6\u03AF\u03B1\u03C2 \u03C3\u03BF\u03C6\u03CC\u03C2 Stra\u00DFe STRA\u1E9EE\n"),
        QStringLiteral("10. \U00010400\U00010428 \U00010400 \U00010428\n"),
        QStringLiteral("12. \u1C80 \u0412\u0432 \uFEFF\u043A\u043E\u0301\u0440\u0435\u043D\n"),
        QStringLiteral("a b  SOUL soul Soul\n"),
        QStringLiteral(""),
    };
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        const SearchPattern compiled(pattern, plain, cs);
        for (const QString &line : lines) {
            const Reference expected = reference(line, pattern, plain, cs);
            const qsizetype first = compiled.indexIn(line, 0);
            // The message names the trimmed line and the case mode as 0 or 1.
            const QByteArray context = QStringLiteral("line «%1», case %2").arg(line.trimmed()).arg(int(cs)).toUtf8();
            QVERIFY2((first >= 0) == expected.found, context.constData());
            QVERIFY2(compiled.count(line) == expected.count, context.constData());
            // Counting from the first hit must give the same total as counting from 0. The check
            // is skipped when nothing was found.
            QVERIFY2(compiled.count(line, first) == expected.count || first < 0, context.constData());
            // The raw bytes never rule out a line that holds an occurrence.
            if (expected.found)
                QVERIFY2(compiled.mayOccurIn(line.toUtf8()), context.constData());
        }
    }
}

// Patterns are 1 to 4 characters and texts 0 to 59, all from one alphabet. The start offset steps
// by 7 up to and including text.size(), so the end of the text is tried whenever its length is a
// multiple of 7.
void TestSearchPattern::foldedMatcher_agreesWithQStringMatcher()
{
    // Letters with unusual case partners: Kelvin sign, long s, final sigma, the
    // Turkish i's, sharp s, rounded Cyrillic ve.
    const QString alphabet = QStringLiteral("aAkK\u212AsS\u017F\u03C3\u03C2\u03A3\u0130\u0131iI\u00DF\u1E9E\u1C80"
                                            "\u0432\u0412\u0431\u0411 .");
    QRandomGenerator random(20240601);
    for (int round = 0; round < 3000; ++round) {
        const QString pattern = randomText(random, alphabet, 1 + random.bounded(4));
        const QString text = randomText(random, alphabet, random.bounded(60));
        const FoldedMatcher folded(pattern);
        const QStringMatcher caseless(pattern, Qt::CaseInsensitive);
        for (qsizetype from = 0; from <= text.size(); from += 7)
            QCOMPARE(folded.indexIn(text, from), caseless.indexIn(text, from));
    }
}

// The char16_t instance searches UTF-16 units from several offsets and is compared with
// case-sensitive QString::indexOf. The char instance searches UTF-8 bytes from 0 only, and the
// Cyrillic letters and the Kelvin sign give it multibyte sequences.
void TestSearchPattern::exactMatcher_agreesWithIndexOf()
{
    const QString alphabet = QStringLiteral("абвгaab .\u212A");
    QRandomGenerator random(7);
    for (int round = 0; round < 3000; ++round) {
        const QString pattern = randomText(random, alphabet, 1 + random.bounded(5));
        const QString text = randomText(random, alphabet, random.bounded(80));
        const ExactMatcher<char16_t> units(pattern.toStdU16String());
        const QByteArray patternBytes = pattern.toUtf8();
        const QByteArray textBytes = text.toUtf8();
        const ExactMatcher<char> bytes(patternBytes.toStdString());
        for (qsizetype from = 0; from <= text.size(); from += 5)
            QCOMPARE(units.indexIn(QStringView(text).utf16(), text.size(), from), text.indexOf(pattern, from));
        QCOMPARE(bytes.indexIn(textBytes.constData(), textBytes.size()), textBytes.indexOf(patternBytes));
    }
}

// A caseless literal run of an expression is looked for with case folding before
// the expression runs. That is sound only where the expression engine's caseless
// matching pairs exactly the characters that fold alike: checked here for every
// letter the shortcut is used for, against every character of the first two planes.
void TestSearchPattern::caselessLiterals_foldLikeTheExpressionEngine()
{
    // The subject holds every code point from U+0001 to U+1FFFF once, in order, with surrogates
    // skipped. codePoints lists the same values in parallel.
    QString subject;
    QList<char32_t> codePoints;
    for (char32_t u = 1; u < 0x20000; ++u) {
        if (QChar::isSurrogate(u))
            continue;
        codePoints.append(u);
        subject += QString::fromUcs4(&u, 1);
    }
    // Maps a UTF-16 offset in the subject to an index in codePoints. A supplementary character at
    // offset k fills only slot k, so slot k+1 stays -1.
    QList<qsizetype> indexOfOffset(subject.size() + 1, -1);
    for (qsizetype i = 0, offset = 0; i < codePoints.size(); ++i) {
        indexOfOffset[offset] = i;
        offset += codePoints[i] >= 0x10000 ? 2 : 1;
    }

    // These are the BMP letters, numbers and '_' for which foldsAlike holds, meaning the shortcut
    // is used for them. The size check keeps the loop below from passing on a near-empty set.
    QList<char16_t> letters;
    for (char32_t u = 0; u < 0x10000; ++u) {
        const QChar c(u);
        if ((c.isLetterOrNumber() || c == u'_') && SearchPattern::foldsAlike(c))
            letters.append(char16_t(u));
    }
    QVERIFY(letters.size() > 900);

    // Groups BMP code points by their folded value. Supplementary code points belong to no class,
    // so an expression match on one of them makes the comparison fail.
    QHash<char16_t, QSet<char32_t>> foldClasses;
    for (char32_t u : codePoints) {
        if (u < 0x10000)
            foldClasses[FoldedMatcher::fold(char16_t(u))].insert(u);
    }

    // Each letter becomes an escaped one-character caseless expression. Every code point it
    // matches across the subject must equal, as a set, the letter's fold class. A mismatch reports
    // the letter as U+ followed by four hex digits.
    for (char16_t letter : letters) {
        const QRegularExpression expression(QRegularExpression::escape(QString(QChar(letter))),
                                            QRegularExpression::UseUnicodePropertiesOption |
                                                QRegularExpression::CaseInsensitiveOption);
        QSet<char32_t> byExpression;
        auto it = expression.globalMatch(subject);
        while (it.hasNext())
            byExpression.insert(codePoints[indexOfOffset[it.next().capturedStart()]]);
        QVERIFY2(byExpression == foldClasses.value(FoldedMatcher::fold(letter)),
                 qPrintable(QStringLiteral("U+%1").arg(uint(letter), 4, 16, QLatin1Char('0'))));
    }
}

// The moc output included after this line is needed because the Q_OBJECT test class is declared in
// this .cpp file.
LUMARIS_TEST_MAIN(QCoreApplication, TestSearchPattern)
#include "tst_searchpattern.moc"
