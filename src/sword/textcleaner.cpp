#include "textcleaner.h"

#include <QByteArrayView>
#include <QList>
#include <QRegularExpression>

namespace {

using Tag = QByteArrayView;

bool isTag(Tag tag, const char *name)
{
    const QByteArrayView open(name);
    if (tag.size() <= open.size() + 1 || tag.at(0) != '<' || tag.sliced(1, open.size()) != open)
        return false;
    const char next = tag.at(open.size() + 1);
    return next == ' ' || next == '>' || next == '/' || next == '\t' || next == '\n';
}

// Where the book ends or an appendix begins: nothing after it is verse text.
bool endsVerseText(Tag tag)
{
    if (!isTag(tag, "div"))
        return false;
    if (tag.contains("type=\"book\"") && tag.contains("eID="))
        return true;
    return tag.contains("type=\"glossary\"") || tag.contains("type=\"appendix\"");
}

// A quotation or a supplied word ends in the middle of a phrase: a word that
// follows without a space is still a separate word.
bool endsPhrase(Tag tag)
{
    return tag == "</q>" || tag == "</transChange>";
}

// Some modules drop the space before a supplied word, and in Spanish a supplied
// pronoun may also be an enclitic ("díjo" + "le" = "díjole"). A lone pronoun
// right after a word that is not a particle is taken as enclitic and kept joined.
bool isEnclitic(const QByteArray &out, const QByteArray &raw, qsizetype contentStart)
{
    static const QList<QByteArray> pronouns = {"lo", "la", "los", "las", "le", "les", "me", "te", "se", "nos", "os"};
    static const QList<QByteArray> particles = {"y", "e", "o", "u", "ó", "que", "no", "ni", "si", "de", "a", "á", "en"};
    const qsizetype contentEnd = raw.indexOf('<', contentStart);
    if (contentEnd < 0 || !pronouns.contains(raw.mid(contentStart, contentEnd - contentStart)))
        return false;
    qsizetype wordStart = out.size();
    while (wordStart > 0) {
        const auto c = static_cast<unsigned char>(out.at(wordStart - 1));
        if (!(c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            break;
        --wordStart;
    }
    const QByteArray word = out.mid(wordStart).toLower();
    return !word.isEmpty() && !particles.contains(word);
}

// Position just past the first `closing` at or after `from`; the end of `raw` when
// there is none.
qsizetype skipPast(const QByteArray &raw, qsizetype from, QByteArrayView closing)
{
    const qsizetype end = raw.indexOf(closing, from);
    return end < 0 ? raw.size() : end + closing.size();
}

bool isOpening(QChar c)
{
    static const QString openers = QStringLiteral("([{“‘«„‚‹¿¡");
    return openers.contains(c);
}

// Scripts written without spaces between words: a soft break never becomes a space there.
bool writesWithoutSpaces(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0E00 && u <= 0x109F) || (u >= 0x1780 && u <= 0x17FF) || (u >= 0x2E80 && u <= 0x9FFF) ||
           (u >= 0xD840 && u <= 0xD87F) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

} // namespace

QByteArray TextCleaner::prepareMarkup(const QByteArray &raw)
{
    QByteArray out;
    out.reserve(raw.size() + 16);
    bool afterWord = false; // a </w> with no text after it yet
    qsizetype pos = 0;
    while (pos < raw.size()) {
        qsizetype open = raw.indexOf('<', pos);
        if (open < 0)
            open = raw.size();
        if (open > pos) {
            out.append(raw.constData() + pos, open - pos);
            afterWord = false;
        }
        const qsizetype close = raw.indexOf('>', open);
        if (close < 0) {
            out.append(raw.constData() + open, raw.size() - open);
            break;
        }
        const Tag tag(raw.constData() + open, close - open + 1);
        pos = close + 1;
        if (endsVerseText(tag))
            break;
        // Word wrappers only carry Strong's numbers and morphology, which are off;
        // libsword would still print some malformed ones ("<H2416>", "(x)").
        if (isTag(tag, "w"))
            continue;
        if (tag == "</w>") {
            afterWord = true;
            continue;
        }
        if (isTag(tag, "note")) {
            out.append(SoftBreak);
            if (!tag.endsWith("/>"))
                pos = skipPast(raw, pos, "</note>");
            continue;
        }
        // Headings the editors added go; canonical ones (psalm titles) are text.
        if (isTag(tag, "title") && !tag.contains("canonical=\"true\"")) {
            if (!tag.endsWith("/>"))
                pos = skipPast(raw, pos, "</title>");
            out.append(SoftBreak);
            continue;
        }
        if (tag == "<RF>") {
            out.append(SoftBreak);
            pos = skipPast(raw, pos, "<Rf>");
            continue;
        }
        if (afterWord && isTag(tag, "transChange") && !isEnclitic(out, raw, pos))
            out.append(SoftBreak);
        afterWord = false;
        out.append(tag);
        if (endsPhrase(tag) && pos < raw.size() && !QChar::isSpace(static_cast<uchar>(raw.at(pos))))
            out.append(SoftBreak);
    }
    return out;
}

QString TextCleaner::finish(const QString &rendered)
{
    static const QRegularExpression leftoverTag(QStringLiteral("<[^<>]*>"));
    QString text = rendered;
    text.replace(leftoverTag, QString(QLatin1Char(SoftBreak)));
    text.replace(QLatin1Char('<'), QChar(0x2039)).replace(QLatin1Char('>'), QChar(0x203A));

    QString out;
    out.reserve(text.size());
    bool pendingSpace = false;
    bool pendingSoft = false;
    for (const QChar c : std::as_const(text)) {
        if (c == QLatin1Char(SoftBreak)) {
            pendingSoft = true;
            continue;
        }
        if (c.isSpace() || c.category() == QChar::Other_Control) {
            pendingSpace = true;
            continue;
        }
        if (c == QChar(0x00B6) || c == QChar(0x204B)) { // paragraph marks ¶ and ⁋
            pendingSoft = true;
            continue;
        }
        if (!out.isEmpty()) {
            if (pendingSpace)
                out += QLatin1Char(' ');
            else if (pendingSoft && (c.isLetterOrNumber() || isOpening(c)) && !isOpening(out.back()) &&
                     !writesWithoutSpaces(c) && !writesWithoutSpaces(out.back()))
                out += QLatin1Char(' ');
        }
        pendingSpace = false;
        pendingSoft = false;
        out += c;
    }
    return out;
}

QString TextCleaner::aboutToHtml(const QString &about)
{
    static const QRegularExpression paragraph(QStringLiteral("\\\\par\\b ?"));
    static const QRegularExpression unicodeEscape(QStringLiteral("\\\\u(-?\\d+)\\??|\\\\'([0-9a-fA-F]{2})"));
    static const QRegularExpression controlWord(QStringLiteral("\\\\[a-z]+-?\\d* ?"));
    static const QRegularExpression breaks(QStringLiteral("(\\s*<br>\\s*)+"));

    QString text = about.toHtmlEscaped();
    text.replace(paragraph, QStringLiteral("<br>"));
    QString decoded;
    qsizetype last = 0;
    for (auto it = unicodeEscape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        decoded += QStringView(text).mid(last, match.capturedStart() - last);
        // \uN (signed 16-bit, N < 0 counts from 65536) or \'hh (a Latin-1 byte)
        int code =
            match.capturedLength(1) > 0 ? match.capturedView(1).toInt() : match.capturedView(2).toInt(nullptr, 16);
        if (code < 0)
            code += 65536;
        decoded += QChar(static_cast<char16_t>(code));
        last = match.capturedEnd();
    }
    decoded += QStringView(text).mid(last);
    decoded.replace(controlWord, QString());
    decoded.replace(breaks, QStringLiteral("<br>"));
    if (decoded.startsWith(QLatin1String("<br>")))
        decoded.remove(0, 4);
    if (decoded.endsWith(QLatin1String("<br>")))
        decoded.chop(4);
    return decoded.simplified();
}
