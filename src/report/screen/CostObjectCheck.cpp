/*
 * Rewrites a one-value check to take several bound codes; a count of 3 gives
 * (:codigo_objeto_custo, :codigo_objeto_custo_1, :codigo_objeto_custo_2).
 */
#include "CostObjectCheck.h"

namespace report {

namespace {
// Replaced only where written exactly so, letter case aside, with no inner blanks.
const QString Single = QStringLiteral("(:codigo_objeto_custo)");
}

QString costObjectCheckParam(qsizetype index)
{
    return index == 0 ? QStringLiteral("codigo_objeto_custo") : QStringLiteral("codigo_objeto_custo_%1").arg(index);
}

QStringList costObjectCheckOfMany(const QStringList &checkText, qsizetype count)
{
    QString list = QStringLiteral("(:") + costObjectCheckParam(0);
    for (qsizetype i = 1; i < count; ++i)
        list += QStringLiteral(", :") + costObjectCheckParam(i);
    list += QLatin1Char(')');
    QStringList text = checkText;
    for (QString &line : text)
        line.replace(Single, list, Qt::CaseInsensitive);
    return text;
}

} // namespace report
