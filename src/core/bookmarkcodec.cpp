/*
 * Reads and writes the stored string of the nine bookmark slots, and gives each slot its tool-tip
 * label. parse() checks every entry against the canon tables and builds the labels in the same
 * pass, so each slot comes out either empty or holding a chapter the canon has. format() writes
 * the codes back out, with an empty slot as zeros.
 */
#include "bookmarkcodec.h"

#include <QCoreApplication>
#include <QStringList>

QString BookmarkCodec::defaultValue()
{
    // Nine empty entries; parse() falls back to this whenever the stored value does not split into
    // exactly nine.
    return QStringLiteral("0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0");
}

QString BookmarkCodec::emptyLabel()
{
    return QCoreApplication::translate("MainObject", "Добави отметка");
}

QString BookmarkCodec::filledLabel(const CanonTables &canon, const Bookmark &bookmark)
{
    // A book outside 1..77 gives an empty name instead of reading outside the array.
    const QString shortName =
        CanonTables::isValidBook(bookmark.book) ? canon.bookShortNames[bookmark.book - 1] : QString();
    return QCoreApplication::translate("MainObject",
                                       "%1 %2:%3\nЛяв бутон - показва отметката\nДесен бутон - изтрива отметката")
        .arg(shortName, QString::number(bookmark.chapter), QString::number(bookmark.verse));
}

BookmarkSlots BookmarkCodec::parse(const QString &value, const CanonTables &canon)
{
    QStringList parts = value.split(QLatin1Char('^'), Qt::KeepEmptyParts);
    // Any other count discards the whole value, so a lost separator empties all nine slots rather
    // than shifting them.
    if (parts.size() != SlotCount)
        parts = defaultValue().split(QLatin1Char('^'), Qt::KeepEmptyParts);

    BookmarkSlots bookmarks;
    for (int i = 0; i < SlotCount; ++i) {
        Bookmark &bookmark = bookmarks[i];
        const QStringList numbers = parts.at(i).split(QLatin1Char('.'), Qt::KeepEmptyParts);
        if (numbers.size() == 3) {
            // A part that is not a number reads as 0, which hasChapter() rejects, so the slot
            // stays empty.
            const uint book = numbers.at(0).toUInt(nullptr, 10);
            const uint chapter = numbers.at(1).toUInt(nullptr, 10);
            const uint verse = numbers.at(2).toUInt(nullptr, 10);
            // Checked before the quint8 casts, since 300 would otherwise wrap to 44.
            const bool fits = book <= 255 && chapter <= 255 && verse <= 255;
            if (fits && canon.hasChapter(int(book), int(chapter))) {
                bookmark.book = quint8(book);
                bookmark.chapter = quint8(chapter);
                // For example, "3.5.0" is kept as book 3, chapter 5, verse 1 when book 3 has a
                // chapter 5.
                bookmark.verse = quint8(verse == 0 ? 1 : verse);
            }
        }
        bookmark.label = bookmark.book != 0 ? filledLabel(canon, bookmark) : emptyLabel();
    }
    return bookmarks;
}

QString BookmarkCodec::format(const BookmarkSlots &bookmarks)
{
    QStringList parts;
    for (const Bookmark &bookmark : bookmarks)
        parts << QStringLiteral("%1.%2.%3").arg(bookmark.book).arg(bookmark.chapter).arg(bookmark.verse);
    return parts.join(QLatin1Char('^'));
}
