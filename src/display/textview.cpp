#include "textview.h"

#include "display/highlighter.h"
#include "display/pagecolours.h"

#include "display/textviewaccessible.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// A few pixels between a row brought into view and the view's edge, so a row's
// tint or mark does not touch it.
constexpr int kGapAbove = 4;

// A verse cell reads "&nbsp; 12. text": the number before the first full stop; 0
// for a cell of no verse (a header, an empty cell).
int verseNumber(const QTextTableCell &cell)
{
    const QString text = cell.firstCursorPosition().block().text();
    bool ok = false;
    const int number = text.section(QLatin1Char('.'), 0, 0).trimmed().toInt(&ok);
    return ok && number > 0 ? number : 0;
}
} // namespace

TextView::TextView(QWidget *parent)
    : QTextEdit(parent)
{
    TextViewAccessible::install();
    setReadOnly(true);
    // Read-only, with a caret the keys move: a screen reader hears where the reader is.
    setTextInteractionFlags(textInteractionFlags() | Qt::TextSelectableByKeyboard);
    document()->setUndoRedoEnabled(false);
    setAcceptRichText(false);
    resetPage();
}

void TextView::makeHighlighter()
{
    if (highlighter)
        return;
    highlighter = new Highlighter(document());
    connect(highlighter, &Highlighter::reformatStarting, this, &TextView::keepPlace);
    connect(highlighter, &Highlighter::reformatFinished, this, &TextView::returnToPlace);
}

void TextView::keepPlace()
{
    const int value = verticalScrollBar()->value();
    keptPosition = value > 0 ? cursorForPosition(QPoint(0, 0)).position() : -1;
    if (keptPosition >= 0)
        keptOffset =
            value - int(document()->documentLayout()->blockBoundingRect(document()->findBlock(keptPosition)).top());
}

void TextView::returnToPlace()
{
    if (keptPosition < 0)
        return;
    // The page is laid out afresh from its start; lay it out as far as the kept line,
    // so the reader stays where he was while Qt lays out the rest in steps.
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const QTextBlock block = document()->findBlock(keptPosition);
    keptPosition = -1;
    const QRectF place = layout->blockBoundingRect(block);
    scrollTo(int(place.top()) + keptOffset);
}

void TextView::scrollTo(int top)
{
    // Qt gives the bar a new page's height only from the event loop; until then it
    // is stretched to reach.
    QScrollBar *bar = verticalScrollBar();
    if (bar->maximum() < top)
        bar->setMaximum(top);
    bar->setValue(top);
}

void TextView::bringToTop(int position)
{
    QTextCursor at(document());
    at.setPosition(position);
    // Lays the page out as far as the position.
    const QRect place = cursorRect(at);
    // Never past the page's end, where a short page or the last verses stop it.
    const int end = int(std::ceil(document()->size().height())) - viewport()->height();
    scrollTo(std::clamp(verticalScrollBar()->value() + place.top() - kGapAbove, 0, std::max(0, end)));
}

void TextView::setPageKind(PageKind pageKind)
{
    kind = pageKind;
    emit pageKindChanged(kind);
}

void TextView::setPosition(quint8 testament, quint8 verse)
{
    shownTestament = testament;
    shownVerse = verse;
}

void TextView::setColours(const QColor &ot, const QColor &nt, const QColor &otRow, const QColor &ntRow)
{
    makeHighlighter();
    highlighter->setAccentColours(ot, nt);
    otRowColour = otRow;
    ntRowColour = ntRow;
}

void TextView::setReaderPalette(const ReaderPalette &palette)
{
    makeHighlighter();
    highlighter->setColours(palette);
    const auto colour = [](const RgbColour &rgb) { return QColor(rgb.red, rgb.green, rgb.blue); };
    otRowColour = colour(palette.oldTestamentVerseRow);
    ntRowColour = colour(palette.newTestamentVerseRow);
    pagePalette = palette;
    PageColours::markDark(document(), !palette.isLight());
}

void TextView::setPageHtml(const QString &html)
{
    setHtml(pagePalette.recolourHtml(html));
}

