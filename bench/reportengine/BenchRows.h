#pragma once

// What the engine's benchmarks share: the synthetic report rows and the process's figures.

#include "reportengine/VectorRowSource.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <memory>

#include <sys/resource.h>

namespace bench {

inline QString statusLine(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return QString::fromLatin1(line.mid(int(qstrlen(name))).trimmed());
    return QStringLiteral("?");
}

inline QString peakMemory()
{
    return statusLine("VmHWM:");
}

// Kilobytes of the resident set now and at its peak since the last reset.
inline qint64 residentKb() { return statusLine("VmRSS:").split(u' ').first().toLongLong(); }
inline qint64 peakKb() { return statusLine("VmHWM:").split(u' ').first().toLongLong(); }
// Starts the peak over from the present size (Linux: "5" to clear_refs).
inline void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Processor time of this process, which a shared machine's load does not inflate as it does the clock.
inline qint64 cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
         + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// Rows in the order the report queries return them: by family, then cost object, then kind.
inline std::shared_ptr<report::VectorRowSource> syntheticRows(int count)
{
    auto rows = std::make_shared<report::VectorRowSource>(QStringList{
        "TIPO", "DOCUMENTO", "USUARIO", "CODIGO_FAMILIA", "DESC_FAMILIA", "CODIGO_OBJETO_CUSTO",
        "DESC_OBJETO_CUSTO", "CODIGO_EMPENHO", "CODIGO_MATERIAL", "DESC_MATERIAL", "UND_MATERIAL", "QUANTIDADE",
        "VALOR", "VALOR_UNITARIO_MEDIO", "P_DATA_INICIAL", "P_DATA_FINAL", "DESC_TIPO", "DATA_ENTRADA",
        "DESC_EMPENHO"});
    using V = db::Variant;
    const V dataInicial = V::fromDate(QDateTime(QDate(2024, 1, 1), QTime()));
    const V dataFinal = V::fromDate(QDateTime(QDate(2024, 12, 31), QTime()));
    const QStringList tipos{"A", "D", "R"};
    const QStringList descTipos{"APLICAÇÃO DIRETA", "DEVOLUÇÃO", "REQUISIÇÃO"};
    for (int i = 0; i < count; ++i) {
        const int familia = i / 2500;
        const int objeto = i / 250;
        const int tipo = (i / 40) % 3;
        const double quantidade = (tipo == 1 ? -1 : 1) * (1 + i % 17);
        const double valor = quantidade * (3.75 + i % 101);
        rows->addRow({V::fromString(tipos[tipo]), V::fromInt64(100000 + i), V::fromString("USUARIO" + QString::number(i % 7)),
                      V::fromInt64(familia), V::fromString(QStringLiteral("FAMÍLIA %1").arg(familia, 3, 10, QLatin1Char('0'))),
                      V::fromInt64(objeto), V::fromString(QStringLiteral("OBJETO DE CUSTO %1").arg(objeto, 4, 10, QLatin1Char('0'))),
                      V::fromInt64(i % 900), V::fromInt64(i % 5000),
                      V::fromString(QStringLiteral("MATERIAL DE CONSUMO NÚMERO %1 COM DESCRIÇÃO LONGA").arg(i % 5000)),
                      V::fromString("UN"), V::fromDouble(quantidade), V::fromDouble(valor), V::fromDouble(valor / quantidade),
                      dataInicial, dataFinal, V::fromString(descTipos[tipo]),
                      V::fromDate(QDateTime(QDate(2024, 1, 1).addDays(i % 365), QTime(8 + i % 9, i % 60))),
                      V::fromString(QStringLiteral("EMPENHO %1").arg(i % 900))});
    }
    return rows;
}

} // namespace bench
