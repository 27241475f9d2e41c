// Times the four report texts on the demo database: a one-month and a one-year period, with all
// cost objects and with a staged list (with children), and prints the rows returned. With --plan
// it prints each text's query plan and flags every full scan of a movement table.
//
// With --gates it times the one-month family summary once per kind of item instead.
//
// Usage: talvo_reportqueries_bench [--plan] [--gates] [--scale N] [folder]
// The folder keeps the generated database between runs (generated when it has no schema files).

#include "dataaccess/Database.h"
#include "dataaccess/Query.h"
#include "../BindLikeQuery.h"
#include "../ReportParams.h"
#include "dataaccess/SqlDialect.h"
#include "hostdb/DemoData.h"
#include "hostdb/HostDatabase.h"
#include "report/queries/QueryText.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <optional>
#include "../BenchUsage.h"
#include "../DemoFolder.h"

namespace {

const char *const kMovementTables[] = {"ITEM_REQUISICAO", "REQUISICAO", "REQUISICAO_PRODUTO", "REQUISICAO_PRODUTO_ITEM",
                                       "DEVOLUCAO", "ITEM_DEVOLUCAO", "NOTA_ENTRADA", "ITEM_ENTRADA",
                                       "OBJETO_CUSTO_ITEM_ENTRADA", "CONTA_CORRENTE_ESTOQUE",
                                       "CONTA_CORRENTE_PRODUTO"};

struct Period
{
    const char *name;
    QDate from, to;
};

struct Gates
{
    double estoque = 1, adMaterial = 1, adServico = 1;
};

qint64 scalar(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    qint64 v = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        v = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return v;
}

// Prints the plan; returns the number of full scans of movement tables.
int printPlan(sqlite3 *db, db::Database &database, const QString &name)
{
    const QString sql = db::SqlDialect::toSqlite(report::QueryText::text(name), database.routineNames());
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = ("EXPLAIN QUERY PLAN " + sql).toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::printf("  plan failed: %s\n", sqlite3_errmsg(db));
        return -1;
    }
    int scans = 0;
    std::printf("-- plan of %s\n", qPrintable(name));
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString detail = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
        bool flagged = false;
        for (const char *table : kMovementTables) {
            const QRegularExpression fullScan(QStringLiteral("^SCAN %1( |$)").arg(QLatin1String(table)));
            if (fullScan.match(detail).hasMatch())
                flagged = true;
        }
        scans += flagged ? 1 : 0;
        std::printf("  %s%s\n", flagged ? "!! " : "   ", qPrintable(detail));
    }
    sqlite3_finalize(stmt);
    return scans;
}