void TextView::holdScrollBar()
{
    // Emptying the page hides the scroll bar and the new page brings it back, so the
    // viewport changes width twice and Qt lays the whole new page out twice. A bar
    // on show stays while the page is replaced; after the filling, the bar follows
    // the page again (a short page then takes the bar's room, laid out once more).
    // The first page of a view not yet shown gets the bar too: nearly every chapter
    // needs it, and the view is laid out when it is shown.
    if (scrollBarHeld || verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded)
        return;
    if (isVisible() && !verticalScrollBar()->isVisible())
        return;
    scrollBarHeld = true;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QTimer::singleShot(0, this, [this] {
        scrollBarHeld = false;
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    });
}

void TextView::resetPage()
{
    makeHighlighter();
    holdScrollBar();
    // Cleared first, so the new rules do not re-format the old page on their way in.
    document()->clear();
    highlighter->setBaseRules(shownTestament, kind);
    if (kind == PageKind::Text)
        highlighter->markVerse(shownVerse);
    // The tinted and coloured rows belonged to the old page's table.
    markedRow = -1;
    restingColours.clear();
    currentTable = nullptr;
    textFormat.setFontWeight(QFont::Normal);
    setCurrentCharFormat(textFormat);
    insertCursor = textCursor();
    // The marked verse's reference belonged to the old page.
    setAccessibleDescription(QString());
}

void TextView::setVerseReference(const QString &reference)
{
    setAccessibleDescription(reference);
}

void TextView::insertPageText(const QString &text)
{
    insertCursor.insertText(text, textFormat);
}

void TextView::insertPageHtml(const QString &html)
{
    insertCursor.insertHtml(pagePalette.recolourHtml(html));
}

bool TextView::event(QEvent *event)
{
    const bool handled = QTextEdit::event(event);
    if (event->type() == QEvent::Paint && hasFocus()) {
        // The frame's own pixels; paintEvent() adds the viewport's edge to them.
        QPainter painter(this);
        drawFocusFrame(painter, rect());
    }
    return handled;
}

void TextView::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(viewport());
        drawFocusFrame(painter, viewport()->rect());
    }
}

void TextView::drawFocusFrame(QPainter &painter, const QRect &around) const
{
    // Fusion draws the frame alike with and without the focus; a reader on the
    // keyboard has to see where his keys go. The style's frame is one pixel wide:
    // the viewport's outer pixel widens it to two, over the page's margin.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(around).adjusted(0.5, 0.5, -0.5, -0.5));
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (kind == PageKind::Text && modifiers == Qt::AltModifier && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        stepVerse(key == Qt::Key_Down ? VerseStep::Next : VerseStep::Previous);
        event->accept();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (activateResultLine(event) || (modifiers == Qt::NoModifier && activateLinkAtCaret()))) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

bool TextView::activateLinkAtCaret()
{
    // The caret stands between two characters: a link on either side is the one meant.
    QTextCursor at = textCursor();
    at.clearSelection();
    QString link = at.charFormat().anchorHref();
    if (link.isEmpty() && at.movePosition(QTextCursor::NextCharacter))
        link = at.charFormat().anchorHref();
    if (link.isEmpty())
        return false;
    emit linkActivated(link);
    return true;
}

QTextTable *TextView::pageTable() const
{
    const QList<QTextFrame *> frames = document()->rootFrame()->childFrames();
    for (QTextFrame *frame : frames) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    }
    return nullptr;
}

int TextView::verseOfRow(const QTextTable *table, int row)
{
    // A column may be empty where a translation lacks the verse.
    for (int column = 0; column < table->columns(); ++column) {
        if (const int number = verseNumber(table->cellAt(row, column)))
            return number;
    }
    return 0;
}

