#include "previewview.h"

#include "printpreview.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

#include <cmath>

namespace {
constexpr int ScrollSingleStep = 20;
// Rounding of repeated 0.2 steps must not stop zooming out one step early.
constexpr double ZoomTolerance = 1e-9;
// Inside the 30-pixel gap around the sheets, so it never covers a page.
constexpr int FocusFrameWidth = 3;
} // namespace

PreviewView::PreviewView(QTextDocument *document, PrintPreview *preview)
    : QAbstractScrollArea(preview)
    , pageDoc(document)
    , ownerPreview(preview)
{
    horizontalScrollBar()->setSingleStep(ScrollSingleStep);
    verticalScrollBar()->setSingleStep(ScrollSingleStep);
    viewport()->setBackgroundRole(QPalette::Dark);
    // The arrows and Page Up/Down scroll the pages once Tab or a click has put the
    // focus here, which a frame in the highlight colour shows.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Страници за печат"));
    setAccessibleDescription(tr("Стрелките и Page Up/Page Down превъртат страниците"));
}

void PreviewView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void PreviewView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void PreviewView::zoomIn()
{
    zoomFactor += ZoomStep;
    updateScrollRanges();
    viewport()->update();
}

void PreviewView::zoomOut()
{
    if (zoomFactor - ZoomStep < MinZoomFactor - ZoomTolerance)
        return;
    zoomFactor -= ZoomStep;
    updateScrollRanges();
    viewport()->update();
}

void PreviewView::updateScrollRanges()
{
    if (!pageDoc)
        return;
    const QSizeF paper = ownerPreview->paperSizePx;
    const int pages = pageDoc->pageCount();
    const QSize view = viewport()->size();

    const int totalWidth = qRound(zoomFactor * paper.width() + 2 * pageGap);
    const int totalHeight = qRound(pages * paper.height() * zoomFactor + (pages + 1) * pageGap);

    horizontalScrollBar()->setRange(0, totalWidth - view.width());
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, totalHeight - view.height());
    verticalScrollBar()->setPageStep(view.height());
}

void PreviewView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRanges();
}

void PreviewView::paintEvent(QPaintEvent *event)
{
    if (!pageDoc)
        return;
    QPainter painter(viewport());
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.translate(pageGap, pageGap);

    const double paperHeight = ownerPreview->paperSizePx.height();
    const double step = pageGap + zoomFactor * paperHeight;
    const int pages = pageDoc->pageCount();
    // Only the sheets in the area to paint are drawn: a long chapter has dozens. A
    // sheet's border line reaches half a pen (zoomed) beyond the sheet.
    const int border = int(std::ceil(zoomFactor));
    const QRect area = event->rect().adjusted(0, -border, 0, border);
    const double firstTop = pageGap - verticalScrollBar()->value();
    for (int i = 0; i < pages; ++i) {
        const double top = firstTop + i * step;
        if (top <= area.bottom() + 1 && top + zoomFactor * paperHeight >= area.top()) {
            painter.save();
            painter.scale(zoomFactor, zoomFactor);
            paintPage(painter, i);
            painter.restore();
        }
        painter.translate(0, step);
    }
    if (hasFocus()) {
        painter.resetTransform();
        painter.setClipping(false);
        const int width = FocusFrameWidth;
        painter.setPen(QPen(palette().color(QPalette::Highlight), width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(viewport()->rect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
    }
}

// Draws sheet `index` with its origin at the sheet's top-left corner, in unscaled view pixels.
void PreviewView::paintPage(QPainter &painter, int index) const
{
    const QSizeF paper = ownerPreview->paperSizePx;
    const QSizeF pageSize = pageDoc->pageSize();

    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(QPointF(0, 0), paper));
    painter.setBrush(Qt::NoBrush);

    const QRectF pageArea(0, index * pageSize.height(), pageSize.width(), pageSize.height());
    painter.translate(0, -index * pageSize.height());
    painter.translate(ownerPreview->pageOffsetPx);
    painter.setClipRect(pageArea);

    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = pageArea;
    // Black text on the white sheet, whatever colours the system palette has.
    context.palette.setColor(QPalette::Text, Qt::black);
    pageDoc->documentLayout()->draw(&painter, context);
}

void PreviewView::mousePressEvent(QMouseEvent *event)
{
    dragStart = event->position().toPoint();
    dragScrollStart = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    event->accept();
}

void PreviewView::mouseMoveEvent(QMouseEvent *event)
{
    if (dragStart.isNull()) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    horizontalScrollBar()->setValue(dragScrollStart.x() + dragStart.x() - pos.x());
    verticalScrollBar()->setValue(dragScrollStart.y() + dragStart.y() - pos.y());
    horizontalScrollBar()->update();
    verticalScrollBar()->update();
    event->accept();
}

void PreviewView::mouseReleaseEvent(QMouseEvent *event)
{
    dragStart = QPoint(0, 0);
    event->accept();
}
