#pragma once

#include <QAbstractScrollArea>
#include <QPoint>

class PrintPreview;
class QPainter;
class QTextDocument;

// Draws the preview's document page by page, as white sheets one below the other
// on a dark background, zoomed by zoomFactor; dragging moves the pages like a hand tool.
class PreviewView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // Zooming out stops here: at zero or below the sheets and scroll ranges mean nothing.
    static constexpr double MinZoomFactor = 0.2;
    static constexpr double ZoomStep = 0.2;

    PreviewView(QTextDocument *document, PrintPreview *preview);

    // Scroll ranges from the page count, the paper size, the zoom and the viewport size.
    void updateScrollRanges();

    QTextDocument *pageDoc = nullptr;
    double zoomFactor = 1.0;
    int pageGap = 30;
    QPoint dragStart{0, 0};
    QPoint dragScrollStart{0, 0};
    PrintPreview *ownerPreview = nullptr;

public slots:
    void zoomIn();
    void zoomOut();

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintPage(QPainter &painter, int index) const;
};
