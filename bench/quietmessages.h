#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdio>

// Qt's messages on stderr, but for the offscreen platform's warning about every
// window it cannot size by hints: the benchmarks open windows by the hundred.
inline void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}
