#include "clearbutton.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>

void enableClearButton(QLineEdit *field)
{
    field->setClearButtonEnabled(true);
    // The button takes its name from the action Qt makes for it.
    if (auto *clear = field->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction")))
        clear->setText(QCoreApplication::translate("ClearButton", "Изчисти полето"));
}
