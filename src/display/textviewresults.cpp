// The text view on a search results page: Return on a result line reports the line
// for this window; Ctrl+Return and a double-click report it for a new window.

#include "textview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>

void TextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The editor selects the word first and moves the text cursor onto the line.
    QTextEdit::mouseDoubleClickEvent(event);
    if (kind != PageKind::Results)
        return;
    emit resultLineActivated(textCursor().block().text(), LineTarget::NewWindow);
}

bool TextView::activateResultLine(const QKeyEvent *event)
{
    if (kind != PageKind::Results)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier)
        return false;
    emit resultLineActivated(textCursor().block().text(),
                             modifiers == Qt::ControlModifier ? LineTarget::NewWindow : LineTarget::ThisWindow);
    return true;
}
