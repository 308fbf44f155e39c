#pragma once

#include "translationcatalogue.h"

class QBitArray;

// Composes the page of one chapter: a table with a column per selected
// translation, or an explanatory page (title "<<< >>>") when there is nothing to
// show. Reads only the chapter's book from each file, from its recorded start.
class ChapterRenderer
{
public:
    // Title of the explanatory pages; the display controller recognises it.
    static const QString &sentinelTitle();

    ChapterRenderer(const CanonTables &canon, const QList<TranslationEntry> &translations, const QString &appDir);

    // numbering picks the Psalms columns. A book outside 1..77 or
    // a chapter the book lacks gives the two header rows and no verse rows.
    bool render(const QBitArray &activeTrs, Numbering numbering, quint8 book, quint8 chapter, QString &title,
                QString &html) const;

private:
    void renderNoFiles(QString &title, QString &html) const;
    void renderNothingSelected(QString &title, QString &html) const;

    const CanonTables &canon;
    const QList<TranslationEntry> &translations;
    QString appDir;
};
