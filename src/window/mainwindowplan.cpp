// The systematic reading plan of a window: entering and leaving it, and stepping
// through the chapters of a group and from group to group.

#include "mainwindow.h"

#include "core/readingplan.h"
#include "panels/bookstreewidget.h"
#include "search/searchbooksmenu.h"
#include "window/mainobject.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

void MainWindow::createPlanActions()
{
    // Normal reading starts checked. Both mode actions join an exclusive QActionGroup, so checking
    // one unchecks the other.
    m_normallyReadAct = makeAction("normallyReadAct", QString(), tr("Нормално четене"), tr("Режим на нормално четене"));
    m_normallyReadAct->setCheckable(true);
    m_normallyReadAct->setChecked(true);
    connect(m_normallyReadAct, &QAction::triggered, this, &MainWindow::SlotNormallyRead);
    m_systematicallyReadAct =
        makeAction("systematicallyReadAct", QString(), tr("Систематично четене"), tr("Режим на систематично четене"));
    m_systematicallyReadAct->setCheckable(true);
    connect(m_systematicallyReadAct, &QAction::triggered, this, &MainWindow::SlotSystematicallyRead);
    m_readingModeGroup = new QActionGroup(this);
    m_readingModeGroup->setObjectName(QStringLiteral("readingModeGroup"));
    for (QAction *action : {m_normallyReadAct, m_systematicallyReadAct}) {
        m_readingModeGroup->addAction(action);
        place(m_readingMenu, Place::ReadingMode, action);
    }

    m_previousChaptersSysReadAct = makeAction(
        "previousChaptersSysReadAct", QStringLiteral(":/images/previousdailygroup.png"), tr("Предходна група глави"),
        tr("Режим на ежедневно четене.\nПоказва предходната група (прочетени) глави"));
    connect(m_previousChaptersSysReadAct, &QAction::triggered, this, &MainWindow::SlotPreviousChaptersSysRead);
    m_previousChapterSysReadAct = makeAction(
        "previousChapterSysReadAct", QStringLiteral(":/images/previouschapter.png"), tr("Предходна глава от групата"),
        tr("Режим на ежедневно четене.\nПоказва предходната глава от групата"));
    connect(m_previousChapterSysReadAct, &QAction::triggered, this, &MainWindow::SlotPreviousChapterSysRead);
    m_nextChapterSysReadAct =
        makeAction("nextChapterSysReadAct", QStringLiteral(":/images/nextchapter.png"), tr("Следваща глава от групата"),
                   tr("Режим на ежедневно четене.\nПоказва следващата глава от групата."));
    connect(m_nextChapterSysReadAct, &QAction::triggered, this, &MainWindow::SlotNextChapterSysRead);
    m_nextChaptersSysReadAct =
        makeAction("nextChaptersSysReadAct", QStringLiteral(":/images/nextdailygroup.png"), tr("Следваща група глави"),
                   tr("Режим на ежедневно четене.\nПоказва следващата група глави за четене."));
    connect(m_nextChaptersSysReadAct, &QAction::triggered, this, &MainWindow::SlotNextChaptersSysRead);
    // The four step actions start disabled, and only showSysReadPosition enables them. Each sits
    // in both the reading menu and the plan toolbar, so both places share one enabled state.
    for (QAction *action : {m_previousChaptersSysReadAct, m_previousChapterSysReadAct, m_nextChapterSysReadAct,
                            m_nextChaptersSysReadAct}) {
        action->setEnabled(false);
        place(m_readingMenu, Place::ReadingSteps, action);
        place(m_sysReadToolBar, Place::PlanBar, action);
    }
    // The position label follows the step buttons. The whole bar stays hidden until the plan is
    // entered.
    place(m_sysReadToolBar, Place::PlanBar, m_sysReadLabel);
    m_sysReadToolBar->hide();

    m_sysReadToolBarAct =
        makeAction("sysReadToolBarAct", QStringLiteral(":/images/systematicallyread.png"), tr("Систематично четене"),
                   tr("Показва/скрива лентата с инструменти за систематично (ежедневно) четене"));
    // The toggle's check mark tracks whether plan mode is on. SlotSystematicallyRead and
    // SlotNormallyRead set it each time.
    m_sysReadToolBarAct->setCheckable(true);
    connect(m_sysReadToolBarAct, &QAction::triggered, this, &MainWindow::SlotSysReadToolBar);
    place(m_mainToolBar, Place::MainBarPlan, m_sysReadToolBarAct);
}

