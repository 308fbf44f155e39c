/*
 * Runs a window's systematic reading plan: two exclusive mode actions, four plan steps, a check
 * action for the plan's tool bar, and a label that shows where in the plan the reader is.
 * Switching mode writes ReadingMode into the window state. followState then brings the checks, the
 * bar, the step actions and the label in line before it emits modeChanged. The plan's position
 * lives in the state's sysRead fields: ReadingPlan clamps it, lists the group's chapters and moves
 * it, and showChapter passes the current chapter to WindowContext::showChapter. followState uses
 * m_bar, so the bar must be set before either mode is entered.
 */
#include "plancontroller.h"

#include "window/mainobject.h"

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QToolBar>

#include <algorithm>

namespace {
// The palette's grey, which reads at 4.5:1 on the tool bar's window colour too.
const QColor kPlanLabelGrey = [] {
    // Taken from the light palette whatever the theme, and computed once when the program starts.
    const RgbColour grey = ReaderPalette::light().secondaryText;
    return QColor(grey.red, grey.green, grey.blue);
}();

// The plan's position as the label shows it, in two lines.
QString positionText(int group, int chapter, int chapters)
{
    // The group and the chapter within it, each over its total: at chapter 3 of a 4-chapter group,
    // the second line reads 3/4.
    return PlanController::tr("Ден (група): %1/%2\nГлава в групата: %3/%4")
        .arg(group)
        .arg(ReadingPlan::GroupCount)
        .arg(chapter)
        .arg(chapters);
}

// As wide and high as the widest position the plan can show, measured in the label's own font: a larger
// font or a scaled screen never cuts the lines, and the bar does not shift while the numbers change.
class PlanLabel : public QLabel
{
public:
    PlanLabel()
    {
        // The largest group size fills both the chapter and its total, with the last group number,
        // so every digit count the label can show is measured.
        const int largestGroup =
            *std::max_element(ReadingPlan::sysReadGroupSizes.begin(), ReadingPlan::sysReadGroupSizes.end());
        m_widest = positionText(ReadingPlan::GroupCount, largestGroup, largestGroup);
    }

    // Equal to the minimum, so with the fixed size policy set in createLabel, the label keeps one
    // size as its text changes.
    QSize sizeHint() const override { return minimumSizeHint(); }

    QSize minimumSizeHint() const override
    {
        const QFontMetrics metrics = fontMetrics();
        // Measured as QLabel measures its own plain text, with the frame, the margins and an "x" of air.
        const QSize text = metrics.boundingRect(QRect(), int(alignment()), m_widest).size();
        const int chrome = 2 * (frameWidth() + margin());
        const QSize widest(text.width() + chrome + metrics.horizontalAdvance(QLatin1Char('x')), text.height() + chrome);
        // Never smaller than QLabel's own hint for the current text.
        return widest.expandedTo(QLabel::sizeHint());
    }

private:
    QString m_widest;
};
} // namespace

