// The display controller: what the text view shows for a chapter, and the slots
// that move through the canon or change what is rendered for the same place.

#include "mainwindow.h"

#include "core/chapterrenderer.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "panels/bookstreewidget.h"
#include "window/mainobject.h"

#include <QAction>

namespace {
constexpr quint8 kFirstMixedPsalm = 9;
constexpr quint8 kLastMixedPsalm = 147;
} // namespace

void MainWindow::showChapter(quint8 testament, quint8 book, quint8 chapter, quint8 verse)
{
    // The book decides the testament, so a passed testament that disagrees keeps
    // the place. A position the canon lacks must not reach the renderer: fall back
    // to the start place.
    if (CanonTables::isValidBook(book))
        testament = CanonTables::testamentOf(book);
    if (!isCanonChapter(testament, book, chapter)) {
        testament = WindowStateCodec::StartTestament;
        book = WindowStateCodec::StartBook;
        chapter = 1;
        verse = 1;
    }
    if (m_state.readingMode == ReadingMode::Normal) {
        m_state.testament = testament;
        m_state.book = book;
        m_state.chapter = chapter;
        m_state.verse = verse;
        m_booksTree->showPosition(testament, book, chapter);
    }
    m_textView->setPageKind(quint8(PageKind::Text));
    syncViewPosition();
    m_textView->resetPage();
    m_textView->setToolTip(QString());

    QString title;
    QString html;
    if (!m_mainObject ||
        !m_mainObject->renderChapter(m_state.activeTrs, m_state.numbering, book, chapter, title, html)) {
        m_textView->setHtml(tr("<span style=\"color: rgb(255, 0, 0);\">Грешка при показване на текста!</span><br>"
                               "Има нарушение в структурата на файла."));
        setWindowTitle(tr("Lumaris"));
        return;
    }
    const bool explanation = title == ChapterRenderer::sentinelTitle();
    if (explanation)
        m_textView->highlighter->setEnabled(false);
    m_textView->setHtml(html);
    if (explanation)
        m_textView->highlighter->setEnabled(true);
    setWindowTitle(tr("%1 - Lumaris").arg(title));
}

void MainWindow::syncViewPosition()
{
    // The verse mark follows the verse of the reading mode; the colours follow the
    // testament of the chapter on screen, which in systematic reading is the plan's.
    const bool normal = m_state.readingMode == ReadingMode::Normal;
    quint8 shownTestament = m_state.testament;
    const qsizetype planIndex = qsizetype(m_state.sysReadChapter) - 1;
    if (!normal && planIndex >= 0 && planIndex < m_state.sysReadChapters.size())
        shownTestament = CanonTables::testamentOf(m_state.sysReadChapters.at(planIndex).book);
    m_textView->setPosition(shownTestament, normal ? m_state.verse : m_state.sysReadVerse);
}

bool MainWindow::isCanonChapter(quint8 testament, quint8 book, quint8 chapter) const
{
    return m_mainObject && testament == CanonTables::testamentOf(book) &&
           m_mainObject->tables.hasChapter(book, chapter);
}

void MainWindow::reshow()
{
    if (m_state.readingMode == ReadingMode::Normal)
        showChapter(m_state.testament, m_state.book, m_state.chapter, m_state.verse);
    else
        showSysReadChapter();
}

bool MainWindow::numberingMatters() const
{
    quint8 shownBook = m_state.book;
    quint8 shownChapter = m_state.chapter;
    // In systematic reading the chapter on screen is the plan's.
    const QList<ChapterRef> &planChapters = m_state.sysReadChapters;
    const quint8 planChapter = m_state.sysReadChapter;
    if (m_state.readingMode != ReadingMode::Normal && planChapter >= 1 && planChapter <= planChapters.size()) {
        shownBook = planChapters.at(planChapter - 1).book;
        shownChapter = planChapters.at(planChapter - 1).chapter;
    }
    return shownBook == CanonTables::PsalmsBook && shownChapter >= kFirstMixedPsalm && shownChapter <= kLastMixedPsalm;
}

void MainWindow::SlotTreeToolBar_BookChanged(quint8 newTestamentCode, quint8 newBookCode, quint8 newChapterCode)
{
    showChapter(newTestamentCode, newBookCode, newChapterCode, 1);
}

void MainWindow::SlotNextChapter()
{
    quint8 t = m_state.testament;
    quint8 b = m_state.book;
    quint8 c = m_state.chapter;
    m_mainObject->nextChapter(t, b, c);
    showChapter(t, b, c, 1);
}

void MainWindow::SlotPreviousChapter()
{
    quint8 t = m_state.testament;
    quint8 b = m_state.book;
    quint8 c = m_state.chapter;
    m_mainObject->previousChapter(t, b, c);
    showChapter(t, b, c, 1);
}

void MainWindow::SlotNextBook()
{
    quint8 t = m_state.testament;
    quint8 b = m_state.book;
    m_mainObject->nextBook(t, b);
    showChapter(t, b, 1, 1);
}

void MainWindow::SlotPreviousBook()
{
    quint8 t = m_state.testament;
    quint8 b = m_state.book;
    m_mainObject->previousBook(t, b);
    showChapter(t, b, 1, 1);
}

void MainWindow::SlotTranslations()
{
    for (int i = 0; i < m_translationActs.size() && i < m_state.activeTrs.size(); ++i)
        m_state.activeTrs.setBit(i, m_translationActs.at(i)->isChecked());
    applyActiveTranslations();
    reshow();
}

void MainWindow::applyActiveTranslations()
{
    m_state.activeTrCount = 0;
    for (int i = 0; i < m_translationActs.size(); ++i) {
        const bool on = i < m_state.activeTrs.size() && m_state.activeTrs.testBit(i);
        m_translationActs.at(i)->setChecked(on);
        if (on)
            ++m_state.activeTrCount;
    }
}

void MainWindow::applyNumbering(Numbering numbering)
{
    m_state.numbering = numbering;
    if (numbering == Numbering::Protestant)
        m_protNumerationAct->setChecked(true);
    else
        m_pravNumerationAct->setChecked(true);
}

void MainWindow::SlotProtNumeration()
{
    m_state.numbering = Numbering::Protestant;
    if (numberingMatters())
        reshow();
}

void MainWindow::SlotPravNumeration()
{
    m_state.numbering = Numbering::Orthodox;
    if (numberingMatters())
        reshow();
}

void MainWindow::SlotShow()
{
    reshow();
}
