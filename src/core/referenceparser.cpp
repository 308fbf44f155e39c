/*
 * Parses typed references into a book, chapter and verse range, checking each part against the
 * canon tables. It returns a translated message for the first part that fails. Book names are
 * resolved by the engine's name matching, reached through std::string, while the canon tables
 * supply display names, chapter counts and verse counts. The checks run in a fixed order: empty
 * text, pattern, book, chapter, verses, then range order, and each one ends the parse with its own
 * error.
 */
#include "referenceparser.h"

#include "engine/booknames.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// The translation context is fixed as "ReferenceParser", so every message below is looked up under
// that context.
QString tr(const char *text)
{
    return QCoreApplication::translate("ReferenceParser", text);
}

// Source texts passed to tr(). Their %n placeholders are filled in parse, in the order of its
// arg() calls.
const char kEmpty[] = "Напишете препратка, например „Йоан 3:16“.";
const char kNotUnderstood[] = "„%1“ не е препратка. Напишете книга, глава и стих, например „Йоан 3:16“ или „Пс 23“.";
const char kUnknownBook[] = "Няма книга „%1“.";
const char kAmbiguous[] = "„%1“ може да е: %2. Напишете повече от името.";
const char kOnlyOneChapter[] = "%1 има само една глава.";
const char kChapterOutOfRange[] = "%1 има %2 глави; глава %3 няма.";
const char kVerseOutOfRange[] = "%1 %2 има %3 стиха; стих %4 няма.";
const char kRangeBackwards[] = "Краят на обхвата (%1) е преди началото му (%2).";

} // namespace

ReferenceParser::ReferenceParser(const CanonTables &canonTables)
    : canon(canonTables)
{
}

QString ReferenceParser::key(const QString &text)
{
    return QString::fromStdString(engine::bookKey(text.toStdString()));
}

QList<int> ReferenceParser::booksMatching(const QString &name) const
{
    QList<int> books;
    // The engine's book codes are copied unchanged. They are 1-based, so callers index the canon
    // tables with book - 1.
    for (const int book : engine::booksMatching(name.toStdString()))
        books.append(book);
    return books;
}

QStringList ReferenceParser::completions() const
{
    QStringList names;
    for (int book = 0; book < CanonTables::BookCount; ++book) {
        // A short name equal to its full name, or shared with another book, is listed once. Its
        // first appearance keeps canon order.
        for (const QString &name : {canon.bookNames[book], canon.bookShortNames[book]}) {
            if (!names.contains(name))
                names.append(name);
        }
    }
    return names;
}

ReferenceParseResult ReferenceParser::parse(const QString &text, Numbering numbering) const
{
    ReferenceParseResult result;
    // simplified() trims the text and collapses runs of whitespace, so the pattern only ever sees
    // single spaces.
    const QString typed = text.simplified();
    if (typed.isEmpty()) {
        result.error = tr(kEmpty);
        return result;
    }

    // A book (it may begin with its number, «1 Кор»), then optionally a chapter,
    // a verse and the end of a verse range. Chapter and verse are apart by ':',
    // ',', '.' or a space.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d?\s*\.?\s*\p{L}[\p{L}\s.,]*?)\s*\.?\s*(?:(\d{1,3})(?:\s*[:,.\s]\s*(\d{1,3})(?:\s*[-–—]\s*(\d{1,3}))?)?)?\s*\.?$)"));
    // The book part is lazy, which leaves trailing digits to the chapter. "1 Кор 13:4" gives book
    // "1 Кор", chapter 13 and verse 4; "Йоан 3:16-18" adds 18 as the range end.
    const QRegularExpressionMatch match = pattern.match(typed);
    if (!match.hasMatch()) {
        result.error = tr(kNotUnderstood).arg(typed);
        return result;
    }

    const QString bookText = match.captured(1).trimmed();
    const QList<int> books = booksMatching(bookText);
    if (books.isEmpty()) {
        result.error = tr(kUnknownBook).arg(bookText);
        return result;
    }
    if (books.size() > 1) {
        // Each matching code is 1-based, hence book - 1 for its full name.
        for (const int book : books)
            result.candidates.append(canon.bookNames[book - 1]);
        result.error = tr(kAmbiguous).arg(bookText, result.candidates.join(QStringLiteral(", ")));
        return result;
    }

    const int book = books.first();
    const QString &bookName = canon.bookNames[book - 1];
    // With no chapter typed, chapter 1 of the book is used.
    const int chapter = match.capturedView(2).isEmpty() ? 1 : match.capturedView(2).toInt();
    const int chapters = canon.chapterCountOfBook(book);
    if (!canon.hasChapter(book, chapter)) {
        result.error = chapters == 1 ? tr(kOnlyOneChapter).arg(bookName)
                                     : tr(kChapterOutOfRange).arg(bookName).arg(chapters).arg(chapter);
        return result;
    }

    // The verse count depends on the numbering asked for, passed as a flag that is true for
    // Orthodox.
    const int verses = canon.verseCount(book, chapter, numbering == Numbering::Orthodox);
    // With no verse typed, toInt on the empty capture gives 0, the whole-chapter value, and
    // lastVerse is 0 as well.
    const int verse = match.capturedView(3).toInt();
    const int lastVerse = match.capturedView(4).isEmpty() ? verse : match.capturedView(4).toInt();
    for (const int number : {verse, lastVerse}) {
        // Both ends are checked, but only when a verse was typed. A range end can appear only
        // together with a verse, because the pattern nests it inside the verse group.
        if (!match.capturedView(3).isEmpty() && (number < 1 || number > verses)) {
            result.error = tr(kVerseOutOfRange).arg(bookName).arg(chapter).arg(verses).arg(number);
            return result;
        }
    }
    // Example: "Йоан 3:18-16" passes the bounds check and is refused here.
    if (lastVerse < verse) {
        result.error = tr(kRangeBackwards).arg(lastVerse).arg(verse);
        return result;
    }

    result.ok = true;
    result.place.testament = CanonTables::testamentOf(book);
    result.place.book = quint8(book);
    result.place.chapter = quint8(chapter);
    result.place.verse = quint8(verse);
    result.place.lastVerse = quint8(lastVerse);
    return result;
}