PlanController::PlanController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    createLabel();

    m_normallyReadAct = WindowContext::makeAction(this, "normallyReadAct", QString(), tr("Нормално четене"),
                                                  tr("Режим на нормално четене"));
    m_normallyReadAct->setCheckable(true);
    // Normal reading is checked from the start; the action group below makes the two mode actions
    // exclusive.
    m_normallyReadAct->setChecked(true);
    connect(m_normallyReadAct, &QAction::triggered, this, &PlanController::SlotNormallyRead);
    m_systematicallyReadAct = WindowContext::makeAction(this, "systematicallyReadAct", QString(),
                                                        tr("Систематично четене"), tr("Режим на систематично четене"));
    m_systematicallyReadAct->setCheckable(true);
    connect(m_systematicallyReadAct, &QAction::triggered, this, &PlanController::SlotSystematicallyRead);
    m_modeGroup = new QActionGroup(this);
    m_modeGroup->setObjectName(QStringLiteral("readingModeGroup"));
    m_modeGroup->addAction(m_normallyReadAct);
    m_modeGroup->addAction(m_systematicallyReadAct);

    m_previousGroupAct = WindowContext::makeAction(
        this, "previousChaptersSysReadAct", QStringLiteral(":/images/previousdailygroup.png"),
        tr("Предходна група глави"), tr("Режим на ежедневно четене.\nПоказва предходната група (прочетени) глави"));
    m_previousGroupAct->setShortcut(QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_PageUp));
    connect(m_previousGroupAct, &QAction::triggered, this, &PlanController::SlotPreviousChaptersSysRead);
    m_previousChapterAct = WindowContext::makeAction(
        this, "previousChapterSysReadAct", QStringLiteral(":/images/previouschapter.png"),
        tr("Предходна глава от групата"), tr("Режим на ежедневно четене.\nПоказва предходната глава от групата"));
    m_previousChapterAct->setShortcut(QKeySequence(Qt::ALT | Qt::Key_PageUp));
    connect(m_previousChapterAct, &QAction::triggered, this, &PlanController::SlotPreviousChapterSysRead);
    m_nextChapterAct = WindowContext::makeAction(
        this, "nextChapterSysReadAct", QStringLiteral(":/images/nextchapter.png"), tr("Следваща глава от групата"),
        tr("Режим на ежедневно четене.\nПоказва следващата глава от групата."));
    m_nextChapterAct->setShortcut(QKeySequence(Qt::ALT | Qt::Key_PageDown));
    connect(m_nextChapterAct, &QAction::triggered, this, &PlanController::SlotNextChapterSysRead);
    m_nextGroupAct = WindowContext::makeAction(
        this, "nextChaptersSysReadAct", QStringLiteral(":/images/nextdailygroup.png"), tr("Следваща група глави"),
        tr("Режим на ежедневно четене.\nПоказва следващата група глави за четене."));
    m_nextGroupAct->setShortcut(QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_PageDown));
    connect(m_nextGroupAct, &QAction::triggered, this, &PlanController::SlotNextChaptersSysRead);
    // Off until followPosition enables them for a position in the plan.
    for (QAction *action : stepActions())
        action->setEnabled(false);

    m_barAct = WindowContext::makeAction(this, "sysReadToolBarAct", QStringLiteral(":/images/systematicallyread.png"),
                                         tr("Систематично четене"),
                                         tr("Показва/скрива лентата с инструменти за систематично (ежедневно) четене"));
    m_barAct->setCheckable(true);
    // On the checked state, so that every way of toggling it agrees with the mode.
    connect(m_barAct, &QAction::toggled, this, &PlanController::SlotSysReadToolBar);
}

QList<QAction *> PlanController::modeActions() const
{
    return {m_normallyReadAct, m_systematicallyReadAct};
}

QList<QAction *> PlanController::stepActions() const
{
    return {m_previousGroupAct, m_previousChapterAct, m_nextChapterAct, m_nextGroupAct};
}

void PlanController::createLabel()
{
    m_label = new PlanLabel;
    m_label->setObjectName(QStringLiteral("sysReadLabel"));
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_label->setFrameShape(QFrame::StyledPanel);
    QPalette labelPalette = m_label->palette();
    // The grey is set for all three colour groups, so the label keeps it when the window is
    // inactive or the label is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        labelPalette.setColor(group, QPalette::WindowText, kPlanLabelGrey);
        labelPalette.setColor(group, QPalette::ButtonText, kPlanLabelGrey);
    }
    m_label->setPalette(labelPalette);
}

void PlanController::leave()
{
    // trigger() runs SlotNormallyRead through the triggered signal and checks the action within
    // its group; in normal reading nothing happens.
    if (m_context.state->readingMode != ReadingMode::Normal)
        m_normallyReadAct->trigger();
}

void PlanController::SlotSystematicallyRead()
{
    WindowState &state = *m_context.state;
    state.readingMode = ReadingMode::Systematic;
    // A position from a damaged store would break the plan's invariants.
    ReadingPlan::clampPosition(state.sysReadGroup, state.sysReadChapter, state.sysReadVerse);
    // The group's chapters are listed again on each entry, from the clamped group, before
    // followState counts them for the label and the steps.
    ReadingPlan::groupChapters(m_context.model->tables, state.sysReadGroup, state.sysReadChapters);
    followState();
    showChapter();
}

