#include "canontables.h"

#include <QCoreApplication>

namespace {

// clang-format off
// Book names: full name, short name, in canon order.
const char *const kBookNames[CanonTables::BookCount][2] = {
    {"Битие", "Битие"},
    {"Изход", "Изход"},
    {"Левит", "Левит"},
    {"Числа", "Числа"},
    {"Второзаконие", "Второзаконие"},
    {"Исус Навин", "Исус Навин"},
    {"Съдии", "Съдии"},
    {"Рут", "Рут"},
    {"1 Книга на Царете", "1 Царе"},
    {"2 Книга на Царете", "2 Царе"},
    {"3 Книга на Царете", "3 Царе"},
    {"4 Книга на Царете", "4 Царе"},
    {"1 Книга на Летописите", "1 Летописи"},
    {"2 Книга на Летописите", "2 Летописи"},
    {"Ездра", "Ездра"},
    {"Неемия", "Неемия"},
    {"2 Ездра", "2 Ездра"},
    {"Товита", "Товита"},
    {"Иудит", "Иудит"},
    {"Естир", "Естир"},
    {"Йов", "Йов"},
    {"Псалми", "Псалми"},
    {"Притчи", "Притчи"},
    {"Еклисиаст", "Еклисиаст"},
    {"Песен на песните", "Песен на песните"},
    {"Премъдрост Соломонова", "Премъдрост Соломонова"},
    {"Премъдрост на Исус, син Сирахов", "Исус Сирахов"},
    {"Исая", "Исая"},
    {"Еремия", "Еремия"},
    {"Плачът на Еремия", "Плачът на Еремия"},
    {"Послание на Еремия", "Послание на Еремия"},
    {"Варуха", "Варуха"},
    {"Езекиил", "Езекиил"},
    {"Даниил", "Даниил"},
    {"Осия", "Осия"},
    {"Йоил", "Йоил"},
    {"Амос", "Амос"},
    {"Авдий", "Авдий"},
    {"Йона", "Йона"},
    {"Михей", "Михей"},
    {"Наум", "Наум"},
    {"Авакум", "Авакум"},
    {"Софония", "Софония"},
    {"Агей", "Агей"},
    {"Захария", "Захария"},
    {"Малахия", "Малахия"},
    {"1 Макавей", "1 Макавей"},
    {"2 Макавей", "2 Макавей"},
    {"3 Макавей", "3 Макавей"},
    {"3 Ездра", "3 Ездра"},
    {"Матей", "Матей"},
    {"Марк", "Марк"},
    {"Лука", "Лука"},
    {"Йоан", "Йоан"},
    {"Деяния на Апостолите", "Деяния"},
    {"Яков", "Яков"},
    {"1 Петър", "1 Петър"},
    {"2 Петър", "2 Петър"},
    {"1 Йоан", "1 Йоан"},
    {"2 Йоан", "2 Йоан"},
    {"3 Йоан", "3 Йоан"},
    {"Юда", "Юда"},
    {"Римляни", "Римляни"},
    {"1 Коринтяни", "1 Коринтяни"},
    {"2 Коринтяни", "2 Коринтяни"},
    {"Галатяни", "Галатяни"},
    {"Ефесяни", "Ефесяни"},
    {"Филипяни", "Филипяни"},
    {"Колосяни", "Колосяни"},
    {"1 Солунци", "1 Солунци"},
    {"2 Солунци", "2 Солунци"},
    {"1 Тимотей", "1 Тимотей"},
    {"2 Тимотей", "2 Тимотей"},
    {"Тит", "Тит"},
    {"Филимон", "Филимон"},
    {"Евреи", "Евреи"},
    {"Откровение на Йоан", "Откровение"},
};


// Verse counts per chapter, one row per book: "code count count ...". Only the
// Psalms row differs between the numberings.
const char *const kRowsBeforePsalms[] = {
    "1 31 25 24 26 32 22 24 22 29 32 32 20 18 24 21 16 27 33 38 18 34 24 20 67 34 35 46 22 35 43 55 32 20 31 29 43 36 30 23 23 57 38 34 34 28 34 31 22 33 26",
    "2 22 25 22 31 23 30 25 32 35 29 10 51 22 31 27 36 16 27 25 26 36 31 33 18 40 37 21 43 46 38 18 35 23 35 35 38 29 31 43 38",
    "3 17 16 17 35 19 30 38 36 24 20 47 8 59 57 33 34 16 30 37 27 24 33 44 23 55 46 34",
    "4 54 34 51 49 31 27 89 26 23 36 35 16 34 45 41 50 13 32 22 29 35 41 30 25 18 65 23 31 40 17 54 42 56 29 34 13",
    "5 46 37 29 49 33 25 26 20 29 22 32 32 18 29 23 22 20 22 21 20 23 30 25 22 19 19 26 68 29 20 30 52 29 12",
    "6 18 24 17 24 16 27 26 35 27 43 23 24 33 15 63 10 18 28 51 9 45 34 16 36",
    "7 36 23 31 24 31 40 25 35 57 18 40 15 25 20 20 31 13 31 30 48 25",
    "8 22 23 18 22",
    "9 28 36 21 22 12 21 17 22 27 27 15 25 23 52 35 23 58 30 24 43 15 23 29 23 44 25 12 25 11 31 13",
    "10 27 32 39 12 25 23 29 18 13 19 27 31 39 33 37 23 29 33 43 26 22 51 39 25",
    "11 53 46 28 34 18 38 51 66 28 29 43 33 34 31 34 34 24 46 21 43 29 53",
    "12 18 25 27 44 27 33 20 29 37 36 21 21 25 29 38 20 41 37 37 21 26 20 37 20 30",
    "13 54 55 24 43 26 81 40 40 44 14 47 40 14 17 29 43 27 17 19 8 30 19 32 31 31 32 34 21 30",
    "14 17 18 17 22 14 42 22 18 31 19 23 16 22 15 19 14 19 34 11 37 20 12 21 27 28 23 9 27 36 27 21 33 25 33 27 23",
    "15 11 70 13 24 17 22 28 36 15 44",
    "16 11 20 32 23 19 19 73 18 38 39 36 47 31",
    "17 58 31 24 63 70 34 15 92 55",
    "18 22 14 17 21 22 18 17 21 6 13 18 22 18 15",
    "19 16 28 10 15 24 21 32 36 14 23 23 20 20 19 14 25",
    "20 22 23 15 17 14 14 10 17 32 4",
    "21 22 13 26 21 27 30 21 22 35 22 20 25 28 22 35 22 16 21 29 29 34 30 17 25 6 14 23 28 25 31 40 22 33 37 16 33 24 41 35 32 34 17",
};
const char kPsalmsProtestant[] =
    "22 6 12 8 8 12 10 17 9 20 18 7 8 6 7 5 11 15 50 14 9 13 31 6 10 22 12 14 9 11 12 24 11 22 22 28 12 40 22 13 17 13 11 5 26 17 11 9 14 20 23 19 9 6 7 23 13 11 11 17 12 8 12 11 10 13 20 7 35 36 5 24 20 28 23 10 12 20 72 13 19 16 8 18 12 13 17 7 18 52 17 16 15 5 23 11 13 12 9 9 5 8 28 22 35 45 48 43 13 31 7 10 10 9 8 18 19 2 29 176 7 8 9 4 8 5 6 5 6 8 8 3 18 3 3 21 26 9 8 24 13 10 7 12 15 21 10 20 14 9 6 7";
const char kPsalmsOrthodox[] =
    "22 6 12 8 8 12 10 17 9 38 7 8 6 7 5 11 15 50 14 9 13 31 6 10 22 12 14 9 11 12 24 11 22 22 28 12 40 22 13 17 13 11 5 26 17 11 9 14 20 23 19 9 6 7 23 13 11 11 17 12 8 12 11 10 13 20 7 35 36 5 24 20 28 23 10 12 20 72 13 19 16 8 18 12 13 17 7 18 52 17 16 15 5 23 11 13 12 9 9 5 8 28 22 35 45 48 43 13 31 7 10 10 9 26 9 10 2 29 176 7 8 9 4 8 5 6 5 6 8 8 3 18 3 3 21 26 9 8 24 13 10 7 12 15 21 10 11 9 14 9 6 7";
const char *const kRowsAfterPsalms[] = {
    "23 33 22 35 29 23 35 27 36 18 32 31 28 26 35 33 33 28 25 29 30 31 29 35 34 28 28 27 28 27 33 31",
    "24 18 26 22 17 20 12 29 17 18 20 10 14",
    "25 17 17 11 16 16 13 14 14",
    "26 16 24 19 20 24 27 30 21 19 21 27 28 19 31 19 29 20 25 21",
    "27 30 18 31 35 18 37 39 22 23 34 34 18 32 27 20 31 31 33 28 31 31 31 37 37 29 27 33 30 31 27 37 25 33 26 23 29 34 39 42 32 29 26 36 27 31 23 31 28 18 31 38",
    "28 31 22 26 6 30 13 25 22 21 34 16 6 22 32 9 14 14 7 25 6 17 25 18 23 12 21 13 29 24 33 9 20 24 17 10 22 38 22 8 31 29 25 28 28 25 13 15 22 26 11 23 15 12 17 13 12 21 14 21 22 11 12 19 12 25 24",
    "29 19 37 25 31 31 30 34 22 26 25 23 17 27 22 21 21 27 23 15 18 14 30 40 10 38 24 22 17 32 24 40 44 26 22 19 32 21 28 18 16 18 22 13 30 5 28 7 47 39 46 64 34",
    "30 22 22 66 22 22",
    "31 72",
    "32 22 35 38 37 9",
    "33 28 10 27 17 17 14 27 18 11 22 25 28 23 23 8 63 24 32 14 49 32 31 49 27 17 21 36 26 21 26 18 32 33 31 15 38 28 23 29 49 26 20 27 31 25 24 23 35",
    "34 21 49 100 37 31 28 28 27 27 21 45 13 64 42",
    "35 11 23 5 19 15 11 16 14 17 15 12 14 16 10",
    "36 20 32 21",
    "37 15 16 15 13 27 14 17 14 15",
    "38 21",
    "39 17 11 10 11",
    "40 16 13 12 13 15 16 20",
    "41 15 13 19",
    "42 17 20 19",
    "43 18 15 20",
    "44 15 23",
    "45 21 13 10 14 11 15 14 23 17 12 17 14 9 21",
    "46 14 17 18 6",
    "47 64 70 60 61 68 63 50 32 73 89 74 53 53 49 41 24",
    "48 36 33 40 50 27 31 42 36 29 38 38 45 26 46 39",
    "49 25 24 22 16 36 37 20",
    "50 40 48 36 52 56 59 70 63 47 60 46 51 58 48 63 78",
    "51 25 23 17 25 48 34 29 34 38 42 30 50 58 36 39 28 27 35 30 34 46 46 39 51 46 75 66 20",
    "52 45 28 35 41 43 56 37 38 50 52 33 44 37 72 47 20",
    "53 80 52 38 44 39 49 50 56 62 42 54 59 35 35 32 31 37 43 48 47 38 71 56 53",
    "54 51 25 36 54 47 71 53 59 41 42 57 50 38 31 27 33 26 40 42 31 25",
    "55 26 47 26 37 42 15 60 40 43 48 30 25 52 28 41 40 34 28 41 38 40 30 35 27 27 32 44 31",
    "56 27 26 18 17 20",
    "57 25 25 22 19 14",
    "58 21 22 18",
    "59 10 29 24 21 21",
    "60 13",
    "61 15",
    "62 25",
    "63 32 29 31 25 21 23 25 39 33 21 36 21 14 26 33 27",
    "64 31 16 23 21 13 20 40 13 27 33 34 31 13 40 58 24",
    "65 24 17 18 18 21 18 16 24 15 18 33 21 14",
    "66 24 21 29 31 26 18",
    "67 23 22 21 32 33 24",
    "68 30 30 21 23",
    "69 29 23 25 18",
    "70 10 20 13 18 28",
    "71 12 17 18",
    "72 20 15 16 16 25 21",
    "73 18 26 17 22",
    "74 16 15 15",
    "75 25",
    "76 14 18 19 16 14 20 28 13 28 39 40 29 25",
    "77 20 29 22 11 14 17 17 13 21 11 19 17 18 20 8 21 18 24 21 15 27 21",
};
// clang-format on

} // namespace

