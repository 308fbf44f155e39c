/*
 * Turns a typed book name into the canon book codes it could mean. bookKey reduces any text to
 * lower-case letters and digits, decoding UTF-8 itself. Every known form is reduced the same way
 * when the Index is built, on the first call of booksMatching, so typed and stored names compare
 * alike. The Index maps each key to its books and lists the keys a typed beginning may extend. An
 * exact key wins; only without one are beginnings tried, in the order the Index added them.
 */
#include "booknames.h"

#include "canon.h"
#include "utf8.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// English names in canon order; abbreviations that are not a beginning of the
// name follow it, separated by '|'.
// clang-format off
const char *const kEnglishNames[BookCount] = {
    "Genesis|Gn", "Exodus|Exod", "Leviticus|Lv", "Numbers|Nm", "Deuteronomy|Dt",
    "Joshua|Jos", "Judges|Jdg|Jdgs", "Ruth", "1 Samuel|1 Sm|1 Kingdoms", "2 Samuel|2 Sm|2 Kingdoms",
    "1 Kings|1 Kgs|3 Kingdoms", "2 Kings|2 Kgs|4 Kingdoms", "1 Chronicles|1 Chr", "2 Chronicles|2 Chr", "Ezra",
    "Nehemiah", "1 Esdras|1 Esd", "Tobit|Tb", "Judith|Jdt|Jdth", "Esther",
    "Job", "Psalms|Psalm|Psa|Pss", "Proverbs|Prv", "Ecclesiastes|Eccl|Eccles|Qoheleth", "Song of Songs|Song of Solomon|SOS|Canticles",
    "Wisdom of Solomon|Wisdom|Wis", "Sirach|Ecclesiasticus|Sir", "Isaiah|Isa", "Jeremiah|Jer", "Lamentations",
    "Letter of Jeremiah|Epistle of Jeremiah|EpJer", "Baruch", "Ezekiel|Ezek", "Daniel", "Hosea",
    "Joel", "Amos", "Obadiah", "Jonah", "Micah",
    "Nahum", "Habakkuk", "Zephaniah", "Haggai", "Zechariah",
    "Malachi", "1 Maccabees|1 Macc", "2 Maccabees|2 Macc", "3 Maccabees|3 Macc", "2 Esdras|2 Esd",
    "Matthew|Mt|Matt", "Mark|Mk|Mrk", "Luke|Lk", "John|Jn|Jhn", "Acts",
    "James|Jas", "1 Peter|1 Pt", "2 Peter|2 Pt", "1 John|1 Jn", "2 John|2 Jn",
    "3 John|3 Jn", "Jude", "Romans|Rom", "1 Corinthians|1 Cor", "2 Corinthians|2 Cor",
    "Galatians", "Ephesians", "Philippians|Phil|Php", "Colossians", "1 Thessalonians|1 Thess|1 Thes",
    "2 Thessalonians|2 Thess|2 Thes", "1 Timothy", "2 Timothy", "Titus", "Philemon|Phlm|Phm",
    "Hebrews", "Revelation|Rev|Rv|Apocalypse",
};

// The usual Bulgarian abbreviations that are not a beginning of the full or
// short name, and those that settle a beginning shared by several books.
const struct { const char *alias; int book; } kBulgarianAbbreviations[] = {
    {"Ис. Нав.", 6}, {"Нав", 6},
    {"1 Цар", 9}, {"2 Цар", 10}, {"3 Цар", 11}, {"4 Цар", 12},
    {"1 Пар", 13}, {"2 Пар", 14}, {"1 Лет", 13}, {"2 Лет", 14},
    {"Ез", 33}, {"Йез", 33}, {"Иез", 33}, {"Езд", 15},
    {"Ест", 20}, {"Иов", 21},
    {"Пс", 22}, {"Пр", 23}, {"Притч", 23}, {"Пес", 25}, {"Песн", 25}, {"Прем", 26}, {"Сир", 27}, {"Сирах", 27},
    {"Ис", 28}, {"Ер", 29}, {"Йер", 29}, {"Иер", 29}, {"Плач", 30}, {"Посл. Ер.", 31},
    {"Иоил", 36}, {"Авак", 42},
    {"Мт", 51}, {"Мат", 51}, {"Мк", 52}, {"Лк", 53}, {"Йн", 54}, {"Ин", 54}, {"Иоан", 54},
    {"Деян", 55}, {"Як", 56}, {"1 Пет", 57}, {"2 Пет", 58},
    {"1 Йн", 59}, {"2 Йн", 60}, {"3 Йн", 61}, {"1 Ин", 59}, {"2 Ин", 60}, {"3 Ин", 61},
    {"Рим", 63}, {"1 Кор", 64}, {"2 Кор", 65}, {"Гал", 66}, {"Еф", 67}, {"Фил", 68}, {"Флп", 68},
    {"Кол", 69}, {"1 Сол", 70}, {"2 Сол", 71}, {"1 Тим", 72}, {"2 Тим", 73}, {"Флм", 75},
    {"Евр", 76}, {"Откр", 77}, {"Отк", 77},
};
// clang-format on

