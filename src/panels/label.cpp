#include "label.h"

#include "core/mainobject.h"
#include "window/dialogs.h"
#include "window/mainwindow.h"

#include <QMouseEvent>

Label::Label(const QString &text, QWidget *parent, MainWindow *window)
    : QLabel(nullptr)
    , ownerWindow(window)
{
    setText(text);
    setParent(parent);
}

void Label::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (!ownerWindow || !ownerWindow->mainObject)
        return;
    MainObject *model = ownerWindow->mainObject;
    const uint number = text().toUInt(nullptr, 10);
    if (number < 1 || number > BookmarkCodec::SlotCount)
        return;
    const quint8 slot = quint8(number - 1);

    if (event->button() == Qt::LeftButton) {
        if (isEmpty) {
            model->setBookmark(slot, ownerWindow->book, ownerWindow->chapter, ownerWindow->verse);
        } else {
            const Bookmark mark = model->bookmarks[slot];
            ownerWindow->showChapter(CanonTables::testamentOf(mark.book), mark.book, mark.chapter, mark.verse);
        }
    } else if (event->button() == Qt::RightButton && !isEmpty) {
        const QMessageBox::StandardButton answer =
            Dialogs::question(this, QStringLiteral("Lumaris"), tr("Да бъде ли изтрита тази отметка?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes)
            model->clearBookmark(slot);
    }
}
