// The systematic reading plan of a window: entering and leaving it, and stepping
// through the chapters of a group and from group to group.

#include "mainwindow.h"

#include "core/mainobject.h"
#include "panels/bookstreewidget.h"
#include "panels/readingplan.h"
#include "search/searchbooksmenu.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

void MainWindow::SlotSystematicallyRead()
{
    readingMode = 2;
    // A position from a damaged store would break the plan's invariants.
    ReadingPlan::clampPosition(sysReadGroup, sysReadChapter, sysReadVerse);

    systematicallyReadAct->setChecked(true);
    sysReadToolBarAct->setChecked(true);
    sysReadToolBar->show();
    treeToolBarAct->setChecked(false);

    booksTree->setEnabled(false);
    searchEdit->setEnabled(false);
    searchMenu->setEnabled(false);
    for (QAction *action : {previousBookAct, previousChapterAct, nextChapterAct, nextBookAct})
        action->setEnabled(false);
    navigationToolBar->hide();
    searchToolBar->hide();
    treeToolBar->hide();

    ReadingPlan::groupChapters(mainObject->tables, sysReadGroup, sysReadChapters);
    showSysReadPosition();
}

void MainWindow::SlotNormallyRead()
{
    readingMode = 1;
    normallyReadAct->setChecked(true);
    for (QAction *action :
         {previousChaptersSysReadAct, previousChapterSysReadAct, nextChapterSysReadAct, nextChaptersSysReadAct})
        action->setEnabled(false);
    sysReadToolBarAct->setChecked(false);
    sysReadToolBar->hide();

    booksTree->setEnabled(true);
    searchEdit->setEnabled(true);
    searchMenu->setEnabled(true);
    for (QAction *action : {previousBookAct, previousChapterAct, nextChapterAct, nextBookAct})
        action->setEnabled(true);
    navigationToolBar->show();
    searchToolBar->show();
    // The tree bar stays hidden until the reader asks for it again.

    showChapter(testament, book, chapter, verse);
}

void MainWindow::SlotSysReadToolBar()
{
    // The menu's check marks follow the toggle, so both always agree.
    if (sysReadToolBarAct->isChecked()) {
        systematicallyReadAct->setChecked(true);
        SlotSystematicallyRead();
    } else {
        normallyReadAct->setChecked(true);
        SlotNormallyRead();
    }
}

// The four steps are reached through actions that are disabled at the bounds; the
// bound tests below only keep a direct call from leaving the plan.

void MainWindow::SlotNextChaptersSysRead()
{
    if (sysReadGroup >= ReadingPlan::GroupCount)
        return;
    ++sysReadGroup;
    ReadingPlan::groupChapters(mainObject->tables, sysReadGroup, sysReadChapters);
    sysReadChapter = 1;
    sysReadVerse = 1;
    showSysReadPosition();
}

void MainWindow::SlotPreviousChaptersSysRead()
{
    if (sysReadGroup <= 1)
        return;
    --sysReadGroup;
    ReadingPlan::groupChapters(mainObject->tables, sysReadGroup, sysReadChapters);
    sysReadChapter = quint8(sysReadChapters.size());
    sysReadVerse = 1;
    showSysReadPosition();
}

void MainWindow::SlotNextChapterSysRead()
{
    if (sysReadChapter >= sysReadChapters.size())
        return;
    ++sysReadChapter;
    sysReadVerse = 1;
    showSysReadPosition();
}

void MainWindow::SlotPreviousChapterSysRead()
{
    if (sysReadChapter <= 1)
        return;
    --sysReadChapter;
    sysReadVerse = 1;
    showSysReadPosition();
}

void MainWindow::showSysReadPosition()
{
    // Each step is offered exactly when the plan has somewhere to go that way.
    previousChaptersSysReadAct->setEnabled(sysReadGroup > 1);
    nextChaptersSysReadAct->setEnabled(sysReadGroup < ReadingPlan::GroupCount);
    previousChapterSysReadAct->setEnabled(sysReadChapter > 1);
    nextChapterSysReadAct->setEnabled(sysReadChapter < sysReadChapters.size());
    sysReadLabel->setText(tr("Ден (група): %1/%2\nГлава в групата: %3/%4")
                              .arg(sysReadGroup)
                              .arg(ReadingPlan::GroupCount)
                              .arg(sysReadChapter)
                              .arg(sysReadChapters.size()));
    showSysReadChapter();
}

void MainWindow::showSysReadChapter()
{
    if (sysReadChapter < 1 || sysReadChapter > sysReadChapters.size())
        return;
    const ChapterRef &ref = sysReadChapters.at(sysReadChapter - 1);
    showChapter(ref.testament, ref.book, ref.chapter, sysReadVerse);
}