// The same text stepped straight through SQLite, without the data access layer's row reading:
// the part of the time the database itself takes.
double rawSeconds(sqlite3 *db, db::Database &database, const db::Query &bound, int *rows)
{
    sqlite3_stmt *stmt = prepareLikeQuery(db, database, bound);
    QElapsedTimer t;
    t.start();
    *rows = stepToEnd(stmt);
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    if (benchAnswersHelp(argc, argv,
                         "Uso: talvo_reportqueries_bench [--plan] [--gates] [--scale N] [PASTA]\n"
                         "  PASTA     o banco de demonstração (criado nela se não existir; sem ela, numa pasta temporária)\n"
                         "  --plan    mostra o plano de cada consulta\n"
                         "  --gates   só as medidas com meta\n"
                         "  --scale N escala do banco criado (100)\n"))
        return 0;
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool plan = args.removeAll(QStringLiteral("--plan")) > 0;
    const bool gatesOnly = args.removeAll(QStringLiteral("--gates")) > 0;
    int scale = 100;
    if (const int i = int(args.indexOf(QStringLiteral("--scale"))); i >= 0 && i + 1 < args.size()) {
        scale = args.at(i + 1).toInt();
        args.remove(i, 2);
    }
    std::optional<QTemporaryDir> temp;
    QString folder;
    if (args.isEmpty()) {
        temp.emplace();
        folder = temp->path();
    } else {
        folder = args.first();
    }

    try {
        ensureDemoFolder(folder, scale);
        hostdb::createSchema(folder);
        sqlite3 *handle = hostdb::openSession(folder, QStringLiteral("ANA.SILVA"));
        // The stand-in's sessions keep SQLite's default page cache of 2 MB per schema, far below the
        // buffer cache of the host's server; give each schema 64 MB so that the figures are those of
        // the statements, not of re-reading pages from the file system.
        for (const QString &schema : hostdb::schemaNames())
            sqlite3_exec(handle, QStringLiteral("PRAGMA %1.cache_size = -65536").arg(schema).toUtf8().constData(),
                         nullptr, nullptr, nullptr);
        std::printf("page cache: 64 MB per schema\n");
        const qint64 movements =
            scalar(handle, "SELECT (SELECT COUNT(*) FROM TALVO_MAT.ITEM_REQUISICAO)"
                           " + (SELECT COUNT(*) FROM TALVO_VEN.REQUISICAO_PRODUTO_ITEM)"
                           " + (SELECT COUNT(*) FROM TALVO_MAT.ITEM_DEVOLUCAO)"
                           " + (SELECT COUNT(*) FROM TALVO_MAT.ITEM_ENTRADA)");
        std::printf("movement rows: %lld\n", static_cast<long long>(movements));

        db::Database database;
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(handle);

        // Staged list: the first three top-level cost objects the login answers for, with children.
        db::Query staging;
        staging.setDatabaseName(QStringLiteral("Data_Base"));
        staging.setSqlText(QStringLiteral("DELETE TALVO.CLAUSULA_IN WHERE CHAVE = 1"));
        staging.execSQL();
        staging.setSqlText(QStringLiteral(
            "INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO)"
            " SELECT '1', CAST(O.CODIGO_OBJETO_CUSTO AS TEXT) FROM TALVO_GER.OBJETO_CUSTO O"
            "  JOIN TALVO_GER.OBJETO_CUSTO_FUNCIONARIO CF ON CF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
            "  JOIN TALVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = CF.CODIGO_FUNCIONARIO"
            " WHERE O.CODIGO_OBJETO_CUSTO_PAI IS NULL AND F.USERNAME = 'ANA.SILVA'"
            " GROUP BY O.CODIGO_OBJETO_CUSTO ORDER BY O.CODIGO_OBJETO_CUSTO LIMIT 3"));
        staging.execSQL();
        std::printf("staged cost objects: %lld\n",
                    static_cast<long long>(scalar(handle, "SELECT COUNT(*) FROM TALVO.CLAUSULA_IN WHERE CHAVE = 1")));

        const QStringList texts = {"Q_Relatorio", "Q_RelatorioObjetoCusto", "Q_RelatorioDetalhe",
                                   "Q_RelatorioObjetoCustoDetalhe"};
        if (plan) {
            int scans = 0;
            for (const QString &name : texts)
                scans += printPlan(handle, database, name);
            std::printf("full scans of movement tables: %d\n", scans);
        }

        auto timeOne = [&](const QString &name, const Period &period, bool staged, const Gates &gates, const char *label) {
            db::Query q;
            q.setDatabaseName(QStringLiteral("Data_Base"));
            q.setSql(report::QueryText::lines(name));
            bindReportParams(q, {.from = period.from,
                                 .to = period.to,
                                 .tipo = name.contains(QStringLiteral("Detalhe")) ? 1.0 : 0.0,
                                 .estoque = gates.estoque,
                                 .adMaterial = gates.adMaterial,
                                 .adServico = gates.adServico,
                                 .todosObjetos = staged ? 0.0 : 1.0});
            QElapsedTimer t;
            t.start();
            q.open();
            const double seconds = t.nsecsElapsed() / 1e9;
            int rawRows = 0;
            const double raw = rawSeconds(handle, database, q, &rawRows);
            std::printf("%-32s %-22s %-10s %10.3f %10.3f %8d\n", qPrintable(name), period.name, label, seconds, raw,
                        q.recordCount());
            std::fflush(stdout);
        };
        if (gatesOnly) {
            const Period month{"one month (2026-06)", QDate(2026, 6, 1), QDate(2026, 6, 30)};
            timeOne("Q_Relatorio", month, false, Gates{1, 1, 1}, "all items");
            timeOne("Q_Relatorio", month, false, Gates{1, 0, 0}, "stock");
            timeOne("Q_Relatorio", month, false, Gates{0, 1, 0}, "materials");
            timeOne("Q_Relatorio", month, false, Gates{0, 0, 1}, "services");
            database.close();
            hostdb::closeSession(handle);
            return 0;
        }

        const Period periods[] = {{"one month (2026-06)", QDate(2026, 6, 1), QDate(2026, 6, 30)},
                                  {"one year (2026)", QDate(2026, 1, 1), QDate(2026, 12, 31)}};
        std::printf("\n%-32s %-22s %-10s %10s %10s %8s\n", "text", "period", "cost obj.", "open (s)", "sqlite (s)",
                    "rows");
        for (const Period &period : periods)
            for (const QString &name : texts)
                for (bool staged : {false, true})
                    timeOne(name, period, staged, Gates{}, staged ? "staged" : "all");
        database.close();
        hostdb::closeSession(handle);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
