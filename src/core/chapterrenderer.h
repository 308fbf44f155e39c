#pragma once

#include "translationcatalogue.h"

class QBitArray;

// The chapter table as render() laid it out, to read a selection of its cells
// back: which translation each column shows, how the page numbers its rows and
// which verse line each verse row holds. Empty (no columns) for the explanatory pages.
struct ChapterPage {
    // A chapter's table, or a page that explains why there is none (no translation
    // files, none chosen): the window shows the latter without the highlighter.
    enum class Kind { Chapter, Explanation };
    Kind kind = Kind::Chapter;
    struct Column {
        QString name;
        // The translation's own chapter of each verse line (its numbering).
        const quint8 *chapters = nullptr;
    };
    quint8 book = 0;
    // The page's numbering: the chapter of each verse line as the page numbers it.
    Numbering numbering = Numbering::Protestant;
    const quint8 *display = nullptr;
    QList<Column> columns;
    // Rows above the first verse row: the names, the chapter headings and, when a
    // file needs one, the row of warnings.
    int headerRows = 0;
    // Verse line (0..37055) of each verse row, top down.
    QList<int> rowLines;
    // Each verse row's cells, one per column, as the file has the line ("16.Текст");
    // empty where the cell is.
    QList<QStringList> cells;
};

// Composes the page of one chapter: a table with a column per selected
// translation, or an explanatory page (title "<<< >>>", kind Explanation) when
// there is nothing to show. Reads only the chapter's lines from each file, at their recorded offsets.
class ChapterRenderer
{
public:
    // Rows of a chapter table above its verse rows: the translations' names and
    // their chapter headings.
    static constexpr int HeaderRows = 2;

    ChapterRenderer(const CanonTables &canon, const QList<TranslationEntry> &translations, const QString &appDir);

    // numbering picks the Psalms columns. A book outside 1..77 or
    // a chapter the book lacks gives the two header rows and no verse rows. When
    // `page` is given, it receives the kind of page and the layout of the table drawn.
    bool render(const QBitArray &activeTrs, Numbering numbering, quint8 book, quint8 chapter, QString &title,
                QString &html, ChapterPage *page = nullptr) const;
    // The layout render() gives the page, without keeping its text.
    ChapterPage page(const QBitArray &activeTrs, Numbering numbering, quint8 book, quint8 chapter) const;
    // The chapter of each verse line as the page numbers it, without drawing the
    // page; null when no translation is shown.
    const quint8 *displayTable(const QBitArray &activeTrs, Numbering numbering) const;

    // The page's way to the translation manager: a link the window answers by
    // opening the manager (core draws no widgets).
    static QString translationManagerLink();

private:
    void renderNoFiles(QString &title, QString &html) const;
    void renderNothingSelected(QString &title, QString &html) const;
    QList<const TranslationEntry *> shownEntries(const QBitArray &activeTrs) const;
    // Chapter of each verse line as the page numbers it.
    const quint8 *displayChapters(const QList<const TranslationEntry *> &shown, Numbering numbering) const;
    // The row of translation names and the row of each one's chapter heading.
    void appendHeaderRows(const QList<const TranslationEntry *> &shown, const QString &bookName, quint8 chapter,
                          int chapterLine, QString &html) const;
    // One row per verse of the chapter, read from every shown file in step.
    void appendVerseRows(const QList<const TranslationEntry *> &shown, const quint8 *display,
                         CanonTables::LineRange chapterLines, QString &html, ChapterPage *page) const;

    const CanonTables &canon;
    const QList<TranslationEntry> &translations;
    QString appDir;
};
