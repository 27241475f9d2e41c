// The report query opened through the data access layer (statement, rows read into the result)
// against the same text stepped bare through SQLite, on a demo database: what reading the rows
// adds, and the result's memory. Each figure is the best of a few alternating runs, after one
// warm-up run, so that both sides find the same page cache and the same remembered receipts.
// Times are the thread's processor time, which other processes on a busy machine do not inflate.
//
// Usage: talvo_queryread_bench [--runs N] [--scale N] [--only TEXT] [--pragma "SCHEMA.name = value"]... [folder]
// --only keeps the cases whose label contains TEXT ("month", "year", "detail", ...).
// Each --pragma runs on the session after the stand-in's own set-up, to try other cache settings.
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
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <stdexcept>
#include "../BenchUsage.h"
#include "../DemoFolder.h"

namespace {

struct Case
{
    const char *label;
    const char *text;
    QDate from, to;
    bool detail;
};

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// The query's own text and values, stepped without reading a column.
double bareSeconds(sqlite3 *db, db::Database &database, const db::Query &bound, int *rows)
{
    const double start = cpuSeconds();
    *rows = stepToEnd(prepareLikeQuery(db, database, bound));
    return cpuSeconds() - start;
}

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (benchAnswersHelp(argc, argv,
                         "Uso: talvo_queryread_bench [--runs N] [--scale N] [--only TEXTO] [--pragma \"ESQUEMA.nome = valor\"]... [PASTA]\n"
                         "  PASTA      o banco de demonstração (criado nela na escala pedida se não existir; sem ela, numa pasta temporária)\n"
                         "  --runs N   quantas vezes cada consulta é lida (3)\n"
                         "  --scale N  escala do banco criado (100)\n"
                         "  --only T   só os casos cujo nome contém T (\"month\", \"year\", \"detail\"...)\n"
                         "  --pragma P um PRAGMA do SQLite aplicado antes das leituras (pode repetir)\n"))
        return 0;
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int scale = 100, runs = 3;
    for (auto [option, value] : {std::pair{"--scale", &scale}, std::pair{"--runs", &runs}}) {
        if (const int i = int(args.indexOf(QString::fromLatin1(option))); i >= 0 && i + 1 < args.size()) {
            *value = args.at(i + 1).toInt();
            args.remove(i, 2);
        }
    }
    QString only;
    if (const int i = int(args.indexOf(QStringLiteral("--only"))); i >= 0 && i + 1 < args.size()) {
        only = args.at(i + 1);
        args.remove(i, 2);
    }
    QStringList pragmas;
    for (int i; (i = int(args.indexOf(QStringLiteral("--pragma")))) >= 0 && i + 1 < args.size();) {
        pragmas << args.at(i + 1);
        args.remove(i, 2);
    }
    std::optional<QTemporaryDir> temp;
    const QString folder = args.isEmpty() ? (temp.emplace(), temp->path()) : args.first();

    try {
        ensureDemoFolder(folder, scale);
        hostdb::createSchema(folder);
        sqlite3 *handle = hostdb::openSession(folder, QStringLiteral("ANA.SILVA"));
        for (const QString &pragma : pragmas) {
            if (sqlite3_exec(handle, ("PRAGMA " + pragma).toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(handle));
            std::printf("PRAGMA %s\n", qPrintable(pragma));
        }
        db::Database database;
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(handle);

        const Case cases[] = {
            {"month summary", "Q_Relatorio", QDate(2026, 6, 1), QDate(2026, 6, 30), false},
            {"month detail", "Q_RelatorioDetalhe", QDate(2026, 6, 1), QDate(2026, 6, 30), true},
            {"year summary", "Q_Relatorio", QDate(2026, 1, 1), QDate(2026, 12, 31), false},
            {"year detail", "Q_RelatorioDetalhe", QDate(2026, 1, 1), QDate(2026, 12, 31), true},
        };
        std::printf("%-14s %9s %9s %9s %7s %10s %9s\n", "query", "rows", "bare (s)", "open (s)", "ratio",
                    "ns/row", "RSS+ MiB");
        for (const Case &c : cases) {
            if (!QString::fromLatin1(c.label).contains(only))
                continue;
            db::Query q;
            q.setDatabaseName(QStringLiteral("Data_Base"));
            q.setSql(report::QueryText::lines(QString::fromLatin1(c.text)));
            bindReportParams(q, {.from = c.from, .to = c.to, .tipo = c.detail ? 1.0 : 0.0});
            int rows = 0;
            bareSeconds(handle, database, q, &rows); // warm-up: pages and remembered receipts
            double bare = 1e9, open = 1e9;
            qint64 grown = 0;
            for (int run = 0; run < runs; ++run) {
                bare = std::min(bare, bareSeconds(handle, database, q, &rows));
                q.close();
                const qint64 before = residentKiB();
                const double start = cpuSeconds();
                q.open();
                open = std::min(open, cpuSeconds() - start);
                grown = std::max(grown, residentKiB() - before);
            }
            std::printf("%-14s %9d %9.3f %9.3f %7.3f %10.0f %9.1f\n", c.label, q.recordCount(), bare, open,
                        open / bare, rows ? (open - bare) * 1e9 / rows : 0.0, grown / 1024.0);
            std::fflush(stdout);
        }
        database.close();
        hostdb::closeSession(handle);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
