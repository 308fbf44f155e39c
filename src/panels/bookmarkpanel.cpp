#include "bookmarkpanel.h"

#include "label.h"

#include "core/readeroptions.h"

namespace {
constexpr int kPanelWidth = 152;
constexpr int kPanelHeight = 16;
constexpr int kLabelSize = 15;
constexpr int kLabelPitch = 17;
// An empty slot's number, greyer than the page's notes.
const QColor kEmptyColour(140, 140, 140);

QColor toColour(const RgbColour &rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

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
    setFixedSize(kPanelWidth, kPanelHeight);
    for (int i = 0; i < int(labels.size()); ++i) {
        Label *label = new Label(tr("%1").arg(i + 1), this);
        connect(label, &Label::fillRequested, this, &BookmarkPanel::fillRequested);
        connect(label, &Label::showRequested, this, &BookmarkPanel::showRequested);
        connect(label, &Label::clearRequested, this, &BookmarkPanel::clearRequested);
        label->move(kLabelPitch * i, 1);
        label->setFixedSize(kLabelSize, kLabelSize);
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        labels[i] = label;
    }

    const QColor white(Qt::white);
    const ReaderPalette colours = ReaderPalette::light();
    emptyPalette = paletteWith(labels[0]->palette(), kEmptyColour, nullptr);
    ntPalette = paletteWith(labels[0]->palette(), toColour(colours.newTestamentAccent), &white);
    otPalette = paletteWith(labels[0]->palette(), toColour(colours.oldTestamentAccent), &white);

    for (int i = 0; i < int(bookmarks.size()); ++i) {
        const Bookmark &mark = bookmarks[size_t(i)];
        if (mark.book != 0)
            SlotAddBookmark(quint8(i), mark.label, CanonTables::testamentOf(mark.book));
        else
            SlotRemoveBookmark(quint8(i), mark.label);
    }
}

void BookmarkPanel::SlotAddBookmark(quint8 bookmarkCode, QString bookmarkLabel, quint8 currentTestament)
{
    if (bookmarkCode >= labels.size())
        return;
    Label *label = labels[bookmarkCode];
    label->setToolTip(bookmarkLabel);
    label->isEmpty = false;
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
