#pragma once

#include "core/canontables.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Writes translation files laid out by the canon tables, for tests.
//
// By default every verse line reads "V. <short name> C:V" in the file's own
// numbering (e.g. "3. Битие 1:3"), so a test can see which verse it got.
struct FixtureShape {
    // Header fields; `header` replaces all of them when set.
    QString version = QStringLiteral("1");
    QString numbering = QStringLiteral("1");
    QString name = QStringLiteral("Тест");
    QString description = QStringLiteral("Описание");
    QString info = QStringLiteral("Информация");
    QString header;

    // Full text of verse line `line` (book, chapter and verse in the file's own
    // numbering), without the line break. Null: the default text.
    std::function<QByteArray(int line, int book, int chapter, int verse)> text;
    QByteArray lineEnd = "\n";
    // Number of verse lines written: fewer than 37056 cuts the file short.
    int lineCount = CanonTables::LineCount;
};

class FixtureWriter
{
public:
    static QByteArray build(const CanonTables &canon, const FixtureShape &shape);
    static bool write(const QString &path, const CanonTables &canon, const FixtureShape &shape);
    static QByteArray defaultText(const CanonTables &canon, int book, int chapter, int verse);
    // Verse number of each line within its chapter, in a numbering.
    static QList<int> verseNumbers(const CanonTables &canon, bool orthodox);
    // Verse line index of book/chapter/verse in a numbering, or -1.
    static int lineOf(const CanonTables &canon, int book, int chapter, int verse, bool orthodox);
};
