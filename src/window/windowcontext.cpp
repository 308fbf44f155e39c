#include "windowcontext.h"

#include <QAction>
#include <QIcon>

QAction *WindowContext::makeAction(QObject *parent, const char *objectName, const QString &icon, const QString &text,
                                   const QString &toolTip)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(objectName));
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    action->setToolTip(toolTip);
    return action;
}
