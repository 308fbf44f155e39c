#include "finddialog.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr QPoint OffsetFromParent(50, 30);
// The field shows this many average characters of the dialog's font, at any scale.
constexpr int FieldCharacters = 30;

// Qt gives a plain widget that is a window the role of a filler, which a screen
// reader skips over; this one is a dialog, named by its title.
QAccessibleInterface *accessibleFindDialog(const QString &className, QObject *object)
{
    if (className == QLatin1String("FindDialog") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Dialog);
    return nullptr;
}
} // namespace

FindDialog::FindDialog(const QString &text, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
{
    static const bool roleKnown = [] {
        QAccessible::installFactory(accessibleFindDialog);
        return true;
    }();
    Q_UNUSED(roleKnown)
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    if (parent)
        move(parent->pos() + OffsetFromParent);
    setWindowTitle(tr("Търсене в текста"));

    findEdit = new QLineEdit(text, this);
    findEdit->selectAll();
    findEdit->setMinimumWidth(findEdit->fontMetrics().averageCharWidth() * FieldCharacters);

    caseCheck = new QCheckBox(QStringLiteral("Различава главни/малки букви"), this);
    caseCheck->setChecked(false);

    findButton = new QPushButton(QStringLiteral("Търси"), this);
    connect(findButton, &QPushButton::clicked, this, &FindDialog::SlotFindButton);

    cancelButton = new QPushButton(QStringLiteral("Отказ"), this);
    connect(cancelButton, &QPushButton::clicked, this, &FindDialog::close);

    // Escape stays with the field (it does not close the dialog); the window's
    // close keys (Ctrl+W) do, as Cancel.
    auto *closeAct = new QAction(this);
    closeAct->setObjectName(QStringLiteral("findCloseAct"));
    closeAct->setShortcuts(QKeySequence::Close);
    connect(closeAct, &QAction::triggered, this, &FindDialog::close);
    addAction(closeAct);
    cancelButton->setToolTip(tr("Затваря прозореца, без да търси (%1)")
                                 .arg(QKeySequence::listToString(closeAct->shortcuts(), QKeySequence::NativeText)));

    nameControls();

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

void FindDialog::nameControls()
{
    setAccessibleName(windowTitle());
    findEdit->setAccessibleName(tr("Текст за търсене"));
    findEdit->setAccessibleDescription(tr("Всяко срещане в показаната страница се отбелязва; Enter търси"));
    caseCheck->setAccessibleDescription(tr("Отметнато: „Бог“ и „бог“ са различни"));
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