void MainWindow::SlotSystematicallyRead()
{
    // The plan's position survives leaving the plan, so entering again resumes at the same group,
    // chapter and verse.
    m_state.readingMode = ReadingMode::Systematic;
    // A position from a damaged store would break the plan's invariants.
    ReadingPlan::clampPosition(m_state.sysReadGroup, m_state.sysReadChapter, m_state.sysReadVerse);

    m_systematicallyReadAct->setChecked(true);
    m_sysReadToolBarAct->setChecked(true);
    m_sysReadToolBar->show();
    // The tree toolbar is hidden below, so its toggle is unchecked to match.
    m_treeToolBarAct->setChecked(false);

    // While the plan is on, the tree, the search and the book and chapter steps are disabled and
    // their toolbars hidden. The reader then moves only through the plan's four steps.
    m_booksTree->setEnabled(false);
    m_searchEdit->setEnabled(false);
    m_searchMenu->setEnabled(false);
    for (QAction *action : {m_previousBookAct, m_previousChapterAct, m_nextChapterAct, m_nextBookAct})
        action->setEnabled(false);
    m_navigationToolBar->hide();
    m_searchToolBar->hide();
    m_treeToolBar->hide();

    // This must run before showSysReadPosition, because both the step checks and the label read
    // the size of sysReadChapters.
    ReadingPlan::groupChapters(m_mainObject->tables, m_state.sysReadGroup, m_state.sysReadChapters);
    showSysReadPosition();
}

void MainWindow::SlotNormallyRead()
{
    // Only the mode and the controls change here. The plan position is left as it is for the next
    // entry.
    m_state.readingMode = ReadingMode::Normal;
    m_normallyReadAct->setChecked(true);
    // The plan steps are disabled so that their shortcuts or buttons cannot move the plan outside
    // plan mode.
    for (QAction *action :
         {m_previousChaptersSysReadAct, m_previousChapterSysReadAct, m_nextChapterSysReadAct, m_nextChaptersSysReadAct})
        action->setEnabled(false);
    m_sysReadToolBarAct->setChecked(false);
    m_sysReadToolBar->hide();

    m_booksTree->setEnabled(true);
    m_searchEdit->setEnabled(true);
    m_searchMenu->setEnabled(true);
    for (QAction *action : {m_previousBookAct, m_previousChapterAct, m_nextChapterAct, m_nextBookAct})
        action->setEnabled(true);
    m_navigationToolBar->show();
    m_searchToolBar->show();
    // The tree bar stays hidden until the reader asks for it again.

    showChapter(m_state.testament, m_state.book, m_state.chapter, m_state.verse);
}

void MainWindow::SlotSysReadToolBar()
{
    // The menu's check marks follow the toggle, so both always agree.
    if (m_sysReadToolBarAct->isChecked()) {
        m_systematicallyReadAct->setChecked(true);
        SlotSystematicallyRead();
    } else {
        m_normallyReadAct->setChecked(true);
        SlotNormallyRead();
    }
}

// The four steps are reached through actions that are disabled at the plan's bounds.

void MainWindow::SlotNextChaptersSysRead()
{
    stepPlan(ReadingPlan::Step::NextGroup);
}

void MainWindow::SlotPreviousChaptersSysRead()
{
    stepPlan(ReadingPlan::Step::PreviousGroup);
}

void MainWindow::SlotNextChapterSysRead()
{
    stepPlan(ReadingPlan::Step::NextChapter);
}

void MainWindow::SlotPreviousChapterSysRead()
{
    stepPlan(ReadingPlan::Step::PreviousChapter);
}

void MainWindow::stepPlan(ReadingPlan::Step step)
{
    // The plan's group, chapter, verse and chapter list are handed to ReadingPlan::step. The page
    // and the buttons are refreshed only when it returns true.
    if (ReadingPlan::step(m_mainObject->tables, step, m_state.sysReadGroup, m_state.sysReadChapter,
                          m_state.sysReadVerse, m_state.sysReadChapters))
        showSysReadPosition();
}

void MainWindow::showSysReadPosition()
{
    // Each step is offered exactly when the plan has somewhere to go that way.
    const auto offer = [this](QAction *action, ReadingPlan::Step step) {
        // The check uses the chapter count of the current group, so this must run after
        // sysReadChapters is filled.
        action->setEnabled(ReadingPlan::canStep(step, m_state.sysReadGroup, m_state.sysReadChapter,
                                                int(m_state.sysReadChapters.size())));
    };
    offer(m_previousChaptersSysReadAct, ReadingPlan::Step::PreviousGroup);
    offer(m_previousChapterSysReadAct, ReadingPlan::Step::PreviousChapter);
    offer(m_nextChapterSysReadAct, ReadingPlan::Step::NextChapter);
    offer(m_nextChaptersSysReadAct, ReadingPlan::Step::NextGroup);
    // Two lines under the buttons. For group 3 with chapter 2 of 4, it reads "Ден (група): 3/…"
    // and then "Глава в групата: 2/4".
    m_sysReadLabel->setText(tr("Ден (група): %1/%2\nГлава в групата: %3/%4")
                                .arg(m_state.sysReadGroup)
                                .arg(ReadingPlan::GroupCount)
                                .arg(m_state.sysReadChapter)
                                .arg(m_state.sysReadChapters.size()));
    showSysReadChapter();
}

void MainWindow::showSysReadChapter()
{
    // The chapter is counted from 1, so chapter 2 reads element 1. A chapter of 0, or an empty
    // list, shows nothing.
    if (m_state.sysReadChapter < 1 || m_state.sysReadChapter > m_state.sysReadChapters.size())
        return;
    const ChapterRef &ref = m_state.sysReadChapters.at(m_state.sysReadChapter - 1);
    // The verse is the plan's own, not one from the chapter reference.
    showChapter(ref.testament, ref.book, ref.chapter, m_state.sysReadVerse);
}
