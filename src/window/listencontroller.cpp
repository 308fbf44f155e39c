/*
 * Drives reading aloud for one window. Two actions start or stop and pause or resume a ReadAloud,
 * which is created on the first listen request and then kept. Its statusChanged signal runs
 * updateActions, which keeps the check mark, the pause text, the busy note and the status messages
 * in step. Its verseStarted signal runs markReadVerse, which marks the verse and scrolls to it.
 * The shared ReadingHub supplies the speaker and options, passes on option changes, and sends
 * readingStarted so that a reading started in one window stops any other.
 */
#include "listencontroller.h"

#include "core/readaloud.h"
#include "core/readeroptions.h"
#include "core/textlanguage.h"
#include "core/versetext.h"
#include "core/windowstate.h"
#include "display/dialogs.h"
#include "display/textview.h"
#include "speech/enginespeaker.h"
#include "window/apptheme.h"
#include "window/mainobject.h"
#include "window/readinghub.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextTable>

namespace {
// Wide enough to show the busy bar move, narrow beside the note.
constexpr int PreparingBarWidth = 60;
} // namespace

ListenController::ListenController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    m_listenAct = WindowContext::makeAction(this, "listenAct", QStringLiteral(":/images/listen.png"),
                                            tr("Слушане на главата"), tr("Слушане на текущо отворената глава"));
    m_listenAct->setCheckable(true);
    m_listenAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // On the checked state, so that every way of toggling it agrees with the reading;
    // the check mark set back from the reading's state is no request.
    connect(m_listenAct, &QAction::toggled, this, [this](bool on) {
        // A click while reading unchecks the action: on is false and isActive is true, so
        // SlotListen stops the reading.
        if (on != (m_readAloud && m_readAloud->isActive()))
            SlotListen();
    });
    m_pauseListenAct =
        WindowContext::makeAction(this, "pauseListenAct", QStringLiteral(":/images/emptyicon.png"), tr("Пауза"),
                                  tr("Спира четенето за малко; „Продължи“ прочита стиха отначало"));
    m_pauseListenAct->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    // Stays disabled until updateActions sees the Reading or Paused status; before the first
    // listen there is no reading to pause.
    m_pauseListenAct->setEnabled(false);
    connect(m_pauseListenAct, &QAction::triggered, this, [this] {
        if (!m_readAloud)
            return;
        // One action and one shortcut serve both pause and resume; updateActions switches its text
        // between the two.
        if (m_readAloud->status() == ReadAloud::Status::Paused)
            m_readAloud->resume();
        else
            m_readAloud->pause();
    });

    ReadingHub *hub = ReadingHub::of(m_context.model);
    connect(hub, &ReadingHub::optionsChanged, this, [this](const ReaderOptions &options) {
        // Before the first listen there is nothing to change; SlotListen applies the options
        // itself when it starts.
        if (m_readAloud)
            applyContinueToNextChapter(options);
    });
    // One window reads at a time.
    connect(hub, &ReadingHub::readingStarted, this, [this](QObject *reader) {
        // Every window's controller receives this, the sender's too; comparing against its own
        // reading keeps the starting window from stopping itself.
        if (m_readAloud && reader != m_readAloud)
            m_readAloud->stop();
    });
}

