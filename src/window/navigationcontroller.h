#pragma once

#include "core/windowstate.h"
#include "window/windowcontext.h"

#include <QList>
#include <QObject>

class BooksTreeWidget;
class QAction;
class QToolBar;

// Moving through the canon: the steps to the previous or next book and chapter,
// and the books tree with the toggle that shows it.
class NavigationController : public QObject
{
    Q_OBJECT

public:
    NavigationController(const WindowContext &context, QObject *parent);

    // Previous book, previous chapter, next chapter, next book.
    QList<QAction *> stepActions() const;
    // Shows and hides the tree's tool bar.
    QAction *treeAction() const { return m_treeAct; }
    BooksTreeWidget *booksTree() const { return m_booksTree; }
    // The tool bars of the steps and of the tree; set once the bars exist.
    void setBars(QToolBar *stepsBar, QToolBar *treeBar);

    // The steps and the tree are offered in normal reading only.
    void setReadingMode(ReadingMode mode);

private:
    enum class Step { PreviousBook, PreviousChapter, NextChapter, NextBook };
    // From the reading position; a book step lands on the book's first chapter.
    void step(Step step);

    const WindowContext &m_context;
    QAction *m_previousBookAct = nullptr;
    QAction *m_previousChapterAct = nullptr;
    QAction *m_nextChapterAct = nullptr;
    QAction *m_nextBookAct = nullptr;
    QAction *m_treeAct = nullptr;
    BooksTreeWidget *m_booksTree = nullptr;
    QToolBar *m_stepsBar = nullptr;
    QToolBar *m_treeBar = nullptr;
};
