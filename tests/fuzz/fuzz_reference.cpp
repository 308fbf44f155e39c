// Typed references: any text, parsed in both numberings, is either refused with
// a sentence or names a place the canon has (a book, one of its chapters, and
// no verse or verses that chapter has, in order). An accepted place, written
// back with the book's full name, parses into the same place. The book names
// matched for any text are canon codes, each once, and depend only on the key.
#include "core/referenceparser.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

QString written(const CanonTables &canon, const ParsedReference &place)
{
    QString text = canon.bookNames[place.book - 1] + QLatin1Char(' ') + QString::number(place.chapter);
    if (place.verse != 0) {
        text += QLatin1Char(':') + QString::number(place.verse);
        if (place.lastVerse != place.verse)
            text += QLatin1Char('-') + QString::number(place.lastVerse);
    }
    return text;
}

void checkParse(const ReferenceParser &parser, const CanonTables &canon, const QString &text, Numbering numbering)
{
    const ReferenceParseResult result = parser.parse(text, numbering);
    if (!result.ok) {
        require(!result.error.isEmpty());
        require(result.candidates.isEmpty() || result.candidates.size() >= 2);
        for (const QString &candidate : result.candidates)
            require(std::find(canon.bookNames.begin(), canon.bookNames.end(), candidate) != canon.bookNames.end());
        return;
    }
    require(result.error.isEmpty() && result.candidates.isEmpty());
    const ParsedReference &place = result.place;
    require(CanonTables::isValidBook(place.book));
    require(place.testament == CanonTables::testamentOf(place.book));
    require(canon.hasChapter(place.book, place.chapter));
    const int verses = canon.verseCount(place.book, place.chapter, numbering == Numbering::Orthodox);
    if (place.verse == 0)
        require(place.lastVerse == 0);
    else
        require(place.verse <= place.lastVerse && place.lastVerse <= verses);

    const ReferenceParseResult again = parser.parse(written(canon, place), numbering);
    require(again.ok && again.place.book == place.book && again.place.chapter == place.chapter &&
            again.place.verse == place.verse && again.place.lastVerse == place.lastVerse);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const CanonTables canon;
    static const ReferenceParser parser(canon);
    static const bool prepared = [] {
        // Every offered name stands for one book.
        for (const QString &name : parser.completions())
            require(parser.booksMatching(name).size() == 1);
        return true;
    }();
    require(prepared);

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const Numbering numbering : {Numbering::Protestant, Numbering::Orthodox})
        checkParse(parser, canon, text, numbering);

    const QString key = ReferenceParser::key(text);
    for (const QChar c : key)
        require(c.isLetterOrNumber());
    require(ReferenceParser::key(key) == key);

    const QList<int> books = parser.booksMatching(text);
    for (qsizetype i = 0; i < books.size(); ++i) {
        require(CanonTables::isValidBook(books.at(i)));
        require(!books.mid(i + 1).contains(books.at(i)));
    }
    require(parser.booksMatching(key) == books);
    return 0;
}