void ListenController::SlotListen()
{
    // A second request while reading means stop, which makes the checkable action work as a
    // toggle.
    if (m_readAloud && m_readAloud->isActive()) {
        m_readAloud->stop();
        m_context.statusBar->showMessage(tr("Четенето на глас е спряно."), WindowContext::StatusTimeoutMs);
        return;
    }
    quint8 book = 0;
    quint8 chapter = 0;
    const int translation = m_context.firstShownTranslation();
    ReadingHub *hub = ReadingHub::of(m_context.model);
    // updateActions puts the check mark the user just set back to match the idle reading.
    if (translation < 0 || !m_context.shownChapter(book, chapter)) {
        updateActions();
        m_context.statusBar->showMessage(tr("Няма показана глава за четене на глас."), WindowContext::StatusTimeoutMs);
        return;
    }

    if (!m_readAloud) {
        // Usually prepared a few seconds after start-up; else created now, and
        // reading waits (showing it) for the seconds of its set-up.
        EngineSpeaker *speaker = hub->speaker();
        MainObject *model = m_context.model;
        // The source is asked for each chapter when reading needs it, so it uses the window's
        // translation and numbering at that moment, not at creation.
        auto source = [this, model](quint8 sourceBook, quint8 sourceChapter) {
            const int index = m_context.firstShownTranslation();
            if (index < 0)
                return QStringList();
            // The chapter as the page numbers it: translations of one numbering are
            // shown in their own, whatever the window's choice.
            const quint8 *page = model->displayTable(
                m_context.state->shownTranslations(int(model->translations.size())), m_context.state->numbering);
            return TranslationCatalogue::chapterVerses(model->tables, model->translations.at(index), page, sourceBook,
                                                       sourceChapter);
        };
        // Parented to the controller and reused for every later reading in this window.
        m_readAloud = new ReadAloud(model->tables, speaker, source, this);
        connect(m_readAloud, &ReadAloud::statusChanged, this, &ListenController::updateActions);
        connect(m_readAloud, &ReadAloud::verseStarted, this, &ListenController::markReadVerse);
        connect(m_readAloud, &ReadAloud::chapterStarted, this, [this](quint8 nextBook, quint8 nextChapter) {
            // In plan reading the page belongs to the plan, so reading on into the next chapter
            // leaves the page where it is.
            if (m_context.state->readingMode == ReadingMode::Normal)
                m_context.showChapter(CanonTables::testamentOf(nextBook), nextBook, nextChapter, 1);
        });
        connect(m_readAloud, &ReadAloud::finished, this, [this] {
            m_context.textView->setExtraSelections({});
            m_context.statusBar->showMessage(tr("Главата е прочетена."), WindowContext::StatusTimeoutMs);
        });
        connect(m_readAloud, &ReadAloud::failed, this, [this](const QString &reason) {
            m_context.textView->setExtraSelections({});
            m_context.statusBar->showMessage(reason, WindowContext::StatusTimeoutMs);
            Dialogs::warning(m_context.window, tr("Слушане"), reason);
        });
    }
    const ReaderOptions &options = hub->options();
    // Applied on every start as well, because the reading mode may have changed since the options
    // last changed.
    applyContinueToNextChapter(options);
    // A voice chosen for this translation reads it as it is; the general voice gives
    // way to a voice of the translation's language.
    const TranslationEntry &entry = m_context.model->translations.at(translation);
    const QString ownVoice = options.translationVoices.value(entry.name);
    // Example: with no voice stored under the translation's name, value() returns an empty string,
    // so options.voice is passed together with true.
    m_readAloud->setVoice(ownVoice.isEmpty() ? options.voice : ownVoice, ownVoice.isEmpty());
    m_readAloud->setLanguage(TextLanguage::recorded(entry.info));
    // Sent before start, so other windows stop their readings before this one begins.
    emit hub->readingStarted(m_readAloud);
    m_readAloud->start(book, chapter);
    updateActions();
}

void ListenController::applyContinueToNextChapter(const ReaderOptions &options)
{
    // Following the plan, the next chapter is the plan's to choose, not the canon's.
    m_readAloud->setContinueToNextChapter(options.continueToNextChapter &&
                                          m_context.state->readingMode == ReadingMode::Normal);
}

void ListenController::updateActions()
{
    // With no ReadAloud yet, the window counts as idle.
    const ReadAloud::Status status = m_readAloud ? m_readAloud->status() : ReadAloud::Status::Idle;
    const bool active = status != ReadAloud::Status::Idle;
    // This sets off the toggled handler, but the check state now agrees with the reading, so
    // nothing more is called.
    m_listenAct->setChecked(active);
    m_listenAct->setToolTip(active ? tr("Спира четенето на глас") : tr("Слушане на текущо отворената глава"));
    m_pauseListenAct->setEnabled(status == ReadAloud::Status::Reading || status == ReadAloud::Status::Paused);
    const bool paused = status == ReadAloud::Status::Paused;
    m_pauseListenAct->setText(paused ? tr("Продължи") : tr("Пауза"));
    showPreparing(status == ReadAloud::Status::Preparing);
    // The pause message has no timeout, so it stays up. When reading stops it is cleared only if
    // it is still the message shown, which leaves any other message alone.
    if (paused)
        m_context.statusBar->showMessage(tr("Четенето е на пауза."));
    else if (!active) {
        m_context.textView->setExtraSelections({});
        if (m_context.statusBar->currentMessage() == tr("Четенето е на пауза."))
            m_context.statusBar->clearMessage();
    }
}