// Longer names that Bulgarian titles give some books; their beginnings find the
// book too, as the canon's own names do.
const struct {
    const char *name;
    int book;
} kBulgarianTitles[] = {
    {"1 Макавейска", 47},
    {"2 Макавейска", 48},
    {"3 Макавейска", 49},
};

// The caller has checked the sequence's length: the lead byte keeps its 5, 4 or 3 payload bits and
// each following byte its low six. E.g. bytes D0 94 give (0x10 << 6) | 0x14 = U+0414.
char32_t decode(std::string_view text, std::size_t at, std::size_t length)
{
    const auto byte = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(text[at + i])); };
    switch (length) {
    case 1:
        return byte(0);
    case 2:
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

// The inverse of decode, one to four bytes by the code point's size. folded maps each character
// into the same size class, so a key is never longer than its text, as reserve() there assumes.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Not a letter or digit: punctuation, symbols, spaces, combining marks and the
// blocks made of them. Everything else outside ASCII counts as a letter.
bool isMarkOrPunctuation(char32_t c)
{
    return (c >= 0x80 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x0300 && c <= 0x036F) ||
           (c >= 0x0482 && c <= 0x0489) || (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0xFE00 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF0F) || c >= 0xFFF0 || c == 0xFEFF;
}

// Lower case of the Latin and Cyrillic capitals; other characters as they are.
char32_t folded(char32_t c)
{
    // E.g. U+0419 becomes U+0439 and 'K' becomes 'k'; U+0400..U+040F sit 0x50 below their small
    // forms, not 0x20. 0xD7 is left as it is.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x0410 && c <= 0x042F))
        return c + 0x20;
    if (c >= 0x0400 && c <= 0x040F)
        return c + 0x50;
    return c;
}

// Exact forms: full and short names, English names and abbreviations; and the
// forms a typed beginning may extend: full, short and English names and titles.
struct Index {
    // Each key with the books it names, each book once, in the order they were added.
    std::unordered_map<std::string, std::vector<int>> exact;
    // One entry per extendable form, so a book may appear many times; booksMatching drops the
    // repeats.
    std::vector<std::pair<std::string, int>> prefixable;

    void add(std::string_view alias, int book, bool extendable)
    {
        // Keys, not the raw forms, are stored so lookups compare like with like; forms that reduce
        // to one key share its entry.
        const std::string key = bookKey(alias);
        std::vector<int> &books = exact[key];
        if (std::find(books.begin(), books.end(), book) == books.end())
            books.push_back(book);
        if (extendable)
            prefixable.emplace_back(key, book);
    }

    Index()
    {
        for (int book = 1; book <= BookCount; ++book) {
            add(bookName(book).fullName, book, true);
            add(bookName(book).shortName, book, true);
            std::string_view english = kEnglishNames[book - 1];
            // Only the first part, the English name, is extendable; later parts match only whole.
            // E.g. "Judges|Jdg|Jdgs" adds "judges" as extendable and "jdg", "jdgs" as exact only.
            // The last part, with no '|', empties the view and ends the loop.
            for (bool first = true; !english.empty(); first = false) {
                const std::size_t bar = english.find('|');
                add(english.substr(0, bar), book, first);
                english = bar == std::string_view::npos ? std::string_view() : english.substr(bar + 1);
            }
        }
        // A typed form equal to one of these is answered from exact and never reaches the prefix
        // search; that is how they settle a beginning shared by several books.
        for (const auto &abbreviation : kBulgarianAbbreviations)
            add(abbreviation.alias, abbreviation.book, false);
        for (const auto &title : kBulgarianTitles)
            add(title.name, title.book, true);
    }
};

} // namespace

std::string bookKey(std::string_view text)
{
    std::string key;
    key.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8::sequenceLength(text, i);
        // When sequenceLength gives 0, the byte at i is dropped and the scan moves on by one.
        if (length == 0) {
            ++i;
            continue;
        }
        const char32_t c = decode(text, i, length);
        i += length;
        const bool asciiLetterOrDigit =
            (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        // In ASCII only letters and digits stay, so "1 Кор." and "1Кор" both give "1кор"; above
        // ASCII all but the listed marks count as letters.
        if (c < 0x80 ? asciiLetterOrDigit : !isMarkOrPunctuation(c))
            appendUtf8(key, folded(c));
    }
    return key;
}

std::vector<int> booksMatching(std::string_view name)
{
    // Built on the first call and shared by all later ones.
    static const Index index;
    const std::string typed = bookKey(name);
    // Text of only spaces or punctuation matches nothing, rather than being a beginning of every
    // form.
    if (typed.empty())
        return {};
    const auto found = index.exact.find(typed);
    // An exact form wins even when it also begins other forms.
    if (found != index.exact.end())
        return found->second;
    std::vector<int> books;
    // Every extendable form that starts with the typed key adds its book once, in list order:
    // canon and English names in book order, then the titles.
    for (const auto &[form, book] : index.prefixable) {
        if (form.compare(0, typed.size(), typed) == 0 && std::find(books.begin(), books.end(), book) == books.end())
            books.push_back(book);
    }
    return books;
}

} // namespace engine