QStringList CanonTables::verseCountRows(bool orthodox)
{
    QStringList rows;
    rows.reserve(BookCount);
    for (const char *row : kRowsBeforePsalms)
        rows << QString::fromLatin1(row);
    rows << QString::fromLatin1(orthodox ? kPsalmsOrthodox : kPsalmsProtestant);
    for (const char *row : kRowsAfterPsalms)
        rows << QString::fromLatin1(row);
    return rows;
}

CanonTables::CanonTables()
{
    for (int i = 0; i < BookCount; ++i) {
        bookNames[i] = QCoreApplication::translate("CanonTables", kBookNames[i][0]);
        bookShortNames[i] = QCoreApplication::translate("CanonTables", kBookNames[i][1]);
    }
    fillPass(verseCountRows(false), lineChapterProt);
    fillPass(verseCountRows(true), lineChapterPrav);

    int book = 0;
    for (int line = 0; line < LineCount; ++line) {
        while (book < lineBook[line])
            bookFirstLine[book++] = line;
    }
    while (book <= BookCount)
        bookFirstLine[book++] = LineCount;
}

void CanonTables::fillPass(const QStringList &rows, std::array<quint8, LineCount> &lineChapter)
{
    int line = 0;
    int n = 0;
    for (const QString &row : rows) {
        const QStringList parts = row.split(QLatin1Char(' '), Qt::KeepEmptyParts);
        const auto book = static_cast<quint8>(parts.at(0).toUInt(nullptr, 10));
        for (int k = 1; k < parts.size(); ++k) {
            const uint verses = parts.at(k).toUInt(nullptr, 10);
            chapterBook[n] = book;
            chapterNumber[n] = static_cast<quint8>(k);
            ++n;
            for (uint v = 0; v < verses; ++v) {
                lineBook[line] = book;
                lineChapter[line] = static_cast<quint8>(k);
                ++line;
            }
        }
    }
    Q_ASSERT(line == LineCount && n == ChapterCount);
}

