#pragma once

#include <QMainWindow>
#include <QPointF>
#include <QPrinter>
#include <QSizeF>

class PreviewView;
class QTextDocument;

// Print preview of a reading window's page. Works on its own copy of the document
// (20 mm frame margin, 10-point default font), laid out on the pages of its own
// high-resolution printer; the reading window's document is never changed.
class PrintPreview : public QMainWindow
{
    Q_OBJECT

public:
    // The toolbar's commands, in their order on it.
    enum class Command { Print, PageSetup, ZoomIn, ZoomOut, Close };
    // The text of a command's button, as the toolbar shows it (with its mnemonic
    // marker); the Help page names the buttons by these.
    static QString commandText(Command command);
    // A command's Bulgarian name, as a screen reader says it and its tool tip shows it.
    static QString commandName(Command command);

    PrintPreview(const QTextDocument *document, QWidget *parent);
    ~PrintPreview() override;

    // Geometry of the printer's paper and printable area in pixels of the view.
    QSizeF paperSizePx{-1, -1};
    QPointF pageOffsetPx{0, 0};
    QTextDocument *previewDoc = nullptr;
    PreviewView *pageView = nullptr;
    QPrinter previewPrinter{QPrinter::HighResolution};

public slots:
    void print();
    void pageSetup();

private:
    void setupToolBar();
    void layoutPages();
    void applyPageMargin();
};
