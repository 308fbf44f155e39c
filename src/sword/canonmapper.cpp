/*
 * Builds a start line and verse count for every Protestant chapter from the canon's line tables.
 * It then resolves an OSIS reference by looking up the book code, renaming a few separate books
 * into canon chapters, and checking bounds before offsetting from the chapter's start.
 */
#include "canonmapper.h"

namespace {

// OSIS book names in canon order: the name at index i is book code i + 1.
const char *const kOsisBooks[CanonTables::BookCount] = {
    "Gen",  "Exod", "Lev",  "Num",  "Deut",   "Josh",   "Judg",  "Ruth",  "1Sam",  "2Sam",  "1Kgs", "2Kgs", "1Chr",
    "2Chr", "Ezra", "Neh",  "1Esd", "Tob",    "Jdt",    "Esth",  "Job",   "Ps",    "Prov",  "Eccl", "Song", "Wis",
    "Sir",  "Isa",  "Jer",  "Lam",  "EpJer",  "Bar",    "Ezek",  "Dan",   "Hos",   "Joel",  "Amos", "Obad", "Jonah",
    "Mic",  "Nah",  "Hab",  "Zeph", "Hag",    "Zech",   "Mal",   "1Macc", "2Macc", "3Macc", "2Esd", "Matt", "Mark",
    "Luke", "John", "Acts", "Jas",  "1Pet",   "2Pet",   "1John", "2John", "3John", "Jude",  "Rom",  "1Cor", "2Cor",
    "Gal",  "Eph",  "Phil", "Col",  "1Thess", "2Thess", "1Tim",  "2Tim",  "Titus", "Phlm",  "Heb",  "Rev",
};

constexpr int kEpJer = 31;
constexpr int kBaruch = 32;
constexpr int kDaniel = 34;

} // namespace

CanonMapper::CanonMapper(const CanonTables &canon)
{
    for (int i = 0; i < CanonTables::BookCount; ++i)
        bookCodes.insert(QString::fromLatin1(kOsisBooks[i]), i + 1);

    for (int line = 0; line < CanonTables::LineCount; ++line) {
        const int book = canon.lineBook[line];
        const int chapter = canon.lineChapterProt[line];
        // The first line seen of a chapter becomes its start and every line adds one to its
        // length, so lineOf treats a chapter's lines as one run from that start.
        if (chapterLength[book][chapter]++ == 0)
            chapterStart[book][chapter] = line;
    }
}

int CanonMapper::lineOf(const QString &osisBook, int chapter, int verse) const
{
    // QHash::value gives 0 for an unknown name, which is how Sus, Bel and AddPs reach the
    // renaming; they are renamed only in their chapter 1.
    int book = bookCodes.value(osisBook);
    if (book == 0 && chapter == 1) {
        if (osisBook == QLatin1String("Sus")) {
            book = kDaniel;
            chapter = 13;
        } else if (osisBook == QLatin1String("Bel")) {
            book = kDaniel;
            chapter = 14;
        } else if (osisBook == QLatin1String("AddPs")) {
            book = CanonTables::PsalmsBook;
            chapter = 151;
        }
    } else if (book == kBaruch && chapter == 6) {
        book = kEpJer;
        chapter = 1;
    }
    // A chapter a book lacks has length 0, so every verse in it fails. Sus 1:5 passes as Daniel 13
    // verse 5 when that chapter has at least five verses, giving Daniel 13's start line + 4.
    if (book == 0 || chapter < 1 || chapter > MaxChapters || verse < 1 || verse > chapterLength[book][chapter])
        return -1;
    return chapterStart[book][chapter] + verse - 1;
}
