/*
 * Turns presses on a numbered bookmark label into slot requests: the label's text gives the slot,
 * isEmpty chooses between fill and show, and deletion waits for the reader's yes.
 */
#include "label.h"

#include "core/bookmarkcodec.h"
#include "display/dialogs.h"

#include <QMouseEvent>

Label::Label(const QString &text, QWidget *parent)
    : QLabel(nullptr)
{
    setText(text);
    setParent(parent);
}

void Label::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    // Text that is not a number gives 0, so it and anything above SlotCount leave the press to
    // QLabel alone.
    const uint number = text().toUInt(nullptr, 10);
    if (number < 1 || number > BookmarkCodec::SlotCount)
        return;
    // The label "3", for example, gives slot 2.
    const quint8 slot = quint8(number - 1);

    if (event->button() == Qt::LeftButton) {
        if (isEmpty)
            emit fillRequested(slot);
        else
            emit showRequested(slot);
    } else if (event->button() == Qt::RightButton && !isEmpty) {
        const QMessageBox::StandardButton answer =
            Dialogs::question(this, QStringLiteral("Lumaris"), tr("Да бъде ли изтрита тази отметка?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        // Any answer other than Yes, including closing the question, leaves the bookmark as it is.
        if (answer == QMessageBox::Yes)
            emit clearRequested(slot);
    }
}
