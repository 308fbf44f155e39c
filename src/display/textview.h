#pragma once

#include "core/readeroptions.h"
#include "core/windowstate.h"

#include <QColor>
#include <QHash>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

class Highlighter;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QTextTable;

// The central, read-only view of a window. It shows one page at a time; whoever
// fills it calls setPageKind(), then resetPage(), then fills it (setPageHtml,
// setPlainText, insertPageText, insertPageHtml). On a chapter page a press on a
// verse row, or Alt+Down / Alt+Up from the marked verse, tints the row and reports
// the verse (verseClicked); on a results page Return reports the result line for
// this window, Ctrl+Return and a double-click for a new one (resultLineActivated).
// It keeps a keyboard caret, so a screen reader follows the reading, and shows a
// focus frame. The view knows no window: it draws what it is told and reports upward.
class TextView : public QTextEdit
{
    Q_OBJECT

public:
    // Where a result line is to be opened.
    enum class LineTarget { ThisWindow, NewWindow };
    Q_ENUM(LineTarget)
    enum class VerseStep { Previous, Next };

    explicit TextView(QWidget *parent = nullptr);

    // Emits pageKindChanged.
    void setPageKind(PageKind pageKind);
    PageKind pageKind() const { return kind; }
    // The place on show: the testament picks the colours, the verse is the one a
    // text page marks on its next resetPage().
    void setPosition(quint8 testament, quint8 verse);
    // Accent colours of the digits and verse mark, and row tints, per testament.
    void setColours(const QColor &ot, const QColor &nt, const QColor &otRow, const QColor &ntRow);
    // Every colour of the page from the theme's palette: the highlighter's, the row
    // tints, and the page HTML's own colours from the next page on.
    void setReaderPalette(const ReaderPalette &palette);
    const ReaderPalette &readerPalette() const { return pagePalette; }
    // Backgrounds the reader gave rows of the page's table (highlighted verses), by
    // row; rows left out go back to the page's colour. The marked verse's tint is
    // mixed with its row's colour, so both show; a new page starts without any.
    void setRowColours(const QHash<int, QColor> &colours);
    const QHash<int, QColor> &rowColours() const { return restingColours; }
    // The page HTML, its colours turned to the view's palette.
    void setPageHtml(const QString &html);
    // Empties the document and gives the highlighter its base rules (and the
    // verse mark on a text page).
    void resetPage();
    // Insert at the page's insertion point, which follows text inserted before it.
    void insertPageText(const QString &text);
    void insertPageHtml(const QString &html);
    // Scrolls so that the line at this document position is at the top (as far as
    // the page reaches).
    void bringToTop(int position);
    // What a screen reader says of the marked verse ("Битие 1:3"), as the view's
    // accessible description; a new page clears it.
    void setVerseReference(const QString &reference);
    // Marks the verse after (before) the caret's verse row, or the marked verse when
    // the caret is on none, as a press on it would, and puts the caret at the start of
    // its row, in view; false at the chapter's last (first) verse or on another page.
    bool stepVerse(VerseStep step);

    QTextCursor insertCursor;
    // Table under the text cursor at the last handled press or release; null
    // when that was outside any table.
    QTextTable *currentTable = nullptr;
    QTextCharFormat textFormat;
    // Row of currentTable that carries the tint; -1 when none does.
    int markedRow = -1;
    // Created by the first resetPage(); owned by the document.
    Highlighter *highlighter = nullptr;

signals:
    void pageKindChanged(PageKind kind);
    // A press on the row of this verse of a chapter page, or Alt+Down / Alt+Up onto it.
    void verseClicked(quint8 verse);
    // Return (this window), Ctrl+Return or a double-click (a new window) on this
    // line of a results page.
    void resultLineActivated(const QString &line, TextView::LineTarget target);
    // A click (without dragging a selection) on a link of the page: its href.
    void linkActivated(const QString &link);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // On a results page, opens the chapter of the result line in a new window
    // (textviewresults.cpp).
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // A ring of the palette's highlight along the inside of `around`.
    void drawFocusFrame(QPainter &painter, const QRect &around) const;
    // Return on a results page (textviewresults.cpp); false when the key is not one.
    bool activateResultLine(const QKeyEvent *event);
    // Return with the caret on a link: as a click on it; false when there is none.
    bool activateLinkAtCaret();
    void makeHighlighter();
    void holdScrollBar();
    void keepPlace();
    void returnToPlace();
    // Sets the vertical bar to `top`, though the bar may not know the page's height yet.
    void scrollTo(int top);
    void markVerseRow(bool mark);
    // Tints `row` of currentTable, highlights the verse and reports it.
    void markVerse(int row, quint8 verse);
    // The verse number of a row: of its first cell that starts with "12.", else 0.
    static int verseOfRow(const QTextTable *table, int row);
    // The page's first table, or null.
    QTextTable *pageTable() const;
    void setRowBackground(int row, const QColor &colour);
    static void paintRow(QTextTable *table, int row, const QColor &colour);
    // Back to the row's own colour (its highlight, else the page's) once the mark leaves it.
    void restRow(int row);
    // The marked verse's tint over `row`.
    QColor markColour(int row) const;

    // Where the first line on screen starts in the document, kept while the
    // highlighter re-formats the page; -1 when nothing is kept.
    int keptPosition = -1;
    // How far the screen's top lies below the top of that line's paragraph.
    int keptOffset = 0;
    // The scroll bar is kept on show until the page being filled is in.
    bool scrollBarHeld = false;
    PageKind kind = PageKind::Text;
    quint8 shownTestament = 1;
    quint8 shownVerse = 1;
    QColor otRowColour{232, 243, 255};
    QColor ntRowColour{255, 240, 240};
    ReaderPalette pagePalette = ReaderPalette::light();
    QHash<int, QColor> restingColours;
};
