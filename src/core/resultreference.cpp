#include "resultreference.h"

#include <QString>
#include <QStringList>

bool ResultReference::parse(const QString &line, const CanonTables &canon, VerseRef &ref)
{
    // The shortest reference followed by text, "Юда 1:1. x", is longer than this.
    if (line.size() <= 9)
        return false;
    const QStringList sentences = line.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (sentences.size() < 2)
        return false;
    const QStringList place = sentences.first().split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (place.size() != 2)
        return false;
    QStringList words = place.first().split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (words.size() < 2 || words.size() > 4)
        return false;
    const QString chapterText = words.takeLast();
    const QString name = words.join(QLatin1Char(' '));

    int book = 0;
    for (int code = 1; code <= CanonTables::BookCount && book == 0; ++code) {
        if (canon.bookShortNames[code - 1] == name)
            book = code;
    }
    if (book == 0)
        return false;

    // A chapter the book lacks would open an empty page; a verse that does not fit
    // the 8-bit field would wrap round and mark another verse.
    const uint chapter = chapterText.toUInt(nullptr, 10);
    if (!canon.hasChapter(book, int(chapter)))
        return false;
    const uint verse = place.last().toUInt(nullptr, 10);
    if (verse > 255)
        return false;

    ref.testament = CanonTables::testamentOf(book);
    ref.book = quint8(book);
    ref.chapter = quint8(chapter);
    ref.verse = quint8(verse == 0 ? 1 : verse);
    return true;
}
