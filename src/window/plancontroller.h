#pragma once

#include "core/readingplan.h"
#include "core/windowstate.h"
#include "window/windowcontext.h"

#include <QList>
#include <QObject>

class QAction;
class QActionGroup;
class QLabel;
class QToolBar;

// The systematic reading plan of a window: entering and leaving it, stepping
// through the chapters of a group and from group to group, and the label that
// says where in the plan the reader is. The plan position is the window state's.
class PlanController : public QObject
{
    Q_OBJECT

public:
    PlanController(const WindowContext &context, QObject *parent);

    // "Нормално четене" and "Систематично четене", one checked.
    QList<QAction *> modeActions() const;
    // Previous group, previous chapter, next chapter, next group.
    QList<QAction *> stepActions() const;
    // The main tool bar's toggle of the plan.
    QAction *barAction() const { return m_barAct; }
    QLabel *label() const { return m_label; }
    // The plan's tool bar, shown while the plan is read; set once the bars exist.
    void setBar(QToolBar *bar) { m_bar = bar; }

    // Back to normal reading, as the menu entry does; nothing in normal reading.
    void leave();
    // The plan chapter on screen again.
    void showChapter();
    // The check marks, the bar, the steps and the label follow the window state's
    // mode and plan position; nothing is shown.
    void followState();

signals:
    // The mode was entered; the chapter is shown after this.
    void modeChanged(ReadingMode mode);

public slots:
    void SlotNormallyRead();
    void SlotSystematicallyRead();
    void SlotPreviousChaptersSysRead();
    void SlotPreviousChapterSysRead();
    void SlotNextChapterSysRead();
    void SlotNextChaptersSysRead();
    void SlotSysReadToolBar();

private:
    void createLabel();
    // The step actions and the label set from the plan position.
    void followPosition();
    // Takes a step through the plan and shows where it led; nothing at a bound.
    void step(ReadingPlan::Step step);

    const WindowContext &m_context;
    QAction *m_normallyReadAct = nullptr;
    QAction *m_systematicallyReadAct = nullptr;
    QActionGroup *m_modeGroup = nullptr;
    QAction *m_previousGroupAct = nullptr;
    QAction *m_previousChapterAct = nullptr;
    QAction *m_nextChapterAct = nullptr;
    QAction *m_nextGroupAct = nullptr;
    QAction *m_barAct = nullptr;
    QLabel *m_label = nullptr;
    QToolBar *m_bar = nullptr;
};
