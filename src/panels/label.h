#pragma once

#include <QLabel>

class MainWindow;
class QMouseEvent;

// One numbered bookmark slot of a window's bookmark panel. Its text, "1" to "9",
// names the slot. A left click fills an empty slot with the window's reading
// position or shows a filled slot's chapter; a right click on a filled slot offers
// to delete it.
class Label : public QLabel
{
    Q_OBJECT

public:
    Label(const QString &text, QWidget *parent, MainWindow *window);

    bool isEmpty = true;
    MainWindow *ownerWindow = nullptr;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
