#pragma once

#include "core/bookmarkcodec.h"

#include <QPalette>
#include <QWidget>

#include <array>

class Label;
class QEvent;

// The strip of nine bookmark labels under a window's books tree. Its window feeds
// every panel the model's addBookmark and removeBookmark signals, so all panels
// show the same slots: blue for the Old Testament, red for the New, grey when empty,
// in the reader's palette for the strip's window colour, so they follow the theme.
// The clicks on its labels go up as requests; the window fills, shows or clears.
class BookmarkPanel : public QWidget
{
    Q_OBJECT

public:
    // Starts with the given slots shown.
    explicit BookmarkPanel(const BookmarkSlots &bookmarks);

    std::array<Label *, 9> labels{};
    QPalette emptyPalette;
    QPalette ntPalette;
    QPalette otPalette;

signals:
    void fillRequested(quint8 slot);
    void showRequested(quint8 slot);
    void clearRequested(quint8 slot);

public slots:
    void SlotAddBookmark(quint8 bookmarkCode, QString bookmarkLabel, quint8 currentTestament);
    void SlotRemoveBookmark(quint8 bookmarkCode, QString bookmarkLabel);

protected:
    void changeEvent(QEvent *event) override;

private:
    // Makes the three palettes for the strip's colours and gives them to the labels.
    void recolour();
    // Square slots that hold a digit of the font inside the frame, never smaller
    // than the strip first drawn; the strip is as wide as its nine slots.
    void layOutSlots();

    // The testament of each filled slot (1 Old, 2 New).
    std::array<quint8, 9> testaments{};
};
