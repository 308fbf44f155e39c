/*
 * Builds the actions for text size, for selecting and copying, and for the choice between Orthodox
 * and Protestant numbering, and applies them to the window's TextView and WindowState. Zoom is
 * kept in state.textZoom as a step count, and the view is zoomed only by the difference to the new
 * bounded value, so the view and the state stay in step. Copy is enabled only while the view
 * reports a selection. A numbering chosen from the menu is stored, and the page is shown again
 * only for the Psalms whose numbering differs. setNumbering, for stored settings, never shows the
 * page again.
 */
#include "displaycontroller.h"

#include "display/textview.h"
#include "window/mainobject.h"

#include <QAction>
#include <QActionGroup>

namespace {
// Psalms 9 through 147 inclusive are the chapters where the choice changes what is on screen.
constexpr quint8 kFirstMixedPsalm = 9;
constexpr quint8 kLastMixedPsalm = 147;
} // namespace

DisplayController::DisplayController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    m_zoomInAct = WindowContext::makeAction(this, "zoomInAct", QStringLiteral(":/images/zoomin.png"),
                                            tr("Увеличи текста"), tr("Увеличава размера на текста"));
    // Ctrl+= works beside the platform's ZoomIn sequence.
    m_zoomInAct->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(m_zoomInAct, &QAction::triggered, this, [this] { zoomBy(1); });
    m_zoomOutAct = WindowContext::makeAction(this, "zoomOutAct", QStringLiteral(":/images/zoomout.png"),
                                             tr("Намали текста"), tr("Намалява размера на текста"));
    m_zoomOutAct->setShortcut(QKeySequence::ZoomOut);
    connect(m_zoomOutAct, &QAction::triggered, this, [this] { zoomBy(-1); });

    TextView *view = m_context.textView;
    m_selectAllAct = WindowContext::makeAction(this, "selectAllAct", QString(), tr("Маркиране на всичко"),
                                               tr("Маркиране на целия текст (Ctrl+A)"));
    m_selectAllAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(m_selectAllAct, &QAction::triggered, view, &QTextEdit::selectAll);
    m_copyAct = WindowContext::makeAction(this, "copyAct", QStringLiteral(":/images/copy.png"), tr("Копиране"),
                                          tr("Копира селектирания текст в системния буфер (Ctrl+C)"));
    m_copyAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // Stays off until the view's copyAvailable reports a selection.
    m_copyAct->setEnabled(false);
    connect(m_copyAct, &QAction::triggered, view, &QTextEdit::copy);
    connect(view, &QTextEdit::copyAvailable, m_copyAct, &QAction::setEnabled);

    m_pravNumerationAct =
        WindowContext::makeAction(this, "pravNumerationAct", QString(), tr("Православна номерация"),
                                  tr("Показва номерацията на стиховете и главите според православната номерация"));
    m_pravNumerationAct->setCheckable(true);
    connect(m_pravNumerationAct, &QAction::triggered, this, [this] { chooseNumbering(Numbering::Orthodox); });
    m_protNumerationAct =
        WindowContext::makeAction(this, "protNumerationAct", QString(), tr("Протестантска номерация"),
                                  tr("Показва номерацията на стиховете и главите според протестантската номерация"));
    m_protNumerationAct->setCheckable(true);
    // Protestant is checked at the start; setNumbering later checks the stored choice.
    m_protNumerationAct->setChecked(true);
    connect(m_protNumerationAct, &QAction::triggered, this, [this] { chooseNumbering(Numbering::Protestant); });
    // A QActionGroup is exclusive by default, so checking one numbering unchecks the other.
    m_numerationGroup = new QActionGroup(this);
    m_numerationGroup->setObjectName(QStringLiteral("numerationGroup"));
    m_numerationGroup->addAction(m_pravNumerationAct);
    m_numerationGroup->addAction(m_protNumerationAct);
}

QList<QAction *> DisplayController::zoomActions() const
{
    return {m_zoomInAct, m_zoomOutAct};
}

QList<QAction *> DisplayController::editActions() const
{
    return {m_selectAllAct, m_copyAct};
}

QList<QAction *> DisplayController::numberingActions() const
{
    return {m_pravNumerationAct, m_protNumerationAct};
}

// With textZoom at 2 and steps 1, zoom becomes boundedZoom(3). If that is 3, the view zooms in by
// 1 and textZoom becomes 3. If the bound holds it at 2, the early return leaves both the view and
// the state alone.
void DisplayController::zoomBy(int steps)
{
    WindowState &state = *m_context.state;
    const int zoom = WindowState::boundedZoom(state.textZoom + steps);
    if (zoom == state.textZoom)
        return;
    // The view only takes relative steps, so textZoom must be updated in the same call to keep
    // matching it.
    m_context.textView->zoomIn(zoom - state.textZoom);
    state.textZoom = zoom;
}

void DisplayController::setZoom(int zoom)
{
    // A negative count zooms out.
    zoomBy(WindowState::boundedZoom(zoom) - m_context.state->textZoom);
}

// setChecked emits toggled, not triggered, so chooseNumbering does not run and nothing is shown
// again.
void DisplayController::setNumbering(Numbering numbering)
{
    m_context.state->numbering = numbering;
    (numbering == Numbering::Protestant ? m_protNumerationAct : m_pravNumerationAct)->setChecked(true);
}

// From the menu: stores the choice, then shows the page again only when numberingMatters says the
// chapter on screen depends on it.
void DisplayController::chooseNumbering(Numbering numbering)
{
    m_context.state->numbering = numbering;
    if (numberingMatters())
        m_context.reshow();
}

// modeChapter fills book and chapter with what the current mode shows. For example, Psalms chapter
// 23 gives true, while chapter 5 or 150 gives false, as does any other book.
bool DisplayController::numberingMatters() const
{
    // In systematic reading the chapter on screen is the plan's.
    quint8 book = 0;
    quint8 chapter = 0;
    m_context.modeChapter(book, chapter);
    return book == CanonTables::PsalmsBook && chapter >= kFirstMixedPsalm && chapter <= kLastMixedPsalm;
}
