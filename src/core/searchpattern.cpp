#include "searchpattern.h"

#include "core/wordclass.h"

#include <algorithm>

namespace {

const QLatin1String kNonWord("\\W");
const QLatin1String kWord("\\w");

bool isWordLetter(QChar c)
{
    return WordClass::contains(c);
}

// The pattern as the expression engine gets it: under the match limit, with the
// word class spelled out.
QString compiledForm(const QString &pattern)
{
    return WordClass::limited(pattern);
}

// The longest literal run of an expression made only of "\W", "\w", "\w*" and word
// letters: the shape of every word-root, exact-word and wildcard pattern. Such an
// expression has no alternatives and nothing optional except "\w*", so every match
// holds each of its literal runs. Sets `simple` to whether the expression has that shape.
QString requiredLiteral(const QString &pattern, bool &simple)
{
    simple = false;
    QString longest;
    qsizetype runStart = -1;
    auto closeRun = [&](qsizetype end) {
        if (runStart >= 0 && end - runStart > longest.size())
            longest = pattern.mid(runStart, end - runStart);
        runStart = -1;
    };
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QStringView rest = QStringView(pattern).mid(i);
        if (rest.startsWith(kNonWord)) {
            closeRun(i);
            i += 2;
        } else if (rest.startsWith(kWord)) {
            closeRun(i);
            i += rest.size() > 2 && rest.at(2) == QLatin1Char('*') ? 3 : 2;
        } else if (isWordLetter(rest.at(0))) {
            if (runStart < 0)
                runStart = i;
            ++i;
        } else {
            return QString();
        }
    }
    closeRun(i);
    simple = true;
    return longest;
}

} // namespace

SearchPattern::SearchPattern(const QString &pattern, bool literalOnly, Qt::CaseSensitivity cs)
    : plain(literalOnly)
{
    if (plain) {
        literal = pattern;
    } else {
        QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
        if (cs == Qt::CaseInsensitive)
            options |= QRegularExpression::CaseInsensitiveOption;
        expression.setPatternOptions(options);
        expression.setPattern(compiledForm(pattern));
        valid = expression.isValid();
        if (!valid)
            return;

        bool simple = false;
        literal = requiredLiteral(pattern, simple);
        if (cs == Qt::CaseInsensitive && !std::all_of(literal.cbegin(), literal.cend(), &SearchPattern::foldsAlike))
            literal.clear();
        if (simple && pattern.startsWith(kNonWord)) {
            QRegularExpression rewritten(compiledForm(QStringLiteral("(?<=\\W)") + pattern.mid(2)), options);
            if (rewritten.isValid()) {
                expression = rewritten;
                lookBehind = true;
            }
        }
        expression.optimize();
    }

    const bool hasSurrogates = std::any_of(literal.cbegin(), literal.cend(), [](QChar c) { return c.isSurrogate(); });
    if (cs == Qt::CaseSensitive) {
        exactMatcher = ExactMatcher<char16_t>(literal.toStdU16String());
    } else if (!hasSurrogates) {
        foldedMatcher = FoldedMatcher(literal);
        literalSearch = LiteralSearch::Folded;
    } else {
        caselessMatcher = QStringMatcher(literal, Qt::CaseInsensitive);
        literalSearch = LiteralSearch::Caseless;
    }
    // Valid UTF-8 text holds a string exactly when its bytes hold the string's UTF-8
    // form; a string with surrogates or replacement characters might come from
    // invalid bytes, so it is not looked for that way.
    const bool encodable = !hasSurrogates && !literal.contains(QChar::ReplacementCharacter);
    if (cs == Qt::CaseSensitive && !literal.isEmpty() && encodable) {
        byteMatcher = ExactMatcher<char>(literal.toStdString());
        byteFilter = true;
    }
}

bool SearchPattern::mayOccurIn(QByteArrayView utf8) const
{
    return !byteFilter || byteMatcher.indexIn(utf8.data(), utf8.size()) >= 0;
}

qsizetype SearchPattern::literalIndexIn(QStringView line, qsizetype from) const
{
    switch (literalSearch) {
    case LiteralSearch::Folded:
        return foldedMatcher.indexIn(line, from);
    case LiteralSearch::Caseless:
        return caselessMatcher.indexIn(line, from);
    case LiteralSearch::Exact:
        break;
    }
    return exactMatcher.indexIn(line.utf16(), line.size(), from);
}

qsizetype SearchPattern::expressionIndexIn(QStringView line, qsizetype from) const
{
    if (!valid || from > line.size())
        return -1;
    if (!literal.isEmpty() && literalIndexIn(line, from) < 0)
        return -1;
    const QRegularExpressionMatch match = expression.match(line, from);
    // A match that ends in an error (the match limit) is not valid.
    if (!match.isValid())
        exhausted = true;
    return match.hasMatch() ? match.capturedStart() : -1;
}

bool SearchPattern::foldsAlike(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x250 || (u >= 0x300 && u < 0x530) || (u >= 0x1E00 && u < 0x1F00);
}

qsizetype SearchPattern::nextCharacter(QStringView line, qsizetype i)
{
    const bool pair = i + 1 < line.size() && line.at(i).isHighSurrogate() && line.at(i + 1).isLowSurrogate();
    return i + (pair ? 2 : 1);
}

qsizetype SearchPattern::indexIn(QStringView line, qsizetype from) const
{
    if (plain)
        return literalIndexIn(line, from);
    if (!lookBehind)
        return expressionIndexIn(line, from);
    // The "\W" is looked behind: a match from `from` on is found one character later
    // and starts one character earlier.
    if (from >= line.size())
        return -1;
    const qsizetype start = expressionIndexIn(line, nextCharacter(line, from));
    if (start < 0)
        return -1;
    const bool pair = start >= 2 && line.at(start - 1).isLowSurrogate() && line.at(start - 2).isHighSurrogate();
    return start - (pair ? 2 : 1);
}

qint32 SearchPattern::count(QStringView line, qsizetype first) const
{
    qint32 occurrences = 0;
    qsizetype position = first >= 0 ? first : indexIn(line, 0);
    while (position >= 0) {
        ++occurrences;
        if (position >= line.size())
            break;
        position = indexIn(line, nextCharacter(line, position));
    }
    return occurrences;
}
