#include "QueryText.h"

#include <QFile>

#include <stdexcept>

namespace report {

namespace {
const char *const kNames[] = {"Q_Relatorio",           "Q_RelatorioObjetoCusto",        "Q_RelatorioDetalhe",
                              "Q_RelatorioObjetoCustoDetalhe", "Q_ValidaObjetoCusto", "q_Empresa"};
}

QStringList QueryText::names()
{
    QStringList out;
    for (const char *name : kNames)
        out << QString::fromLatin1(name);
    return out;
}

QString QueryText::text(const QString &queryName)
{
    // Only the known names reach the resource system, so a name can never point at another file.
    if (!names().contains(queryName))
        throw std::invalid_argument("no SQL text for query " + queryName.toStdString());
    QFile file(QStringLiteral(":/report/queries/%1.sql").arg(queryName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::invalid_argument("SQL text of query " + queryName.toStdString() + " is not compiled in");
    return QString::fromUtf8(file.readAll());
}

QStringList QueryText::lines(const QString &queryName)
{
    QStringList out = text(queryName).split(QLatin1Char('\n'));
    while (!out.isEmpty() && out.last().trimmed().isEmpty())
        out.removeLast();
    return out;
}

} // namespace report
