#include "textview.h"

#include "display/highlighter.h"
#include "display/pagecolours.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>

#include <algorithm>
#include <cmath>

TextView::TextView(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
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
    // A few pixels above it, so a row's tint or mark does not touch the edge; never
    // past the page's end, where a short page or the last verses stop it.
    constexpr int kGapAbove = 4;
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
    // The tinted row belonged to the old page's table.
    markedRow = -1;
    currentTable = nullptr;
    textFormat.setFontWeight(QFont::Normal);
    setCurrentCharFormat(textFormat);
    insertCursor = textCursor();
}

void TextView::insertPageText(const QString &text)
{
    insertCursor.insertText(text, textFormat);
}

void TextView::insertPageHtml(const QString &html)
{
    insertCursor.insertHtml(pagePalette.recolourHtml(html));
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
    if (!currentTable || row < 0 || row >= currentTable->rows())
        return;
    QTextCharFormat format = currentTable->cellAt(row, 0).format();
    format.setBackground(QBrush(colour, Qt::SolidPattern));
    for (int column = 0; column < currentTable->columns(); ++column)
        currentTable->cellAt(row, column).setFormat(format);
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
    setRowBackground(markedRow, palette().color(QPalette::Base));
    markedRow = row;

    // A verse cell reads "&nbsp; 12. text": the number before the first full stop.
    const QString text = cell.firstCursorPosition().block().text();
    bool ok = false;
    const int number = text.section(QLatin1Char('.'), 0, 0).trimmed().toInt(&ok);
    if (!mark || !ok || number <= 0)
        return;

    const quint8 verse = quint8(qMin(number, 255));
    shownVerse = verse;
    emit verseClicked(verse);
    if (highlighter)
        highlighter->markVerse(verse);
    setRowBackground(row, shownTestament == 1 ? otRowColour : ntRowColour);
}
