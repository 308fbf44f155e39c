/*
 * Gives screen readers the text view's document through Qt's accessibility text interface.
 * install() registers a factory, and Qt then asks it for the interface of each object whose class
 * name is TextView. The interface wraps that QTextEdit and answers from its document and its text
 * cursor, so the caret and selection a reader moves are the view's own. Offsets are document
 * positions, and offsets passed in are clamped to the text. text() passes raw document text
 * through readable(), which swaps characters one for one, so lengths never shift. boundaries()
 * finds the piece of a given kind around an offset, and the at, before and after lookups are built
 * on it.
 */
#include "textviewaccessible.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace {
// Where scrolling to a piece of text leaves it below the view's top edge.
constexpr int kScrollMargin = 4;

// Qt calls this with an object's class name; returning null leaves that object to Qt's own
// interface, so other QTextEdits keep the default.
QAccessibleInterface *textViewFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("TextView"))
        return nullptr;
    auto *view = qobject_cast<QTextEdit *>(object);
    return view ? new TextViewAccessible(view) : nullptr;
}
} // namespace

TextViewAccessible::TextViewAccessible(QTextEdit *view)
    : QAccessibleWidget(view, QAccessible::EditableText)
{
}

void TextViewAccessible::install()
{
    // A local static's initialiser runs on the first call only, so later calls read the flag and
    // register no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(textViewFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// Each replacement is one QChar for one, so the result has raw's length and an index into it is
// still a document position.
QString TextViewAccessible::readable(QString raw)
{
    for (QChar &character : raw) {
        switch (character.unicode()) {
        case 0xFDD0: // QTextBeginningOfFrame
        case 0xFDD1: // QTextEndOfFrame
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            character = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return raw;
}

QTextEdit *TextViewAccessible::view() const
{
    // The widget is the QTextEdit handed to the constructor, so the static_cast holds.
    return static_cast<QTextEdit *>(widget());
}

void *TextViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // A screen reader asks for the text interface through this cast; without it the view would
    // answer as a plain widget, with no text, caret or selection.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextViewAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Selectable even when read-only, so a reader can still select and copy; read-only or editable
    // follows the view at each call.
    state.selectableText = true;
    state.multiLine = true;
    if (view()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    return state;
}

QString TextViewAccessible::text(QAccessible::Text type) const
{
    // The Value text comes through the offset-based text(), so it too shows frame marks as line
    // breaks.
    if (type == QAccessible::Value)
        return text(0, characterCount());
    return QAccessibleWidget::text(type);
}

void TextViewAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // The text cursor holds the only selection: any other index, or no selection, reports 0..0.
    const QTextCursor cursor = view()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
}

int TextViewAccessible::selectionCount() const
{
    return view()->textCursor().hasSelection() ? 1 : 0;
}

void TextViewAccessible::addSelection(int startOffset, int endOffset)
{
    // With one selection, adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void TextViewAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = view()->textCursor();
    cursor.clearSelection();
    view()->setTextCursor(cursor);
}

void TextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // The anchor goes to startOffset and the caret, with KeepAnchor, to endOffset, so a start past
    // the end gives a backward selection; both are clamped, so an offset past the text selects to
    // its end.
    const int count = characterCount();
    QTextCursor cursor = view()->textCursor();
    cursor.setPosition(std::clamp(startOffset, 0, count));
    cursor.setPosition(std::clamp(endOffset, 0, count), QTextCursor::KeepAnchor);
    view()->setTextCursor(cursor);
}

int TextViewAccessible::cursorPosition() const
{
    return view()->textCursor().position();
}

void TextViewAccessible::setCursorPosition(int position)
{
    QTextCursor cursor = view()->textCursor();
    // Clamped, so a position past the end still moves the caret, to the end.
    cursor.setPosition(std::clamp(position, 0, characterCount()));
    view()->setTextCursor(cursor);
}

QString TextViewAccessible::text(int startOffset, int endOffset) const
{
    // toRawText keeps every document character, frame marks included, so its indices are
    // positions. E.g. with 50 characters, text(45, -1) gives 45..49, and a start past the end
    // gives an empty string.
    const int count = characterCount();
    // -1 asks for the text to the end.
    if (endOffset < 0 || endOffset > count)
        endOffset = count;
    startOffset = std::clamp(startOffset, 0, endOffset);
    return readable(view()->document()->toRawText().mid(startOffset, endOffset - startOffset));
}

// The range is [first, second) in document positions, around an offset clamped first.
QPair<int, int> TextViewAccessible::boundaries(int offset, QAccessible::TextBoundaryType boundaryType) const
{
    const int count = characterCount();
    offset = std::clamp(offset, 0, count);
    QTextCursor cursor(view()->document());
    cursor.setPosition(offset);
    QPair<int, int> range(offset, offset);
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        // At the text's end the range is empty: offset count gives count..count.
        range.second = std::min(offset + 1, count);
        break;
    case QAccessible::WordBoundary:
        cursor.movePosition(QTextCursor::StartOfWord);
        range.first = cursor.position();
        cursor.movePosition(QTextCursor::EndOfWord);
        range.second = cursor.position();
        break;
    case QAccessible::LineBoundary:
        // The line as laid out on screen.
        cursor.movePosition(QTextCursor::StartOfLine);
        range.first = cursor.position();
        cursor.movePosition(QTextCursor::EndOfLine);
        range.second = cursor.position();
        break;
    case QAccessible::SentenceBoundary: {
        // The boundary finder sees one block's text, so offsets go in relative to the block and
        // are added back; a sentence never spans paragraphs. E.g. a block at 100 with text "A. B."
        // and offset 103: 3 is a boundary and so the start, the next boundary is 5, giving
        // 103..105.
        const QTextBlock block = cursor.block();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, block.text());
        finder.setPosition(offset - block.position());
        const int inBlock = offset - block.position();
        // Off a boundary, the sentence starts at the previous one, or at 0 when there is none
        // (-1).
        const int start = finder.isAtBoundary() ? inBlock : std::max<int>(0, int(finder.toPreviousBoundary()));
        finder.setPosition(start);
        const int end = int(finder.toNextBoundary());
        range.first = block.position() + start;
        // With no next boundary the sentence runs to the block's end, less its separator.
        range.second = block.position() + (end < 0 ? block.length() - 1 : end);
        break;
    }
    case QAccessible::ParagraphBoundary:
        // The block's own text without the separator that ends it, hence length - 1.
        range.first = cursor.block().position();
        range.second = range.first + cursor.block().length() - 1;
        break;
    case QAccessible::NoBoundary:
        range = {0, count};
        break;
    }
    return range;
}

