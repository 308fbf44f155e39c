// The text view on a search results page: a double-click on a result line opens
// that chapter in a new window.

#include "textview.h"

#include "core/mainobject.h"
#include "display/resultreference.h"
#include "window/mainwindow.h"

#include <QMouseEvent>
#include <QTextBlock>

void TextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The editor selects the word first and moves the text cursor onto the line.
    QTextEdit::mouseDoubleClickEvent(event);
    if (!ownerWindow || !ownerWindow->mainObject || ownerWindow->pageKind != 2)
        return;
    VerseRef ref;
    if (!ResultReference::parse(textCursor().block().text(), ownerWindow->mainObject->tables, ref))
        return;
    ownerWindow->openInNewWindow(ref.testament, ref.book, ref.chapter, ref.verse, true);
}
