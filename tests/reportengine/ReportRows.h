/*
 * Builds in-memory rows for the report tests. A test fills a vector of plain structs, changing
 * just the fields it cares about, and reportRows turns them into a row source with the column
 * names the layouts look up. Columns that follow from others, such as the average unit value and
 * the type caption, are worked out during that step.
 */
#pragma once

#include "reportengine/VectorRowSource.h"

#include <QDateTime>

#include <memory>

// Rows shaped like the report queries' output: the union of the family and cost-object columns,
// summary and analytic, so one builder feeds every layout.
struct ReportRow
{
    int familia = 1;
    QString descFamilia = QStringLiteral("FERRAGENS");
    int objetoCusto = 10;
    QString descObjetoCusto = QStringLiteral("MANUTENÇÃO");
    int material = 100;
    QString descMaterial = QStringLiteral("PARAFUSO SEXTAVADO");
    QString und = QStringLiteral("UN");
    QString tipo = QStringLiteral("R");
    double quantidade = 1;
    double valor = 10;
    QDateTime entrada{QDate(2024, 3, 5), QTime(8, 30)};
    QString documento = QStringLiteral("555");
    QString usuario = QStringLiteral("MARIA");
    int empenho = 7;
    QString descEmpenho = QStringLiteral("EMPENHO GERAL");
    QDate periodoInicial{2024, 3, 1};
    QDate periodoFinal{2024, 3, 31};
};

// An unknown or empty code gives an empty caption, so rows without a type can still be built.
inline QString descTipo(const QString &tipo)
{
    if (tipo == u"R")
        return QStringLiteral("REQUISIÇÃO");
    if (tipo == u"D")
        return QStringLiteral("DEVOLUÇÃO");
    if (tipo == u"A")
        return QStringLiteral("APLICAÇÃO DIRETA");
    return {};
}

inline std::shared_ptr<report::VectorRowSource> reportRows(const QVector<ReportRow> &rows)
{
    // Names and values are matched by position: a column added, removed or moved here needs the
    // same change in the addRow call below.
    auto source = std::make_shared<report::VectorRowSource>(QStringList{
        "TIPO", "DOCUMENTO", "USUARIO", "CODIGO_FAMILIA", "DESC_FAMILIA", "CODIGO_OBJETO_CUSTO",
        "DESC_OBJETO_CUSTO", "CLASSIFICACAO_OBJETO", "CODIGO_EMPENHO", "CODIGO_MATERIAL", "DESC_MATERIAL",
        "UND_MATERIAL", "QUANTIDADE", "VALOR", "VALOR_UNITARIO_MEDIO", "P_DATA_INICIAL", "P_DATA_FINAL",
        "DESC_TIPO", "DATA_ENTRADA", "DESC_EMPENHO"});
    using V = db::Variant;
    for (const ReportRow &r : rows) {
        // The average is value over quantity, so the default row gives 10 / 1 = 10 and a return of
        // -12.50 for -5 gives 2.50. A quantity of zero gives a null instead of a division by zero.
        // The period dates get an invalid QTime, which QDateTime turns into midnight when the date
        // is valid.
        source->addRow({V::fromString(r.tipo), V::fromString(r.documento), V::fromString(r.usuario),
                        V::fromInt64(r.familia), V::fromString(r.descFamilia), V::fromInt64(r.objetoCusto),
                        V::fromString(r.descObjetoCusto), V::fromString("1.01"), V::fromInt64(r.empenho),
                        V::fromInt64(r.material), V::fromString(r.descMaterial), V::fromString(r.und),
                        V::fromDouble(r.quantidade), V::fromDouble(r.valor),
                        r.quantidade == 0 ? V() : V::fromDouble(r.valor / r.quantidade),
                        V::fromDate(QDateTime(r.periodoInicial, QTime())),
                        V::fromDate(QDateTime(r.periodoFinal, QTime())), V::fromString(descTipo(r.tipo)),
                        V::fromDate(r.entrada), V::fromString(r.descEmpenho)});
    }
    return source;
}