QString TextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                         int *endOffset) const
{
    const QPair<int, int> range = boundaries(offset, boundaryType);
    *startOffset = range.first;
    *endOffset = range.second;
    return text(range.first, range.second);
}

QString TextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                             int *endOffset) const
{
    // The piece before is the one holding the character just before this piece's start; at the
    // text's start there is none, told as -1, -1 and an empty string.
    const QPair<int, int> at = boundaries(offset, boundaryType);
    if (at.first <= 0) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    return textAtOffset(at.first - 1, boundaryType, startOffset, endOffset);
}

QString TextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                            int *endOffset) const
{
    const int count = characterCount();
    const QPair<int, int> at = boundaries(offset, boundaryType);
    // The next piece is first sought at this one's end. E.g. paragraphs 0..9 and 10..19, offset 5:
    // at is 0..9; boundaries(9) gives 0..9 again, so 10 is tried and gives 10..19.
    QPair<int, int> after = boundaries(at.second, boundaryType);
    // The end of a line or paragraph still belongs to it: the next starts past it.
    if (after.first < at.second || after == at)
        after = at.second < count ? boundaries(at.second + 1, boundaryType) : QPair<int, int>(-1, -1);
    // Past the text's end there is no next piece: -1, -1 and empty.
    if (after.first < 0 || after.first >= count) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    *startOffset = after.first;
    *endOffset = after.second;
    return text(after.first, after.second);
}

// E.g. a document holding "abc" has a characterCount of 4 and gives 3 here.
int TextViewAccessible::characterCount() const
{
    // The document's last paragraph separator is no place the caret can pass.
    return view()->document()->characterCount() - 1;
}

QRect TextViewAccessible::characterRect(int offset) const
{
    QTextEdit *edit = view();
    QTextCursor cursor(edit->document());
    cursor.setPosition(std::clamp(offset, 0, characterCount()));
    // A caret rectangle has a line's height but almost no width.
    QRect rect = edit->cursorRect(cursor);
    // The character reaches from its caret place to the next one on the same line.
    QTextCursor next = cursor;
    if (next.movePosition(QTextCursor::NextCharacter)) {
        const QRect nextRect = edit->cursorRect(next);
        // At a line's end the next place is on another line, so the rect keeps the caret's width.
        if (nextRect.top() == rect.top() && nextRect.left() > rect.left())
            rect.setRight(nextRect.left() - 1);
    }
    // cursorRect is in viewport coordinates; assistive technology wants screen ones.
    return QRect(edit->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int TextViewAccessible::offsetAtPoint(const QPoint &point) const
{
    QTextEdit *edit = view();
    const QPoint at = edit->viewport()->mapFromGlobal(point);
    // A point outside the visible viewport is on no character: -1.
    if (!edit->viewport()->rect().contains(at))
        return -1;
    return edit->cursorForPosition(at).position();
}

void TextViewAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Only the start is brought into view.
    Q_UNUSED(endIndex);
    QTextEdit *edit = view();
    QTextCursor cursor(edit->document());
    cursor.setPosition(std::clamp(startIndex, 0, characterCount()));
    const QRect rect = edit->cursorRect(cursor);
    // A start already wholly in the viewport leaves the scroll where it is.
    if (rect.top() >= 0 && rect.bottom() <= edit->viewport()->height())
        return;
    QScrollBar *bar = edit->verticalScrollBar();
    // Moves the start's line to kScrollMargin pixels below the top. E.g. rect top 600 at bar value
    // 200 sets the bar to 796; the bar keeps its value within range, so near the end the text may
    // stay lower.
    bar->setValue(bar->value() + rect.top() - kScrollMargin);
}

QString TextViewAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    Q_UNUSED(offset);
    // No attributes are told: one run over the whole text.
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}
