/*
 * Builds the nine numbered slot labels and passes their click requests on as the panel's own
 * signals. Slots are coloured with three palettes made from the window colour and laid out as
 * fixed squares. The constructor must lay out and colour before showing the given slots, because
 * adding or removing a slot hands the label a palette that recolour() made. The testaments array
 * remembers each filled slot's testament, so a later theme change can give it the right palette
 * again.
 */
#include "bookmarkpanel.h"

#include "label.h"

#include "core/readeroptions.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

namespace {
// Smallest side of a slot in pixels; a larger font may make slots bigger, never smaller.
constexpr int kLabelSize = 15;
// Between two slots.
constexpr int kLabelGap = 2;
QColor toColour(const RgbColour &rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Sets the text colour in every colour group, and the background only when one is given; empty
// slots pass null and keep the strip's own window colour.
QPalette paletteWith(QPalette palette, const QColor &text, const QColor *background)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, text);
        if (background) {
            palette.setColor(group, QPalette::Window, *background);
            palette.setColor(group, QPalette::Button, *background);
        }
    }
    return palette;
}
} // namespace

BookmarkPanel::BookmarkPanel(const BookmarkSlots &bookmarks)
    : QWidget(nullptr)
{
    for (int i = 0; i < int(labels.size()); ++i) {
        // Slots are labelled 1 to 9, one more than their index.
        Label *label = new Label(tr("%1").arg(i + 1), this);
        connect(label, &Label::fillRequested, this, &BookmarkPanel::fillRequested);
        connect(label, &Label::showRequested, this, &BookmarkPanel::showRequested);
        connect(label, &Label::clearRequested, this, &BookmarkPanel::clearRequested);
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        labels[i] = label;
    }

    layOutSlots();
    // Must run before the loop below, which gives labels the palettes built here.
    recolour();

    for (int i = 0; i < int(bookmarks.size()); ++i) {
        const Bookmark &mark = bookmarks[size_t(i)];
        // A book of 0 marks an empty slot.
        if (mark.book != 0)
            SlotAddBookmark(quint8(i), mark.label, CanonTables::testamentOf(mark.book));
        else
            SlotRemoveBookmark(quint8(i), mark.label);
    }
}

void BookmarkPanel::SlotAddBookmark(quint8 bookmarkCode, QString bookmarkLabel, quint8 currentTestament)
{
    // Codes past the last label are ignored.
    if (bookmarkCode >= labels.size())
        return;
    Label *label = labels[bookmarkCode];
    label->setToolTip(bookmarkLabel);
    label->isEmpty = false;
    testaments[bookmarkCode] = currentTestament;
    // Testament 1 takes the Old Testament palette; any other value takes the New.
    label->setPalette(currentTestament == 1 ? otPalette : ntPalette);
}

void BookmarkPanel::SlotRemoveBookmark(quint8 bookmarkCode, QString bookmarkLabel)
{
    if (bookmarkCode >= labels.size())
        return;
    Label *label = labels[bookmarkCode];
    label->setToolTip(bookmarkLabel);
    label->isEmpty = true;
    label->setPalette(emptyPalette);
}

void BookmarkPanel::recolour()
{
    // The strip stands on the window's colour, light or dark as the theme made it;
    // a filled slot stands out on the page's colour with its testament's accent.
    const QColor window = palette().color(QPalette::Window);
    const ReaderPalette colours =
        ReaderPalette::forBackground(RgbColour{quint8(window.red()), quint8(window.green()), quint8(window.blue())});
    const QColor background = toColour(colours.background);
    emptyPalette = paletteWith(palette(), toColour(colours.secondaryText), nullptr);
    ntPalette = paletteWith(palette(), toColour(colours.newTestamentAccent), &background);
    otPalette = paletteWith(palette(), toColour(colours.oldTestamentAccent), &background);
    for (int i = 0; i < int(labels.size()); ++i) {
        if (labels[i])
            labels[i]->setPalette(labels[i]->isEmpty ? emptyPalette : testaments[i] == 1 ? otPalette : ntPalette);
    }
}

void BookmarkPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The theme changes the application's palette, which reaches the strip as this.
    if (event->type() == QEvent::PaletteChange)
        recolour();
    else if (event->type() == QEvent::FontChange)
        layOutSlots();
}

void BookmarkPanel::layOutSlots()
{
    // The digits' ink with a pixel of room on each side inside the frame: the
    // slots keep their first size with the usual fonts and grow with a large one.
    const int frame = labels[0]->frameWidth();
    const QRect ink = QFontMetrics(font()).tightBoundingRect(QStringLiteral("0123456789"));
    // For example, with a frame of 1, ink 11 high and the ten digits 70 wide: max(15, 11+2+4,
    // 7+2+4) = 17.
    const int size = std::max({kLabelSize, ink.height() + 2 * frame + 4, ink.width() / 10 + 2 * frame + 4});
    for (int i = 0; i < int(labels.size()); ++i) {
        labels[i]->move((size + kLabelGap) * i, 1);
        labels[i]->setFixedSize(size, size);
    }
    // Nine slots with their gaps, less one pixel; one pixel taller because the labels sit at y =
    // 1. With size 17 this is 9*19-1 = 170 by 18.
    setFixedSize(int(labels.size()) * (size + kLabelGap) - 1, size + 1);
}
