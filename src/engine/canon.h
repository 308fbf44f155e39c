#pragma once

#include <array>
#include <cstdint>

// The fixed 77-book canon as plain data: book names and the verse-count rows, the
// one source from which the reader's canon tables and the search engine both build
// their line maps. Needs nothing but the standard library.
namespace engine {

constexpr int BookCount = 77;
constexpr int LineCount = 37056;
constexpr int ChapterCount = 1361;
constexpr int FirstNewTestamentBook = 51;

enum class Numbering : std::uint8_t { Protestant = 1, Orthodox = 2 };

struct BookName {
    const char *fullName;
    const char *shortName;
};

inline bool isValidBook(int book)
{
    return book >= 1 && book <= BookCount;
}

// Book code 1..77 (UTF-8 names).
const BookName &bookName(int book);

// The verse counts of a book: "code count count ...", one count per chapter. Only
// the Psalms row differs between the numberings.
const char *verseCountRow(int book, Numbering numbering);

// The line map of the canon: book and chapter of each of the 37056 verse lines.
// Built once from the rows above; read-only afterwards.
class Canon
{
public:
    static const Canon &instance();

    int bookOfLine(int line) const { return lineBook[std::size_t(line)]; }
    int chapterOfLine(int line, Numbering numbering) const
    {
        return (numbering == Numbering::Orthodox ? lineChapterOrthodox : lineChapterProtestant)[std::size_t(line)];
    }
    // First verse line of a book and one past its last.
    int firstLineOf(int book) const { return bookFirstLine[std::size_t(book - 1)]; }
    int endLineOf(int book) const { return bookFirstLine[std::size_t(book)]; }

private:
    Canon();
    void fill(Numbering numbering, std::array<std::uint8_t, LineCount> &lineChapter);

    std::array<std::uint8_t, LineCount> lineBook{};
    std::array<std::uint8_t, LineCount> lineChapterProtestant{};
    std::array<std::uint8_t, LineCount> lineChapterOrthodox{};
    std::array<int, BookCount + 1> bookFirstLine{};
};

} // namespace engine
