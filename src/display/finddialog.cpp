#include "finddialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr QPoint OffsetFromParent(50, 30);
constexpr int MinimumFieldWidth = 200;
} // namespace

FindDialog::FindDialog(const QString &text, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    if (parent)
        move(parent->pos() + OffsetFromParent);
    setWindowTitle(tr("Търсене в текста"));

    findEdit = new QLineEdit(text, this);
    findEdit->selectAll();
    findEdit->setMinimumWidth(MinimumFieldWidth);

    caseCheck = new QCheckBox(QStringLiteral("Различава главни/малки букви"), this);
    caseCheck->setChecked(false);

    findButton = new QPushButton(QStringLiteral("Търси"), this);
    connect(findButton, &QPushButton::clicked, this, &FindDialog::SlotFindButton);

    cancelButton = new QPushButton(QStringLiteral("Отказ"), this);
    connect(cancelButton, &QPushButton::clicked, this, &FindDialog::close);

    // Sized from the content, so the Bulgarian label is never cut in any font; the
    // layout keeps the dialog fixed at that size.
    auto *layout = new QGridLayout(this);
    layout->addWidget(findEdit, 0, 0);
    layout->addWidget(findButton, 0, 1);
    layout->addWidget(caseCheck, 1, 0);
    layout->addWidget(cancelButton, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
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
