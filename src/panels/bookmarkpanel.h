#pragma once

#include <QPalette>
#include <QWidget>

#include <array>

class Label;
class MainWindow;

// The strip of nine bookmark labels under a window's books tree. Every window's
// panel follows the model's addBookmark and removeBookmark signals, so all panels
// show the same slots: blue for the Old Testament, red for the New, grey when empty.
class BookmarkPanel : public QWidget
{
    Q_OBJECT

public:
    explicit BookmarkPanel(MainWindow *window);

    std::array<Label *, 9> labels{};
    QPalette emptyPalette;
    QPalette ntPalette;
    QPalette otPalette;

public slots:
    void SlotAddBookmark(quint8 bookmarkCode, QString bookmarkLabel, quint8 currentTestament);
    void SlotRemoveBookmark(quint8 bookmarkCode, QString bookmarkLabel);
};
