#include "referenceparser.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ReferenceParser", text);
}

// English names in canon order; abbreviations that are not a beginning of the
// name follow it, separated by '|'.
// clang-format off
const char *const kEnglishNames[CanonTables::BookCount] = {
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
    for (int book = 1; book <= CanonTables::BookCount; ++book) {
        for (const QString &name : {canon.bookNames[book - 1], canon.bookShortNames[book - 1]}) {
            addAlias(name, book);
            prefixable.append({key(name), book});
        }
        const QStringList english = QString::fromUtf8(kEnglishNames[book - 1]).split(QLatin1Char('|'));
        for (int i = 0; i < english.size(); ++i) {
            addAlias(english.at(i), book);
            if (i == 0)
                prefixable.append({key(english.at(i)), book});
        }
    }
    for (const auto &abbreviation : kBulgarianAbbreviations)
        addAlias(QString::fromUtf8(abbreviation.alias), abbreviation.book);
    for (const auto &title : kBulgarianTitles) {
        addAlias(QString::fromUtf8(title.name), title.book);
        prefixable.append({key(QString::fromUtf8(title.name)), title.book});
    }
}

void ReferenceParser::addAlias(const QString &alias, int book)
{
    QList<int> &books = exact[key(alias)];
    if (!books.contains(book))
        books.append(book);
}

QString ReferenceParser::key(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text.toCaseFolded()) {
        if (c.isLetterOrNumber())
            result.append(c);
    }
    return result;
}

QList<int> ReferenceParser::booksMatching(const QString &name) const
{
    const QString typed = key(name);
    if (typed.isEmpty())
        return {};
    const auto found = exact.constFind(typed);
    if (found != exact.constEnd())
        return found.value();
    QList<int> books;
    for (const auto &[form, book] : prefixable) {
        if (form.startsWith(typed) && !books.contains(book))
            books.append(book);
    }
    return books;
}

QStringList ReferenceParser::completions() const
{
    QStringList names;
    for (int book = 0; book < CanonTables::BookCount; ++book) {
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
        for (const int book : books)
            result.candidates.append(canon.bookNames[book - 1]);
        result.error = tr(kAmbiguous).arg(bookText, result.candidates.join(QStringLiteral(", ")));
        return result;
    }

    const int book = books.first();
    const QString &bookName = canon.bookNames[book - 1];
    const int chapter = match.capturedView(2).isEmpty() ? 1 : match.capturedView(2).toInt();
    const int chapters = canon.chapterCountOfBook(book);
    if (!canon.hasChapter(book, chapter)) {
        result.error = chapters == 1 ? tr(kOnlyOneChapter).arg(bookName)
                                     : tr(kChapterOutOfRange).arg(bookName).arg(chapters).arg(chapter);
        return result;
    }

    const int verses = canon.verseCount(book, chapter, numbering == Numbering::Orthodox);
    const int verse = match.capturedView(3).toInt();
    const int lastVerse = match.capturedView(4).isEmpty() ? verse : match.capturedView(4).toInt();
    for (const int number : {verse, lastVerse}) {
        if (!match.capturedView(3).isEmpty() && (number < 1 || number > verses)) {
            result.error = tr(kVerseOutOfRange).arg(bookName).arg(chapter).arg(verses).arg(number);
            return result;
        }
    }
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
