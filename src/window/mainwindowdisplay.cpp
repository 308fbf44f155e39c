// The display controller: what the text view shows for a chapter, and the slots
// that move through the canon or change what is rendered for the same place.

#include "mainwindow.h"

#include "core/chapterrenderer.h"
#include "core/mainobject.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "panels/bookstreewidget.h"

#include <QAction>

namespace {
constexpr quint8 kFirstMixedPsalm = 9;
constexpr quint8 kLastMixedPsalm = 147;
} // namespace

void MainWindow::showChapter(quint8 testament, quint8 book, quint8 chapter, quint8 verse)
{
    // A position the canon lacks must not reach the renderer: fall back to the start place.
    if (!isCanonChapter(testament, book, chapter)) {
        testament = 1;
        book = 3;
        chapter = 1;
        verse = 1;
    }
    if (readingMode == 1) {
        this->testament = testament;
        this->book = book;
        this->chapter = chapter;
        this->verse = verse;
        booksTree->showPosition(testament, book, chapter);
    }
    textView->setPageKind(1);
    textView->resetPage();
    textView->setToolTip(QString());

    QString title;
    QString html;
    if (!mainObject || !mainObject->renderChapter(activeTrs, numeration, book, chapter, title, html)) {
        textView->setHtml(tr("<span style=\"color: rgb(255, 0, 0);\">Грешка при показване на текста!</span><br>"
                             "Има нарушение в структурата на файла."));
        setWindowTitle(tr("Lumaris"));
        return;
    }
    const bool explanation = title == ChapterRenderer::sentinelTitle();
    if (explanation)
        textView->highlighter->setEnabled(false);
    textView->setHtml(html);
    if (explanation)
        textView->highlighter->setEnabled(true);
    setWindowTitle(tr("%1 - Lumaris").arg(title));
}

bool MainWindow::isCanonChapter(quint8 testament, quint8 book, quint8 chapter) const
{
    return mainObject && testament == CanonTables::testamentOf(book) && mainObject->tables.hasChapter(book, chapter);
}

void MainWindow::reshow()
{
    if (readingMode == 1)
        showChapter(testament, book, chapter, verse);
    else
        showSysReadChapter();
}

bool MainWindow::numberingMatters() const
{
    quint8 shownBook = book;
    quint8 shownChapter = chapter;
    // In systematic reading the chapter on screen is the plan's.
    if (readingMode != 1 && sysReadChapter >= 1 && sysReadChapter <= sysReadChapters.size()) {
        shownBook = sysReadChapters.at(sysReadChapter - 1).book;
        shownChapter = sysReadChapters.at(sysReadChapter - 1).chapter;
    }
    return shownBook == CanonTables::PsalmsBook && shownChapter >= kFirstMixedPsalm && shownChapter <= kLastMixedPsalm;
}

void MainWindow::SlotTreeToolBar_BookChanged(quint8 newTestamentCode, quint8 newBookCode, quint8 newChapterCode)
{
    showChapter(newTestamentCode, newBookCode, newChapterCode, 1);
}

void MainWindow::SlotNextChapter()
{
    quint8 t = testament;
    quint8 b = book;
    quint8 c = chapter;
    mainObject->nextChapter(t, b, c);
    showChapter(t, b, c, 1);
}

void MainWindow::SlotPreviousChapter()
{
    quint8 t = testament;
    quint8 b = book;
    quint8 c = chapter;
    mainObject->previousChapter(t, b, c);
    showChapter(t, b, c, 1);
}

void MainWindow::SlotNextBook()
{
    quint8 t = testament;
    quint8 b = book;
    mainObject->nextBook(t, b);
    showChapter(t, b, 1, 1);
}

void MainWindow::SlotPreviousBook()
{
    quint8 t = testament;
    quint8 b = book;
    mainObject->previousBook(t, b);
    showChapter(t, b, 1, 1);
}

void MainWindow::SlotTranslations()
{
    activeTrCount = 0;
    for (int i = 0; i < translationActs.size() && i < activeTrs.size(); ++i) {
        const bool on = translationActs.at(i)->isChecked();
        activeTrs.setBit(i, on);
        if (on)
            ++activeTrCount;
    }
    reshow();
}

void MainWindow::SlotProtNumeration()
{
    numeration = Protestant;
    if (numberingMatters())
        reshow();
}

void MainWindow::SlotPravNumeration()
{
    numeration = Orthodox;
    if (numberingMatters())
        reshow();
}

void MainWindow::SlotShow()
{
    reshow();
}
