#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The small find-in-text dialog of a reading window. Modal for its window only and
// deleted when closed; Search hands the string and the case choice to the window
// through findGo.
class FindDialog : public QWidget
{
    Q_OBJECT

public:
    FindDialog(const QString &text, QWidget *parent);

    QLineEdit *findEdit = nullptr;
    QCheckBox *caseCheck = nullptr;
    QPushButton *findButton = nullptr;
    QPushButton *cancelButton = nullptr;

signals:
    void findGo(QString findString, Qt::CaseSensitivity caseSensitivityFind);

public slots:
    void SlotFindButton();

protected:
    // Return or Enter in the field searches. Escape is left alone on purpose: the
    // dialog closes only through its buttons, Ctrl+W or its frame.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Accessible names and descriptions, where a control's text is not enough.
    void nameControls();
};
