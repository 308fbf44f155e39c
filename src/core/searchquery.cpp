#include "searchquery.h"

#include "core/wordclass.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SearchBooksMenu", text);
}

const char kRandomMode[] = "Търсене по произволна част от дума.<br>Логика: %1<br>%2<br>Стихове съдържащи";
const char kRootMode[] = "Търсене по корен на дума.<br>Логика: %1<br>%2<br>Стихове съдържащи";
const char kAccurateMode[] = "Търсене по точна дума.<br>Логика: %1<br>%2<br>Стихове съдържащи";
const char kWildCardMode[] = "Разширено търсене (чрез <span style=\"color: rgb(0, 128, 255);\">*</span> и <span "
                             "style=\"color: rgb(0, 128, 255);\">?</span>).<br>Логика: %1<br>%2<br>Стихове съдържащи";
const char kAllWords[] = "всички търсени думи.";
const char kAnyWord[] = "поне една от думите.";
const char kCaseSensitive[] = "Различава главни/малки букви.";
const char kCaseInsensitive[] = "Не различава главни/малки букви.";
const char kAnyOfThem[] = " поне една от думите";
const char kWord[] = " '<b>%1</b>'";

bool splitsAtNonWord(quint8 mode)
{
    return mode == 2 || mode == 3;
}

} // namespace

QStringList SearchQuery::words(const QString &text, quint8 mode)
{
    // The word class is written out: the engine's own "\\w" leaves out combining
    // marks, so a stress mark or a decomposed «ѝ» would split a word in two.
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression nonWord(WordClass::nonCharacters() + QLatin1Char('+'),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return text.split(splitsAtNonWord(mode) ? nonWord : whiteSpace, Qt::SkipEmptyParts);
}

QString SearchQuery::pattern(const QString &word, quint8 mode)
{
    switch (mode) {
    case 2:
        return QStringLiteral("\\W%1").arg(word);
    case 3:
        return QStringLiteral("\\W%1\\W").arg(word);
    case 4: {
        // Only "*" and "?" are special: every other sign is matched as typed, so no
        // text (a trailing "\\" above all) can reach into the "\\W" around the word.
        // A run of stars is one star: "**" finds what "*" finds, with no chain of
        // "\\w*" to backtrack through.
        QString expression;
        for (qsizetype i = 0; i < word.size(); ++i) {
            const QChar c = word.at(i);
            if (c == QLatin1Char('*')) {
                if (i == 0 || word.at(i - 1) != QLatin1Char('*'))
                    expression += QStringLiteral("\\w*");
            } else if (c == QLatin1Char('?')) {
                expression += QStringLiteral("\\w");
            } else {
                if (c.unicode() < 0x80 && !c.isLetterOrNumber() && c != QLatin1Char('_'))
                    expression += QLatin1Char('\\');
                expression += c;
            }
        }
        return QStringLiteral("\\W%1\\W").arg(expression);
    }
    default:
        return word;
    }
}

QString SearchQuery::description(const QStringList &words, quint8 mode, quint8 logic, int caseSensitivity)
{
    const char *modeText = kRandomMode;
    if (mode == 2)
        modeText = kRootMode;
    else if (mode == 3)
        modeText = kAccurateMode;
    else if (mode == 4)
        modeText = kWildCardMode;
    QString text = tr(modeText).arg(tr(logic == 1 ? kAllWords : kAnyWord),
                                    tr(caseSensitivity == 1 ? kCaseSensitive : kCaseInsensitive));
    if (logic == 2 && words.size() >= 2)
        text += tr(kAnyOfThem);
    const QString wordText = tr(kWord);
    for (const QString &word : words)
        text += wordText.arg(word.toHtmlEscaped());
    return text;
}

bool SearchQuery::parse(const QString &text, quint8 mode, quint8 logic, int caseSensitivity, QStringList &patterns,
                        QString &description)
{
    patterns.clear();
    const QStringList typed = words(text, mode);
    // A lone "*" (or a run of them) would list every verse.
    static const QRegularExpression starsOnly(QStringLiteral("^\\*+$"));
    if (mode == 4 && typed.size() == 1 && starsOnly.match(typed.first()).hasMatch())
        return false;
    if (typed.isEmpty())
        return false;
    for (const QString &word : typed)
        patterns.append(pattern(word, mode));
    description = SearchQuery::description(typed, mode, logic, caseSensitivity);
    return true;
}
