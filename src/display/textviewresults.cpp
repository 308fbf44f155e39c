// The text view on a search results page: a double-click on a result line reports
// the line, whose chapter the window opens in a new window.

#include "textview.h"

#include <QMouseEvent>
#include <QTextBlock>

void TextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The editor selects the word first and moves the text cursor onto the line.
    QTextEdit::mouseDoubleClickEvent(event);
    if (kind != PageKind::Results)
        return;
    emit resultLineActivated(textCursor().block().text());
}