bool TextView::stepVerse(VerseStep step)
{
    QTextTable *table = kind == PageKind::Text ? pageTable() : nullptr;
    if (!table)
        return false;
    int from = -1;
    const QTextCursor caret = textCursor();
    if (caret.currentTable() == table && verseOfRow(table, table->cellAt(caret).row()) > 0)
        from = table->cellAt(caret).row();
    for (int row = 0; from < 0 && row < table->rows(); ++row) {
        if (verseOfRow(table, row) == shownVerse)
            from = row;
    }
    if (from < 0)
        return false;
    const int direction = step == VerseStep::Next ? 1 : -1;
    int row = from + direction;
    while (row >= 0 && row < table->rows() && verseOfRow(table, row) <= 0)
        row += direction;
    if (row < 0 || row >= table->rows())
        return false;

    currentTable = table;
    restRow(markedRow);
    markedRow = row;
    // Reported before the caret moves: the window names the verse (setVerseReference)
    // before a screen reader reads the row the caret lands on.
    markVerse(row, quint8(qMin(verseOfRow(table, row), 255)));
    const QTextCursor start = table->cellAt(row, 0).firstCursorPosition();
    setTextCursor(start);
    ensureCursorVisible();
    // The whole row in view where it fits, its start first where it does not.
    int bottom = 0;
    for (int column = 0; column < table->columns(); ++column)
        bottom = std::max(bottom, cursorRect(table->cellAt(row, column).lastCursorPosition()).bottom());
    const int below = bottom + kGapAbove - viewport()->height();
    if (below > 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                      std::min(below, std::max(0, cursorRect(start).top() - kGapAbove)));
    return true;
}

void TextView::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    if (kind == PageKind::Text)
        markVerseRow(true);
}

void TextView::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    // The end of a drag selection takes the tint away.
    if (kind == PageKind::Text && !textCursor().selectedText().isEmpty())
        markVerseRow(false);
    const QString link = anchorAt(event->pos());
    if (!link.isEmpty() && event->button() == Qt::LeftButton && textCursor().selectedText().isEmpty())
        emit linkActivated(link);
}

void TextView::setRowBackground(int row, const QColor &colour)
{
    paintRow(currentTable, row, colour);
}

void TextView::paintRow(QTextTable *table, int row, const QColor &colour)
{
    if (!table || row < 0 || row >= table->rows())
        return;
    QTextCharFormat format = table->cellAt(row, 0).format();
    format.setBackground(QBrush(colour, Qt::SolidPattern));
    for (int column = 0; column < table->columns(); ++column)
        table->cellAt(row, column).setFormat(format);
}

void TextView::markVerseRow(bool mark)
{
    const QTextCursor cursor = textCursor();
    currentTable = cursor.currentTable();
    if (!currentTable)
        return;
    // The cell under the cursor names the row, whatever number of blocks the cells hold.
    const QTextTableCell cell = currentTable->cellAt(cursor);
    if (!cell.isValid())
        return;
    const int row = cell.row();

    // The page's own background: white in the light theme, dark in the dark one.
    restRow(markedRow);
    markedRow = row;

    const int number = verseNumber(cell);
    if (!mark || number <= 0)
        return;
    markVerse(row, quint8(qMin(number, 255)));
}

void TextView::markVerse(int row, quint8 verse)
{
    shownVerse = verse;
    emit verseClicked(verse);
    if (highlighter)
        highlighter->markVerse(verse);
    setRowBackground(row, markColour(row));
}

QColor TextView::markColour(int row) const
{
    const QColor tint = shownTestament == 1 ? otRowColour : ntRowColour;
    const auto found = restingColours.constFind(row);
    if (found == restingColours.constEnd())
        return tint;
    const auto rgb = [](const QColor &c) { return RgbColour{quint8(c.red()), quint8(c.green()), quint8(c.blue())}; };
    const RgbColour mixed = rgb(*found).mixedWith(rgb(tint));
    return QColor(mixed.red, mixed.green, mixed.blue);
}

void TextView::restRow(int row)
{
    setRowBackground(row, restingColours.value(row, palette().color(QPalette::Base)));
}

void TextView::setRowColours(const QHash<int, QColor> &colours)
{
    QTextTable *table = kind == PageKind::Text ? pageTable() : nullptr;
    if (!table || colours == restingColours)
        return;
    const QHash<int, QColor> previous = std::exchange(restingColours, colours);
    // The marked row is known only in the table of the last press.
    const int marked = currentTable == table ? markedRow : -1;
    const QColor page = palette().color(QPalette::Base);
    for (auto it = previous.constBegin(); it != previous.constEnd(); ++it) {
        if (!restingColours.contains(it.key()) && it.key() != marked)
            paintRow(table, it.key(), page);
    }
    for (auto it = restingColours.constBegin(); it != restingColours.constEnd(); ++it) {
        if (it.key() != marked)
            paintRow(table, it.key(), *it);
    }
    if (marked >= 0 && (previous.contains(marked) || restingColours.contains(marked)))
        paintRow(table, marked, markColour(marked));
}