void PlanController::SlotNormallyRead()
{
    WindowState &state = *m_context.state;
    state.readingMode = ReadingMode::Normal;
    followState();
    // Shows the position kept in testament, book, chapter and verse; this controller's plan steps
    // write only the sysRead fields.
    m_context.showChapter(state.testament, state.book, state.chapter, state.verse);
}

void PlanController::followState()
{
    const bool planned = m_context.state->readingMode != ReadingMode::Normal;
    (planned ? m_systematicallyReadAct : m_normallyReadAct)->setChecked(true);
    // When this changes the check mark, toggled reaches SlotSysReadToolBar, which finds it equal
    // to the mode and returns.
    m_barAct->setChecked(planned);
    m_bar->setVisible(planned);
    followPosition();
    emit modeChanged(m_context.state->readingMode);
}

void PlanController::SlotSysReadToolBar()
{
    // The check mark set back from the mode (followState) is no request.
    if (m_barAct->isChecked() == (m_context.state->readingMode != ReadingMode::Normal))
        return;
    // For example, in normal reading a click that checks the bar action enters the plan, and
    // unchecking it during the plan returns to normal reading.
    if (m_barAct->isChecked())
        SlotSystematicallyRead();
    else
        SlotNormallyRead();
}

// The four steps are reached through actions that are disabled at the plan's bounds.

void PlanController::SlotNextChaptersSysRead()
{
    step(ReadingPlan::Step::NextGroup);
}

void PlanController::SlotPreviousChaptersSysRead()
{
    step(ReadingPlan::Step::PreviousGroup);
}

void PlanController::SlotNextChapterSysRead()
{
    step(ReadingPlan::Step::NextChapter);
}

void PlanController::SlotPreviousChapterSysRead()
{
    step(ReadingPlan::Step::PreviousChapter);
}

void PlanController::step(ReadingPlan::Step step)
{
    WindowState &state = *m_context.state;
    // ReadingPlan::step moves the position and returns true when it did; only then are the label,
    // the step actions and the page refreshed.
    if (ReadingPlan::step(m_context.model->tables, step, state.sysReadGroup, state.sysReadChapter, state.sysReadVerse,
                          state.sysReadChapters)) {
        followPosition();
        showChapter();
    }
}

void PlanController::followPosition()
{
    const WindowState &state = *m_context.state;
    // Each step is offered exactly when the plan has somewhere to go that way, and
    // only while the plan is read.
    const bool planned = state.readingMode != ReadingMode::Normal;
    const auto offer = [&state, planned](QAction *action, ReadingPlan::Step step) {
        // canStep gets the group, the chapter and the group's chapter count, the same numbers the
        // label shows.
        action->setEnabled(planned && ReadingPlan::canStep(step, state.sysReadGroup, state.sysReadChapter,
                                                           int(state.sysReadChapters.size())));
    };
    offer(m_previousGroupAct, ReadingPlan::Step::PreviousGroup);
    offer(m_previousChapterAct, ReadingPlan::Step::PreviousChapter);
    offer(m_nextChapterAct, ReadingPlan::Step::NextChapter);
    offer(m_nextGroupAct, ReadingPlan::Step::NextGroup);
    // In normal reading the label's text is left as it was.
    if (!planned)
        return;
    m_label->setText(positionText(state.sysReadGroup, state.sysReadChapter, int(state.sysReadChapters.size())));
}

void PlanController::showChapter()
{
    const WindowState &state = *m_context.state;
    // sysReadChapter counts from 1, so chapter 1 is index 0. A value outside 1 to the list's size
    // shows nothing, and so does any value when the list is empty.
    if (state.sysReadChapter < 1 || state.sysReadChapter > state.sysReadChapters.size())
        return;
    const ChapterRef &ref = state.sysReadChapters.at(state.sysReadChapter - 1);
    m_context.showChapter(ref.testament, ref.book, ref.chapter, state.sysReadVerse);
}
