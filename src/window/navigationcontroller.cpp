/*
 * Builds the window's canon navigation: four step actions, and a books tree with a checkable
 * action that shows the tree's tool bar. Each step and each choice in the tree ends in
 * WindowContext::showChapter, so neither changes the window state directly. step reads the
 * position from the state and moves a copy of it through the canon tables. setBars must run before
 * setReadingMode, which uses the steps bar. The tree action's handlers check for the bar, and
 * setBars then matches the bar's visibility to the action's check mark.
 */
#include "navigationcontroller.h"

#include "panels/bookstreewidget.h"
#include "window/mainobject.h"

#include <QAction>
#include <QHeaderView>
#include <QToolBar>

#include <algorithm>

namespace {
constexpr int kTreeWidth = 151;
} // namespace

NavigationController::NavigationController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    // Ctrl with PageUp and PageDown steps by chapter; adding Shift steps by book.
    m_previousBookAct =
        WindowContext::makeAction(this, "previousBookAct", QStringLiteral(":/images/previousbook.png"),
                                  tr("Предходна книга"), tr("Показва първата глава от предходната книга"));
    m_previousBookAct->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp));
    connect(m_previousBookAct, &QAction::triggered, this, [this] { step(Step::PreviousBook); });
    m_previousChapterAct =
        WindowContext::makeAction(this, "previousChapterAct", QStringLiteral(":/images/previouschapter.png"),
                                  tr("Предходна глава"), tr("Показва предходната глава"));
    m_previousChapterAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    connect(m_previousChapterAct, &QAction::triggered, this, [this] { step(Step::PreviousChapter); });
    m_nextChapterAct = WindowContext::makeAction(this, "nextChapterAct", QStringLiteral(":/images/nextchapter.png"),
                                                 tr("Следваща глава"), tr("Показва следващата глава"));
    m_nextChapterAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    connect(m_nextChapterAct, &QAction::triggered, this, [this] { step(Step::NextChapter); });
    m_nextBookAct = WindowContext::makeAction(this, "nextBookAct", QStringLiteral(":/images/nextbook.png"),
                                              tr("Следваща книга"), tr("Показва първата глава от следващата книга"));
    m_nextBookAct->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown));
    connect(m_nextBookAct, &QAction::triggered, this, [this] { step(Step::NextBook); });

    m_treeAct = WindowContext::makeAction(this, "treeToolBarAct", QStringLiteral(":/images/treetoolbar.png"),
                                          tr("Дърво с книгите"), tr("Показва/скрива дървото с книгите"));
    m_treeAct->setCheckable(true);
    m_treeAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    // On the checked state, so that every way of toggling it agrees with the bar.
    connect(m_treeAct, &QAction::toggled, this, [this](bool on) {
        // The action can be toggled before setBars runs; the bar then takes the check mark from
        // setBars instead.
        if (m_treeBar)
            m_treeBar->setVisible(on);
    });
    // Asked for by its command (the key, the menu, the button), the tree takes the
    // keyboard: Ctrl+B is the tree's keyboard path. A toggle from elsewhere leaves
    // the keyboard where it is.
    connect(m_treeAct, &QAction::triggered, this, [this](bool on) {
        // Qt emits toggled before triggered for a checkable action, so the handler above has
        // already shown the bar. The visibility check keeps focus off a tree whose bar is missing
        // or hidden.
        if (on && m_treeBar && m_treeBar->isVisible())
            m_booksTree->setFocus(Qt::ShortcutFocusReason);
    });

    m_booksTree = new BooksTreeWidget;
    m_booksTree->setObjectName(QStringLiteral("booksTree"));
    m_booksTree->setAccessibleName(tr("Книги на Библията"));
    m_booksTree->header()->setSectionResizeMode(QHeaderView::Stretch);
    // Wide enough for the longest book name in the current font, never narrower than before.
    const int treeWidth = std::max(kTreeWidth, m_booksTree->contentWidth());
    // Minimum and maximum are the same width, so the tree keeps that width whatever the window's
    // size, and the stretched header fills it.
    m_booksTree->setMinimumSize(treeWidth, 0);
    m_booksTree->setMaximumSize(treeWidth, QWIDGETSIZE_MAX);
    connect(m_booksTree, &BooksTreeWidget::bookChanged, this, [this](quint8 testament, quint8 book, quint8 chapter) {
        // The fourth argument is the verse, as PlanController passes it, so a book picked in the
        // tree opens at verse 1.
        m_context.showChapter(testament, book, chapter, 1);
    });
}

QList<QAction *> NavigationController::stepActions() const
{
    // A new list on each call; setReadingMode walks it to enable or disable all four together.
    return {m_previousBookAct, m_previousChapterAct, m_nextChapterAct, m_nextBookAct};
}

void NavigationController::setBars(QToolBar *stepsBar, QToolBar *treeBar)
{
    m_stepsBar = stepsBar;
    m_treeBar = treeBar;
    m_treeBar->setVisible(m_treeAct->isChecked());
}

void NavigationController::setReadingMode(ReadingMode mode)
{
    const bool normal = mode == ReadingMode::Normal;
    m_booksTree->setEnabled(normal);
    for (QAction *action : stepActions())
        action->setEnabled(normal);
    // The tree is no way through the plan either: its key must not show it greyed.
    m_treeAct->setEnabled(normal);
    m_stepsBar->setVisible(normal);
    // Left hidden on the way back, until the reader asks for it again.
    if (!normal)
        m_treeAct->setChecked(false);
}

void NavigationController::step(Step step)
{
    // The state is read through a const reference and the position is copied, so the window moves
    // only when showChapter runs.
    const WindowState &state = *m_context.state;
    const CanonTables &tables = m_context.model->tables;
    quint8 testament = state.testament;
    quint8 book = state.book;
    quint8 chapter = state.chapter;
    switch (step) {
    case Step::PreviousBook:
        tables.previousBook(testament, book);
        // A book step resets the chapter to 1 whatever chapter was being read, for example from
        // chapter 5 of one book to chapter 1 of the previous one.
        chapter = 1;
        break;
    case Step::PreviousChapter:
        tables.previousChapter(testament, book, chapter);
        break;
    case Step::NextChapter:
        tables.nextChapter(testament, book, chapter);
        break;
    case Step::NextBook:
        tables.nextBook(testament, book);
        chapter = 1;
        break;
    }
    m_context.showChapter(testament, book, chapter, 1);
}