void ListenController::markReadVerse(quint8 book, quint8 chapter, int verse)
{
    quint8 shownBook = 0;
    quint8 shownChapterNumber = 0;
    // A verse from a chapter not on screen, for example after the user moved on during reading,
    // clears the mark rather than marking a wrong row.
    if (!m_context.shownChapter(shownBook, shownChapterNumber) || shownBook != book || shownChapterNumber != chapter) {
        m_context.textView->setExtraSelections({});
        return;
    }
    QTextTable *table = m_context.shownTable();
    const int row = m_context.rowOfVerse(verse, table);
    // A verse with no row keeps the earlier mark as it is.
    if (row < 0)
        return;
    const QTextTableCell first = table->cellAt(row, 0);
    const QTextTableCell last = table->cellAt(row, table->columns() - 1);
    QTextEdit::ExtraSelection mark;
    mark.cursor = first.firstCursorPosition();
    // Anchored at the start of the first cell and extended to the end of the last cell, so the
    // mark covers the whole row across every column.
    mark.cursor.setPosition(last.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    // The colours are read again for each verse, so a theme change shows at the next verse.
    const ReaderPalette palette =
        ReaderPalette::forTheme(ReadingHub::of(m_context.model)->options().theme, AppTheme::systemIsDark());
    const RgbColour background = palette.findMarkBackground;
    mark.format.setBackground(QColor(background.red, background.green, background.blue));
    const RgbColour text = palette.findMarkText;
    mark.format.setForeground(QColor(text.red, text.green, text.blue));
    m_context.textView->setExtraSelections({mark});

    // Keep the verse in sight: when it leaves the view, bring it to the upper third.
    QTextCursor at = first.firstCursorPosition();
    const QRect rect = m_context.textView->cursorRect(at);
    const int height = m_context.textView->viewport()->height();
    // Example: viewport height 600, verse top at 900; the scroll value grows by 900 - 200 = 700,
    // which puts the verse top at 200, a third of the way down.
    if (rect.top() < 0 || rect.bottom() > height) {
        QScrollBar *bar = m_context.textView->verticalScrollBar();
        bar->setValue(bar->value() + rect.top() - height / 3);
    }
    m_context.statusBar->showMessage(
        tr("Чете се %1").arg(VerseText::reference(m_context.model->tables, book, chapter, verse, verse)));
}

void ListenController::showPreparing(bool preparing)
{
    // Built once; later calls only show or hide it.
    if (preparing && !m_preparing) {
        m_preparing = new QWidget(m_context.statusBar);
        m_preparing->setObjectName(QStringLiteral("listenPreparing"));
        auto *layout = new QHBoxLayout(m_preparing);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *note = new QLabel(tr("Подготвяне на гласа…"), m_preparing);
        auto *bar = new QProgressBar(m_preparing);
        bar->setRange(0, 0); // busy, no end known
        bar->setTextVisible(false);
        bar->setMaximumWidth(PreparingBarWidth);
        bar->setAccessibleName(tr("Подготвяне на гласа"));
        layout->addWidget(note);
        layout->addWidget(bar);
        // Permanent: a passing message (a hovered menu's empty tip) cannot hide it.
        m_context.statusBar->addPermanentWidget(m_preparing);
    }
    if (m_preparing)
        m_preparing->setVisible(preparing);
    // updateActions sets the tooltip before it calls this method, so this preparing text replaces
    // that tooltip.
    if (preparing)
        m_listenAct->setToolTip(tr("Подготвяне на гласа… Щракнете, за да откажете четенето"));
}
