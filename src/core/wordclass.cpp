#include "wordclass.h"

namespace WordClass {

QString characters()
{
    return QStringLiteral("[\\p{L}\\p{M}\\p{N}_]");
}

QString nonCharacters()
{
    return QStringLiteral("[^\\p{L}\\p{M}\\p{N}_]");
}

bool contains(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

QString spelledOut(const QString &expression)
{
    QString out;
    out.reserve(expression.size());
    for (qsizetype i = 0; i < expression.size(); ++i) {
        const QChar c = expression.at(i);
        if (c != QLatin1Char('\\') || i + 1 == expression.size()) {
            out += c;
            continue;
        }
        const QChar next = expression.at(++i);
        if (next == QLatin1Char('w')) {
            out += characters();
        } else if (next == QLatin1Char('W')) {
            out += nonCharacters();
        } else {
            out += c;
            out += next;
        }
    }
    return out;
}

QString limited(const QString &expression)
{
    return QStringLiteral("(*LIMIT_MATCH=%1)").arg(MatchLimit) + spelledOut(expression);
}

} // namespace WordClass
