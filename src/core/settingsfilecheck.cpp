#include "settingsfilecheck.h"

#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QtEndian>

namespace SettingsFileCheck {

namespace {

bool isSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

bool isSpecial(char ch)
{
    return ch == '\n' || ch == '\r' || ch == '"' || ch == ';' || ch == '=' || ch == '\\';
}

struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    // Position of the '=' that ends the key in `data`, or -1.
    qsizetype equals = -1;
};

// The next line from `pos`, cut where QSettings cuts it: at a line break or a ';'
// outside quotes; a backslash carries the line over a break; a ';' at the start
// makes the line a comment, which is passed over. False at the end of the data.
bool nextLine(QByteArrayView data, qsizetype &pos, Line &line)
{
    const qsizetype size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    qsizetype start = pos;
    while (start < size && isSpace(data[start]))
        ++start;
    qsizetype i = start;
    while (i < size) {
        const char ch = data[i++];
        if (!isSpecial(ch))
            continue;
        if (ch == '=') {
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < size) {
                const char next = data[i++];
                if (i < size) {
                    const char after = data[i];
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (i == start + 1) { // ';' opening a comment
            while (i < size && data[i] != '\n' && data[i] != '\r')
                ++i;
            while (i < size && isSpace(data[i]))
                ++i;
            start = i;
        } else if (!inQuotes) {
            --i;
            break;
        }
    }
    pos = i;
    line.start = start;
    line.length = i - start;
    return line.length > 0;
}

bool isHexDigit(char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
}

int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    return (ch | 0x20) - 'a' + 10;
}

char simpleEscape(char code)
{
    switch (code) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return code;
    default:
        return 0;
    }
}

void chopTrailingSpaces(QString &text, qsizetype limit)
{
    while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
}

// The strings QSettings makes of a value's text before it turns them into
// values: one string, or the elements of a comma-separated list. Escapes,
// quotes, the UTF-8 decoding and the trimming of spaces work as they do there,
// down to the 16-bit wrap of long hex and octal escapes.
QStringList unescapedValue(QByteArrayView text)
{
    const qsizetype size = text.size();
    QStringList list;
    bool isList = false;
    QString current;
    bool inQuotes = false;
    bool quoted = false;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    qsizetype i = 0;
    // Spaces before this position in `current` came from escapes and stay.
    qsizetype chopLimit = 0;
    const auto skipSpaces = [&] {
        while (i < size && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        chopLimit = current.size();
    };
    // Appends the value of a hex or octal escape whose digits start at i.
    const auto numericEscape = [&](char16_t value, int bits) {
        const auto isDigit = [bits](char ch) { return bits == 4 ? isHexDigit(ch) : ch >= '0' && ch <= '7'; };
        while (i < size && isDigit(text[i])) {
            value = char16_t((value << bits) + (bits == 4 ? hexValue(text[i]) : text[i] - '0'));
            ++i;
        }
        current += QChar(value);
        chopLimit = current.size();
    };

    skipSpaces();
    bool chop = true;
    while (i < size) {
        const char ch = text[i];
        if (ch == '\\') {
            ++i;
            if (i >= size) {
                chop = false;
                break;
            }
            const char code = text[i++];
            if (const char plain = simpleEscape(code)) {
                current += QLatin1Char(plain);
            } else if (code == 'x') {
                if (i >= size) {
                    chop = false;
                    break;
                }
                if (isHexDigit(text[i])) {
                    numericEscape(0, 4);
                    if (i >= size) {
                        chop = false;
                        break;
                    }
                    continue;
                }
            } else if (code >= '0' && code <= '7') {
                numericEscape(char16_t(code - '0'), 3);
                if (i >= size) {
                    chop = false;
                    break;
                }
                continue;
            } else if ((code == '\n' || code == '\r') && i < size) {
                const char next = text[i];
                if ((next == '\n' || next == '\r') && next != code)
                    ++i;
            }
            // Any other escaped character is dropped.
            chopLimit = current.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
        } else if (ch == ',' && !inQuotes) {
            if (!quoted)
                chopTrailingSpaces(current, chopLimit);
            isList = true;
            list.append(current);
            current.clear();
            quoted = false;
            ++i;
            skipSpaces();
        } else {
            qsizetype end = i + 1;
            while (end < size && text[end] != '\\' && text[end] != '"' && text[end] != ',')
                ++end;
            current += fromUtf8(text.sliced(i, end - i));
            i = end;
        }
    }
    if (chop && !quoted)
        chopTrailingSpaces(current, chopLimit);
    if (!isList)
        list.clear();
    list.append(current);
    return list;
}

// Walks a value serialized as QSettings writes it (QDataStream, Qt 4.0 format),
// without building it.
class StreamCheck
{
public:
    explicit StreamCheck(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    bool variant(int depth)
    {
        // The type numbers of that format.
        enum Type : quint32 {
            Invalid = 0,
            Bool = 1,
            Int = 2,
            UInt = 3,
            LongLong = 4,
            ULongLong = 5,
            Double = 6,
            Char = 7,
            Map = 8,
            List = 9,
            String = 10,
            StringList = 11,
            ByteArray = 12,
            BitArray = 13,
        };
        quint32 type = 0;
        if (depth > MaxNesting || !number(type))
            return false;
        quint32 count = 0;
        switch (type) {
        case Invalid: // followed by an empty string in this format
        case String:
            return string();
        case Bool:
            return skip(1);
        case Char:
            return skip(2);
        case Int:
        case UInt:
            return skip(4);
        case LongLong:
        case ULongLong:
        case Double:
            return skip(8);
        case ByteArray:
            return number(count) && (count == NullLength || skip(count));
        case BitArray:
            return number(count) && skip((qint64(count) + 7) / 8);
        case StringList:
            // Each entry takes at least the four bytes of its length.
            if (!number(count) || count > remaining() / 4)
                return false;
            for (quint32 n = 0; n < count; ++n) {
                if (!string())
                    return false;
            }
            return true;
        case List:
            if (!number(count) || count > remaining() / 4)
                return false;
            for (quint32 n = 0; n < count; ++n) {
                if (!variant(depth + 1))
                    return false;
            }
            return true;
        case Map:
            if (!number(count) || count > remaining() / 8)
                return false;
            for (quint32 n = 0; n < count; ++n) {
                if (!string() || !variant(depth + 1))
                    return false;
            }
            return true;
        default:
            // Images, dates, user types and the rest: a settings store of
            // the reader holds none of them.
            return false;
        }
    }

private:
    static constexpr quint32 NullLength = 0xFFFFFFFF;

    qsizetype remaining() const { return m_bytes.size() - m_pos; }

    bool skip(qint64 count)
    {
        if (count > remaining())
            return false;
        m_pos += qsizetype(count);
        return true;
    }

    bool number(quint32 &value)
    {
        if (remaining() < 4)
            return false;
        value = qFromBigEndian<quint32>(m_bytes.data() + m_pos);
        m_pos += 4;
        return true;
    }

    bool string()
    {
        quint32 bytes = 0;
        return number(bytes) && (bytes == NullLength || (bytes % 2 == 0 && skip(bytes)));
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// Whether QSettings may turn this string into a value.
bool decodesSafely(const QString &element)
{
    if (!element.startsWith(u'@') || !element.endsWith(u')'))
        return true;
    // A date and time comes in a later stream format; the reader stores none.
    if (element.startsWith(QLatin1String("@DateTime(")))
        return false;
    const QLatin1String variantPrefix("@Variant(");
    if (!element.startsWith(variantPrefix))
        return true;
    // QSettings streams these bytes, the closing parenthesis included, as Latin-1.
    const QByteArray bytes = QStringView(element).sliced(variantPrefix.size()).toLatin1();
    return StreamCheck(bytes).variant(0);
}

} // namespace

QList<DamagedLine> damagedLines(QByteArrayView data)
{
    QList<DamagedLine> found;
    qsizetype pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    Line line;
    while (nextLine(data, pos, line)) {
        if (data[line.start] == '[' || line.equals < 0)
            continue;
        const QByteArrayView value = data.sliced(line.equals + 1, line.start + line.length - line.equals - 1);
        const QStringList elements = unescapedValue(value);
        for (const QString &element : elements) {
            if (!decodesSafely(element)) {
                const QByteArrayView key = data.sliced(line.start, line.equals - line.start).trimmed();
                found.append({line.start, line.length, key.toByteArray()});
                break;
            }
        }
    }
    return found;
}

QByteArray withoutLines(QByteArrayView data, const QList<DamagedLine> &lines)
{
    QByteArray result;
    result.reserve(data.size());
    qsizetype pos = 0;
    for (const DamagedLine &line : lines) {
        result += data.sliced(pos, line.start - pos);
        pos = line.start + line.length;
    }
    result += data.sliced(pos);
    return result;
}

} // namespace SettingsFileCheck
