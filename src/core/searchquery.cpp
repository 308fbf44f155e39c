#include "searchquery.h"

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
    // Unicode properties, so that Cyrillic letters count as word characters.
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression nonWord(QStringLiteral("\\W+"), QRegularExpression::UseUnicodePropertiesOption);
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
        QString expression = word;
        expression.replace(QLatin1Char('*'), QStringLiteral("\\w*"), Qt::CaseSensitive);
        expression.replace(QLatin1Char('?'), QStringLiteral("\\w"), Qt::CaseSensitive);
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
    if (mode == 4 && text == QLatin1String("*"))
        return false;
    const QStringList typed = words(text, mode);
    if (typed.isEmpty())
        return false;
    for (const QString &word : typed)
        patterns.append(pattern(word, mode));
    description = SearchQuery::description(typed, mode, logic, caseSensitivity);
    return true;
}