int CanonTables::firstLineOfBook(int book) const
{
    return isValidBook(book) ? bookFirstLine[book - 1] : -1;
}

int CanonTables::endLineOfBook(int book) const
{
    return isValidBook(book) ? bookFirstLine[book] : -1;
}

int CanonTables::chapterCountOfBook(int book) const
{
    if (!isValidBook(book))
        return 0;
    const int last = endLineOfBook(book) - 1;
    return lineChapterProt[last];
}

int CanonTables::verseCount(int book, int chapter, bool orthodox) const
{
    if (!isValidBook(book) || chapter < 1)
        return 0;
    const quint8 *table = chapterTable(orthodox);
    int count = 0;
    for (int line = firstLineOfBook(book), end = endLineOfBook(book); line < end; ++line) {
        if (table[line] == chapter)
            ++count;
    }
    return count;
}

int CanonTables::chapterIndex(int book, int chapter) const
{
    for (int n = 0; n < ChapterCount; ++n) {
        if (chapterBook[n] == book && chapterNumber[n] == chapter)
            return n;
    }
    return -1;
}

void CanonTables::nextBook(quint8 &testament, quint8 &book) const
{
    book = book >= BookCount ? 1 : static_cast<quint8>(book + 1);
    testament = testamentOf(book);
}

void CanonTables::previousBook(quint8 &testament, quint8 &book) const
{
    book = book <= 1 ? BookCount : static_cast<quint8>(book - 1);
    testament = testamentOf(book);
}

void CanonTables::nextChapter(quint8 &testament, quint8 &book, quint8 &chapter) const
{
    // A pair outside the sequence steps to Genesis 1, like a step past the end.
    const int n = chapterIndex(book, chapter);
    const int next = (n < 0 || n + 1 >= ChapterCount) ? 0 : n + 1;
    book = chapterBook[next];
    chapter = chapterNumber[next];
    testament = testamentOf(book);
}

void CanonTables::previousChapter(quint8 &testament, quint8 &book, quint8 &chapter) const
{
    const int n = chapterIndex(book, chapter);
    const int previous = n <= 0 ? ChapterCount - 1 : n - 1;
    book = chapterBook[previous];
    chapter = chapterNumber[previous];
    testament = testamentOf(book);
}
