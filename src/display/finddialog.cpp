#include "finddialog.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr QPoint OffsetFromParent(50, 30);
constexpr QSize DialogSize(305, 72);
} // namespace

FindDialog::FindDialog(const QString &text, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    if (parent)
        move(parent->pos() + OffsetFromParent);
    setFixedSize(DialogSize);
    setWindowTitle(tr("Търсене в текста"));

    findEdit = new QLineEdit(text, this);
    findEdit->selectAll();
    findEdit->setGeometry(10, 10, 200, 20);

    caseCheck = new QCheckBox(QStringLiteral("Различава главни/малки букви"), this);
    caseCheck->setGeometry(10, 40, 200, 20);
    caseCheck->setChecked(false);

    findButton = new QPushButton(QStringLiteral("Търси"), this);
    findButton->setGeometry(220, 10, 75, 24);
    connect(findButton, &QPushButton::clicked, this, &FindDialog::SlotFindButton);

    cancelButton = new QPushButton(QStringLiteral("Отказ"), this);
    cancelButton->setGeometry(220, 40, 75, 24);
    connect(cancelButton, &QPushButton::clicked, this, &FindDialog::close);
}

void FindDialog::SlotFindButton()
{
    const QString text = findEdit->text();
    if (!text.isEmpty())
        emit findGo(text, caseCheck->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
    close();
}

void FindDialog::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && findEdit->hasFocus())
        SlotFindButton();
}
