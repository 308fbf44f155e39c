/*
 * Builds the bytes of a test translation file and writes them out: a header line, then one line
 * per canon verse line, each naming its own book, chapter and verse in the numbering the header
 * gives. build picks the chapter table for that numbering, numbers the verses with verseNumbers
 * and asks shape.text, or else defaultText, for each line. write puts build's result in a file.
 * lineOf goes the other way, from a verse back to its line index in the same table.
 */
#include "fixturewriter.h"

#include <QFile>

QList<int> FixtureWriter::verseNumbers(const CanonTables &canon, bool orthodox)
{
    const quint8 *chapters = canon.chapterTable(orthodox);
    QList<int> numbers(CanonTables::LineCount);
    // A line starts a new count at 1 when its book or chapter differs from the line before. For
    // example, the first line of Genesis 2 gets 1 and the next line gets 2, so no chapter number
    // needs to be stored.
    for (int line = 0; line < CanonTables::LineCount; ++line) {
        const bool sameChapter =
            line > 0 && canon.lineBook[line] == canon.lineBook[line - 1] && chapters[line] == chapters[line - 1];
        numbers[line] = sameChapter ? numbers[line - 1] + 1 : 1;
    }
    return numbers;
}

int FixtureWriter::lineOf(const CanonTables &canon, int book, int chapter, int verse, bool orthodox)
{
    const quint8 *chapters = canon.chapterTable(orthodox);
    int seen = 0;
    // firstLineOfBook gives -1 for a book outside the canon, so `line >= 0` ends the loop at once
    // and the call returns -1.
    for (int line = canon.firstLineOfBook(book); line >= 0 && line < canon.endLineOfBook(book); ++line) {
        // seen counts only the lines of the asked chapter, so the verse-th such line is the
        // answer. A verse past the chapter's end falls through to -1.
        if (chapters[line] == chapter && ++seen == verse)
            return line;
    }
    return -1;
}

QByteArray FixtureWriter::defaultText(const CanonTables &canon, int book, int chapter, int verse)
{
    // %1 appears twice, so the verse shows both in front and after the colon. Verse 3 of Genesis 1
    // gives "3. <short name> 1:3". bookShortNames is indexed from 0, hence book - 1.
    return QStringLiteral("%1. %2 %3:%1")
        .arg(QString::number(verse), canon.bookShortNames[book - 1], QString::number(chapter))
        .toUtf8();
}

QByteArray FixtureWriter::build(const CanonTables &canon, const FixtureShape &shape)
{
    // Only a null header is built from the fields. An empty but non-null header is written as it
    // stands.
    const QString header = shape.header.isNull()
                               ? QStringLiteral("version=%1^numbering=%2^name=%3^description=%4^info=%5")
                                     .arg(shape.version, shape.numbering, shape.name, shape.description, shape.info)
                               : shape.header;
    // Only "1" selects the Protestant chapter table; any other numbering text, valid or not, uses
    // the Orthodox one.
    const bool orthodox = shape.numbering != QLatin1String("1");
    const quint8 *chapters = canon.chapterTable(orthodox);
    const QList<int> verses = verseNumbers(canon, orthodox);

    QByteArray data = header.toUtf8() + shape.lineEnd;
    data.reserve(CanonTables::LineCount * 32);
    // lineCount is capped at the canon's line count. A count of 0 or less writes the header alone.
    for (int line = 0; line < shape.lineCount && line < CanonTables::LineCount; ++line) {
        const int book = canon.lineBook[line];
        const int chapter = chapters[line];
        data += shape.text ? shape.text(line, book, chapter, verses[line])
                           : defaultText(canon, book, chapter, verses[line]);
        data += shape.lineEnd;
    }
    return data;
}

bool FixtureWriter::write(const QString &path, const CanonTables &canon, const FixtureShape &shape)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray data = build(canon, shape);
    // Returns false both when the file can't be opened and when fewer bytes were written than
    // built.
    return file.write(data) == data.size();
}
