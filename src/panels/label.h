#pragma once

#include <QLabel>

class QMouseEvent;

// One numbered bookmark slot of a window's bookmark panel. Its text, "1" to "9",
// names the slot. A left click asks to fill an empty slot with the window's reading
// position or to show a filled slot's chapter; a right click on a filled slot offers
// to delete it and asks for that once the reader agrees.
class Label : public QLabel
{
    Q_OBJECT

public:
    Label(const QString &text, QWidget *parent);

    bool isEmpty = true;

signals:
    // slot: 0 for the label "1" to 8 for "9".
    void fillRequested(quint8 slot);
    void showRequested(quint8 slot);
    void clearRequested(quint8 slot);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
