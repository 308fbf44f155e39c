#pragma once

#include <QIcon>
#include <QTreeWidget>

class QEvent;
class QKeyEvent;
class QMouseEvent;

// The tree of the canon on the window's books-tree bar: two testaments, their
// books and each book's chapters. Choosing a book or chapter emits bookChanged;
// showPosition() follows what the window shows without emitting. A book's
// chapters are made the first time it is opened (or shown), so a window starts
// without 1,361 items it may never show; the book shows its expand arrow before.
// Its colours (orange testaments, books in their testament's accent) are the
// reader's palette for the view's base colour, so they follow the theme.
class BooksTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit BooksTreeWidget();

    // The width at which every book label shows whole beside the vertical scroll bar.
    int contentWidth() const;

    // Selects the chapter's item. Positions outside the tree are ignored.
    void showPosition(quint8 testament, quint8 book, quint8 chapter);

    QTreeWidgetItem *oldTestamentItem = nullptr;
    QTreeWidgetItem *newTestamentItem = nullptr;
    quint8 shownTestament = 0;
    quint8 shownBook = 0;
    quint8 shownChapter = 0;

signals:
    void bookChanged(quint8 newTestamentCode, quint8 newBookCode, quint8 newChapterCode);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Gives the items the palette's colours for the view's base colour.
    void recolour();
    // Gives a book's item its chapters unless it has them; other items are left alone.
    void ensureChapters(QTreeWidgetItem *bookItem);
    void activateItem(QTreeWidgetItem *item);

    QIcon oldChapterIcon;
    QIcon newChapterIcon;
};
