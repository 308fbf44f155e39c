#pragma once

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

class Highlighter;
class MainWindow;
class QMouseEvent;
class QTextTable;

// The central, read-only view of a window. It shows one page at a time; whoever
// fills it calls setPageKind(), then resetPage(), then fills it (setHtml,
// setPlainText, insertPageText, insertPageHtml). On a chapter page a press on a
// verse row tints the row and makes its verse the window's current verse.
class TextView : public QTextEdit
{
    Q_OBJECT

public:
    explicit TextView(QWidget *parent = nullptr);

    // Stores the window and prepares the first (empty) page.
    void setOwnerWindow(MainWindow *window);
    // Writes the owner window's pageKind: 1 text page, 2 results page.
    void setPageKind(quint8 kind);
    // Empties the document and gives the highlighter its base rules (and the
    // verse mark on a text page).
    void resetPage();
    // Insert at the page's insertion point, which follows text inserted before it.
    void insertPageText(const QString &text);
    void insertPageHtml(const QString &html);

    QTextCursor insertCursor;
    // Table under the text cursor at the last handled press or release; null
    // when that was outside any table.
    QTextTable *currentTable = nullptr;
    QTextCharFormat textFormat;
    // Row of currentTable that carries the tint; -1 when none does.
    int markedRow = -1;
    MainWindow *ownerWindow = nullptr;
    // Created by the first resetPage(); owned by the document.
    Highlighter *highlighter = nullptr;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // On a results page, opens the chapter of the result line in a new window
    // (textviewresults.cpp).
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void markVerseRow(bool mark);
    void setRowBackground(int row, const QColor &colour);
};
