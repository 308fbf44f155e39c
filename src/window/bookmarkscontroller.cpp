/*
 * Builds the bookmark panel over the model's bookmark list and three actions per slot (show on
 * Alt+digit, fill on Ctrl+Alt+digit, clear), and keeps the text and enabled state of the show and
 * clear actions in step with what each slot holds. The model's addBookmark and removeBookmark
 * signals reach the panel first, directly, and then followSlot, which rereads the slot from
 * model->bookmarks. Filling reads the place on show from the shared WindowState and hands it to
 * the model's setBookmark. Showing leaves the reading plan and shows the stored chapter and verse.
 * Requests from the panel take the same fill and show paths as the keyboard.
 */
#include "bookmarkscontroller.h"

#include "core/windowstate.h"
#include "panels/bookmarkpanel.h"
#include "window/mainobject.h"

#include <QAction>

namespace {
// Slot i uses digit key i+1: slot 0 takes Qt::Key_1 and slot 8 takes Qt::Key_9.
const int kDigitKeys[BookmarkCodec::SlotCount] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                                                  Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9};
} // namespace

BookmarksController::BookmarksController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    MainObject *model = m_context.model;
    m_panel = new BookmarkPanel(model->bookmarks);
    m_panel->setObjectName(QStringLiteral("bookmarkPanel"));
    m_panel->setAccessibleName(tr("Отметки"));
    // These are connected before the followSlot handlers at the end of the constructor, and Qt
    // calls slots in connection order, so for each signal the panel updates before the menu
    // entries do.
    connect(model, &MainObject::addBookmark, m_panel, &BookmarkPanel::SlotAddBookmark, Qt::DirectConnection);
    connect(model, &MainObject::removeBookmark, m_panel, &BookmarkPanel::SlotRemoveBookmark, Qt::DirectConnection);
    // The panel's fill and show requests come back here, so a mouse click and a Ctrl+Alt+digit or
    // Alt+digit key take one path; clearing needs nothing from the window and goes straight to the
    // model.
    connect(m_panel, &BookmarkPanel::fillRequested, this, &BookmarksController::fill);
    connect(m_panel, &BookmarkPanel::showRequested, this, &BookmarksController::show);
    connect(m_panel, &BookmarkPanel::clearRequested, model, &MainObject::clearBookmark);

    for (int i = 0; i < BookmarkCodec::SlotCount; ++i) {
        // i stays within 0..SlotCount-1, so the cast keeps its value; the lambdas below capture it
        // by value.
        const quint8 slot = quint8(i);
        // One-based in the names and labels: slot 0 gives showBookmarkAct1, fillBookmarkAct1 and
        // clearBookmarkAct1.
        const QByteArray number = QByteArray::number(i + 1);
        QAction *show =
            WindowContext::makeAction(this, ("showBookmarkAct" + number).constData(), QString(), QString(), QString());
        show->setShortcut(QKeySequence(Qt::ALT | kDigitKeys[i]));
        // The local QAction is named show, so the method must be reached through this->show.
        connect(show, &QAction::triggered, this, [this, slot] { this->show(slot); });
        m_showActs << show;
        QAction *fill = WindowContext::makeAction(this, ("fillBookmarkAct" + number).constData(), QString(),
                                                  tr("Отметка &%1").arg(i + 1),
                                                  tr("Запомня показаното място в отметка %1 (Ctrl+Alt+%1)").arg(i + 1));
        fill->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | kDigitKeys[i]));
        connect(fill, &QAction::triggered, this, [this, slot] { this->fill(slot); });
        m_fillActs << fill;
        // Clear actions get no shortcut; followSlot sets their text.
        QAction *clear =
            WindowContext::makeAction(this, ("clearBookmarkAct" + number).constData(), QString(), QString(), QString());
        // With model as the context object, the connection ends if the model is destroyed.
        connect(clear, &QAction::triggered, model, [model, slot] { model->clearBookmark(slot); });
        m_clearActs << clear;
        // Labels each slot from the bookmarks already loaded, before any signal arrives.
        followSlot(slot);
    }
    connect(model, &MainObject::addBookmark, this, [this](quint8 slot) { followSlot(slot); });
    connect(model, &MainObject::removeBookmark, this, [this](quint8 slot) { followSlot(slot); });
}

void BookmarksController::followSlot(quint8 slot)
{
    // Ignores slot numbers from the model's signals that are beyond the actions built.
    if (slot >= m_showActs.size())
        return;
    const Bookmark &mark = m_context.model->bookmarks[slot];
    // A slot counts as empty when its book number is 0.
    const bool filled = mark.book != 0;
    const int number = slot + 1;
    // The place only: the label's second and third lines tell the mouse's buttons.
    const QString place = filled ? mark.label.section(QLatin1Char('\n'), 0, 0) : tr("празна");
    QAction *show = m_showActs.at(slot);
    // For slot 2 holding a place, the show entry reads "&3 " plus the label's first line; when
    // empty it reads "&3 празна".
    show->setText(tr("&%1 %2").arg(number).arg(place));
    show->setToolTip(filled ? tr("Показва отметка %1: %2 (Alt+%1)").arg(number).arg(place)
                            : tr("Отметка %1 е празна").arg(number));
    // An empty slot disables both show and clear, so neither its menu entry nor its shortcut can
    // fire.
    show->setEnabled(filled);
    QAction *clear = m_clearActs.at(slot);
    clear->setText(tr("Отметка &%1 %2").arg(number).arg(place));
    clear->setToolTip(tr("Изтрива отметка %1").arg(number));
    clear->setEnabled(filled);
}

// Normal reading takes book, chapter and verse from the window state. In a plan mode, shownChapter
// supplies the book and chapter and sysReadVerse the verse. When shownChapter returns false, the
// slot is left as it is.
void BookmarksController::fill(quint8 slot)
{
    // The place on show: in systematic reading, the plan's chapter and verse.
    const WindowState &state = *m_context.state;
    quint8 book = state.book;
    quint8 chapter = state.chapter;
    quint8 verse = state.verse;
    if (state.readingMode != ReadingMode::Normal) {
        if (!m_context.shownChapter(book, chapter))
            return;
        verse = state.sysReadVerse;
    }
    m_context.model->setBookmark(slot, book, chapter, verse);
}

void BookmarksController::show(quint8 slot)
{
    // A slot outside the model's list does nothing.
    if (slot >= m_context.model->bookmarks.size())
        return;
    const Bookmark mark = m_context.model->bookmarks[slot];
    // A bookmark is a place of its own, as a typed reference is: the plan is left.
    m_context.leavePlan();
    // testamentOf derives the testament from the stored book number.
    m_context.showChapter(CanonTables::testamentOf(mark.book), mark.book, mark.chapter, mark.verse);
    // The verse shown: a damaged bookmark falls back to the start of the Bible.
    if (m_context.state->verse > 1)
        m_context.bringVerseToTop(m_context.state->verse);
}
