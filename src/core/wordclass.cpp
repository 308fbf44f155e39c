/*
 * Prefixes a search expression with the per-line match limit and spells out its word classes.
 */
#include "wordclass.h"

#include "engine/query.h"

namespace WordClass {

QString limited(const QString &expression)
{
    return QStringLiteral("(*LIMIT_MATCH=%1)").arg(engine::LineMatchLimit) +
           QString::fromStdString(engine::spelledOut(expression.toStdString()));
}

} // namespace WordClass
