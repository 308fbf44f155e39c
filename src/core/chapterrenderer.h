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

    // The page's way to the translation manager: a link the window answers by
    // opening the manager (core draws no widgets).
    static QString translationManagerLink();

private:
    void renderNoFiles(QString &title, QString &html) const;
    void renderNothingSelected(QString &title, QString &html) const;
    // Chapter of each verse line as the page numbers it.
    const quint8 *displayChapters(const QList<const TranslationEntry *> &shown, Numbering numbering) const;
    // The row of translation names and the row of each one's chapter heading.
    void appendHeaderRows(const QList<const TranslationEntry *> &shown, const QString &bookName, quint8 chapter,
                          int chapterLine, QString &html) const;
    // One row per verse of the chapter, read from every shown file in step.
    void appendVerseRows(const QList<const TranslationEntry *> &shown, const quint8 *display, quint8 book,
                         quint8 chapter, int chapterLine, QString &html) const;

    const CanonTables &canon;
    const QList<TranslationEntry> &translations;
    QString appDir;
};
