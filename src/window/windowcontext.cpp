/*
 * Carries out the WindowContext helpers that controllers share: which chapter the reading mode
 * puts on screen, the shown page's table, which table row holds a verse, and scrolling to that
 * row. The verse row is worked out from the layout recorded in shownPage when the page was
 * rendered. bringVerseToTop chains shownTable and rowOfVerse, so it moves nothing unless the live
 * table's row count still matches that layout.
 */
#include "windowcontext.h"

#include "core/chapterrenderer.h"
#include "core/windowstate.h"
#include "display/readericon.h"
#include "display/textview.h"
#include "window/mainobject.h"

#include <QAction>
#include <QIcon>
#include <QTextTable>

QAction *WindowContext::makeAction(QObject *parent, const char *objectName, const QString &icon, const QString &text,
                                   const QString &toolTip)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(objectName));
    if (!icon.isEmpty())
        action->setIcon(readerIcon(icon));
    action->setToolTip(toolTip);
    return action;
}

bool WindowContext::modeChapter(quint8 &book, quint8 &chapter) const
{
    book = state->book;
    chapter = state->chapter;
    if (state->readingMode == ReadingMode::Normal)
        return true;
    // sysReadChapter counts from 1, and 0 means no plan chapter. A value of 3 reads entry 2 of
    // sysReadChapters, while 0 gives -1 and returns false with book and chapter still set to the
    // reading position.
    const qsizetype planIndex = qsizetype(state->sysReadChapter) - 1;
    if (planIndex < 0 || planIndex >= state->sysReadChapters.size())
        return false;
    book = state->sysReadChapters.at(planIndex).book;
    chapter = state->sysReadChapters.at(planIndex).chapter;
    return true;
}

bool WindowContext::shownChapter(quint8 &book, quint8 &chapter) const
{
    // All three must hold: a text page, a chapter the mode resolves, and a chapter the model's
    // tables contain. Short-circuiting keeps modeChapter from running on other page kinds.
    return state->pageKind == PageKind::Text && modeChapter(book, chapter) && model->tables.hasChapter(book, chapter);
}

int WindowContext::firstShownTranslation() const
{
    const QBitArray shown = state->shownTranslations(int(model->translations.size()));
    for (int i = 0; i < shown.size(); ++i) {
        if (shown.testBit(i))
            return i;
    }
    return -1;
}

QTextTable *WindowContext::shownTable() const
{
    QTextDocument *document = textView->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (auto *table = QTextCursor(block).currentTable())
            return table;
    }
    return nullptr;
}

int WindowContext::rowOfVerse(int verse, const QTextTable *table) const
{
    // The chapter's verse rows follow its header rows in the page's numbering, one
    // row per verse, whatever the cells hold (a column may be empty: a file that
    // changed, one that ends early).
    if (state->pageKind != PageKind::Text || shownPage->kind != ChapterPage::Kind::Chapter || !table || verse < 1 ||
        verse > shownPage->rowLines.size() || table->rows() != shownPage->headerRows + shownPage->rowLines.size())
        return -1;
    // With two header rows, verse 1 is row 2 and verse 5 is row 6.
    return shownPage->headerRows + verse - 1;
}

void WindowContext::bringVerseToTop(int verse) const
{
    QTextTable *table = shownTable();
    const int row = rowOfVerse(verse, table);
    if (row < 0)
        return;
    const QTextCursor at = table->cellAt(row, 0).firstCursorPosition();
    textView->setTextCursor(at);
    textView->bringToTop(at.position());
}
