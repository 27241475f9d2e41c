// The report texts on the PostgreSQL stand-in against the SQLite one, on the same demo rows: the
// family and the cost-object summaries for one month and one year. Then concurrent clients, each on
// its own server session with its own staged cost-object list, running their reports at once:
// reports per second, the slowest report, and whether every client got exactly the rows the same
// report gives when it runs alone (nothing lost, no other session's staged rows seen).
//
// Usage: talvo_pgserver_bench --pg CONNINFO [--sqlite FOLDER] [--scale N] [--clients N] [--reports N]
//                              [--repeat N] [--default-settings] [--setting NAME=VALUE ...] [--month-only]
// FOLDER holds the SQLite demo (generated there at scale N, default 100, when it has none); the
// server's database gets the same rows unless it has them already. Each single report runs N times
// (default 3) on each server in turn and the median counts: on shared cores one run says little;
// the ratio is the median of the turns' own ratios.
// --default-settings runs the report texts without their server settings, to see what they buy;
// --setting adds one for the report texts (or replaces one of theirs), to try it; --month-only
// stops after the month's figures and plan.

#include "dataaccess/Database.h"
#include "dataaccess/Query.h"
#include "../ReportParams.h"
#include "hostdb/DecimalArithmetic.h"
#include "hostdb/DemoData.h"
#include "hostdb/DemoPendingAccounting.h"
#include "hostdb/HostDatabase.h"
#include "hostpg/PgDemoData.h"
#include "hostpg/PgHostDatabase.h"
#include "report/queries/QueryText.h"
#include "report/queries/ServerSettings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

bool defaultSettings = false;
db::ServerSettings triedSettings;

db::ServerSettings reportSettings()
{
    db::ServerSettings settings = defaultSettings ? db::ServerSettings{} : report::serverSettings();
    for (const db::ServerSetting &tried : std::as_const(triedSettings)) {
        const auto same = std::find_if(settings.begin(), settings.end(),
                                       [&](const db::ServerSetting &s) { return s.name == tried.name; });
        if (same != settings.end())
            same->value = tried.value;
        else
            settings << tried;
    }
    return settings;
}

struct Period
{
    QString name;
    QDate from, to;
};

struct Report
{
    QString text;
    Period period;
};

// The rows of a report, each as one line of its values, sorted: rows that tie on the report's
// order may come in either order from either server.
QStringList runReport(const QString &alias, const Report &report, bool staged, double *seconds)
{
    db::Query q;
    q.setDatabaseName(alias);
    q.setSql(report::QueryText::lines(report.text));
    q.setServerSettings(reportSettings());
    bindReportParams(q, {.from = report.period.from, .to = report.period.to, .todosObjetos = staged ? 0.0 : 1.0});
    QElapsedTimer t;
    t.start();
    q.open();
    *seconds = t.nsecsElapsed() / 1e9;
    QStringList rows;
    QVector<int> places;
    for (int c = 0; c < q.fieldCount(); ++c)
        places << (q.fieldNames().at(c).contains(QLatin1String("UNITARIO")) ? 3 : 2);
    for (int r = 0; r < q.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c) {
            const db::Variant v = q.value(r, c);
            // As printed: values to the cent, unit values to their three decimals, each rounded as the
            // host's server rounds its decimals. A lost or doubled row still changes a total.
            cells << (v.isNumber() ? QString::number(hostdb::decimalRound(v.toDouble(), places[c]), 'f', places[c])
                                   : v.toString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    rows.sort();
    return rows;
}

void stage(const QString &alias, const QList<int> &objects)
{
    db::Query q;
    q.setDatabaseName(alias);
    q.setSqlText(QStringLiteral("DELETE TALVO.CLAUSULA_IN WHERE CHAVE = 1"));
    q.execSQL();
    q.setSqlText(QStringLiteral("INSERT INTO TALVO.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )"));
    for (int object : objects) {
        q.paramByName(QStringLiteral("CHAVE")).setAsInteger(1);
        q.paramByName(QStringLiteral("DADOS")).setAsString(QString::number(object));
        q.execSQL();
    }
}

// The server's plan of a report text as it ran, with its timings and buffers, for the next reader
// to see where the time goes.
void explainReport(const QString &alias, const Report &report)
{
    db::Query q;
    q.setDatabaseName(alias);
    QStringList lines = report::QueryText::lines(report.text);
    lines.prepend(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS)"));
    q.setSql(lines);
    q.setServerSettings(reportSettings());
    bindReportParams(q, {.from = report.period.from, .to = report.period.to, .todosObjetos = 1.0});
    q.open();
    QStringList settings;
    for (const db::ServerSetting &s : reportSettings())
        settings << s.name + QLatin1Char('=') + s.value;
    std::printf("\nEXPLAIN (ANALYZE, BUFFERS) %s, %s (%s):\n", qPrintable(report.text), qPrintable(report.period.name),
                settings.isEmpty() ? "server defaults" : qPrintable(settings.join(QStringLiteral(", "))));
    for (q.first(); !q.eof(); q.next())
        std::printf("  %s\n", qPrintable(q.field(0).asString()));
    std::fflush(stdout);
}

QString scalar(const QString &alias, const QString &sql)
{
    db::Query q;
    q.setDatabaseName(alias);
    q.setSqlText(sql);
    q.open();
    return q.field(0).asString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    auto option = [&](const char *name, const QString &fallback) {
        const int i = int(args.indexOf(QLatin1String(name)));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
    };
    const QString conninfo = option("--pg", qEnvironmentVariable("TALVO_PG_BENCH_CONNINFO"));
    const int scale = option("--scale", QStringLiteral("100")).toInt();
    const int clients = option("--clients", QStringLiteral("8")).toInt();
    const int reportsPerClient = option("--reports", QStringLiteral("20")).toInt();
    const int repeat = std::max(1, option("--repeat", QStringLiteral("3")).toInt());
    defaultSettings = args.contains(QLatin1String("--default-settings"));
    const bool monthOnly = args.contains(QLatin1String("--month-only"));
    for (int i = 0; i + 1 < args.size(); ++i) {
        const int equals = int(args.at(i + 1).indexOf(QLatin1Char('=')));
        if (args.at(i) == QLatin1String("--setting") && equals > 0)
            triedSettings << db::ServerSetting{args.at(i + 1).left(equals), args.at(i + 1).mid(equals + 1)};
    }
    std::optional<QTemporaryDir> temp;
    QString folder = option("--sqlite", {});
    if (folder.isEmpty()) {
        temp.emplace();
        folder = temp->path();
    }
    if (conninfo.isEmpty()) {
        std::fprintf(stderr, "uso: talvo_pgserver_bench --pg CONNINFO [--sqlite PASTA] [--scale N]\n");
        return 2;
    }

    try {
        QElapsedTimer t;
        if (!QFile::exists(QDir(folder).filePath(QStringLiteral("talvo_mat.db")))) {
            t.start();
            hostdb::createDemoDatabase(folder, scale);
            std::printf("SQLite demo at scale %d generated in %.1f s\n", scale, t.elapsed() / 1000.0);
        }
        sqlite3 *lite = hostdb::openSession(folder, QStringLiteral("ANA.SILVA"));
        db::Database liteDb;
        liteDb.setDatabaseName(QStringLiteral("sqlite"));
        liteDb.adoptHandle(lite);
        const QString movements = QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM TALVO_MAT.ITEM_REQUISICAO) + (SELECT COUNT(*) FROM TALVO_VEN.REQUISICAO_PRODUTO_ITEM)"
            " + (SELECT COUNT(*) FROM TALVO_MAT.ITEM_DEVOLUCAO) + (SELECT COUNT(*) FROM TALVO_MAT.ITEM_ENTRADA) FROM DUAL");
        const QString liteMovements = scalar(QStringLiteral("sqlite"), movements);

        hostpg::createSchema(conninfo);
        pg_conn *main = hostpg::openSession(conninfo, QStringLiteral("ANA.SILVA"));
        db::Database pgDb;
        pgDb.setDatabaseName(QStringLiteral("pg"));
        pgDb.adoptHandle(main);
        if (scalar(QStringLiteral("pg"), movements) != liteMovements) {
            t.start();
            hostpg::copyDemoData(lite, main);
            std::printf("demo rows copied to the server in %.1f s\n", t.elapsed() / 1000.0);
        }
        std::printf("movement rows: %s (SQLite), %s (PostgreSQL)\n", qPrintable(liteMovements),
                    qPrintable(scalar(QStringLiteral("pg"), movements)));

        // 1. One report at a time, every cost object of the login.
        const Period month{QStringLiteral("one month (2026-06)"), QDate(2026, 6, 1), QDate(2026, 6, 30)};
        const Period year{QStringLiteral("one year (2026)"), QDate(2026, 1, 1), QDate(2026, 12, 31)};
        const auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
        };
        const auto compare = [&](const Period &period, int runs) {
            for (const QString &text : {QStringLiteral("Q_Relatorio"), QStringLiteral("Q_RelatorioObjetoCusto")}) {
                std::vector<double> liteTimes, pgTimes;
                QStringList liteRows, pgRows;
                for (int run = 0; run < runs; ++run) {
                    double seconds = 0;
                    liteRows = runReport(QStringLiteral("sqlite"), {text, period}, false, &seconds);
                    liteTimes.push_back(seconds);
                    pgRows = runReport(QStringLiteral("pg"), {text, period}, false, &seconds);
                    pgTimes.push_back(seconds);
                }
                // The ratio is the median of each run's own ratio: the two runs of a turn follow each
                // other, so a slow spell of the shared machine weighs on both of them.
                std::vector<double> ratios;
                for (size_t run = 0; run < pgTimes.size(); ++run)
                    ratios.push_back(pgTimes[run] / liteTimes[run]);
                const double liteSeconds = median(liteTimes), pgSeconds = median(pgTimes);
                std::printf("%-26s %-20s %12.3f %12.3f %7.2fx %8lld %s\n", qPrintable(text), qPrintable(period.name),
                            liteSeconds, pgSeconds, median(ratios), static_cast<long long>(pgRows.size()),
                            liteRows == pgRows ? "yes" : "NO");
                if (liteRows != pgRows) {
                    // The first rows only one of the two has, to tell a rounding from a lost row.
                    const QSet<QString> lite(liteRows.cbegin(), liteRows.cend()), pg(pgRows.cbegin(), pgRows.cend());
                    int shown = 0;
                    for (const QString &row : liteRows)
                        if (!pg.contains(row) && shown++ < 3)
                            std::printf("    SQLite only:     %s\n", qPrintable(row));
                    shown = 0;
                    for (const QString &row : pgRows)
                        if (!lite.contains(row) && shown++ < 3)
                            std::printf("    PostgreSQL only: %s\n", qPrintable(row));
                }
                std::fflush(stdout);
            }
        };
        std::printf("\nmedian of %d runs each, in turn (ratio: median of the turns' own ratios)\n%-26s %-20s %12s %12s %8s %8s %s\n", repeat, "text", "period",
                    "SQLite (s)", "PostgreSQL (s)", "ratio", "rows", "same rows");
        compare(month, repeat);
        explainReport(QStringLiteral("pg"), {QStringLiteral("Q_Relatorio"), month});
        const auto closeSessions = [&] {
            pgDb.close();
            hostpg::closeSession(main);
            liteDb.close();
            hostdb::closeSession(lite);
        };
        if (monthOnly) {
            closeSessions();
            return 0;
        }
        // 2. Concurrent clients, each with its own list of the login's cost objects.
        QList<int> objects;
        {
            db::Query q;
            q.setDatabaseName(QStringLiteral("pg"));
            q.setSqlText(QStringLiteral(
                "SELECT DISTINCT CF.CODIGO_OBJETO_CUSTO FROM TALVO_GER.OBJETO_CUSTO_FUNCIONARIO CF"
                " JOIN TALVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = CF.CODIGO_FUNCIONARIO"
                " WHERE F.USERNAME = 'ANA.SILVA' ORDER BY 1"));
            q.open();
            // The demo's cost object with pending accounting refuses to be staged.
            for (q.first(); !q.eof(); q.next())
                if (q.field(0).asInteger() != hostdb::kDemoCostObjectWithPendingAccounting)
                    objects << int(q.field(0).asInteger());
        }
        pgDb.close();
        hostpg::closeSession(main);

        struct Client
        {
            QString alias;
            QList<int> objects;
            QList<Report> reports;
            QList<QStringList> alone, together;
            QList<double> seconds;
            int stagedSeen = -1;
            pg_conn *session = nullptr;
            std::unique_ptr<db::Database> database;
        };
        std::vector<Client> all(clients);
        const QStringList texts{QStringLiteral("Q_Relatorio"), QStringLiteral("Q_RelatorioObjetoCusto")};
        for (int i = 0; i < clients; ++i) {
            Client &c = all[i];
            c.alias = QStringLiteral("cliente%1").arg(i);
            for (int k = 0; k < 3 && !objects.isEmpty(); ++k)
                c.objects << objects.at((i * 3 + k) % objects.size());
            for (int r = 0; r < reportsPerClient; ++r) {
                const QDate first(2026, 1 + (i + r) % 12, 1);
                c.reports << Report{texts.at(r % 2), {first.toString(QStringLiteral("yyyy-MM")), first,
                                                      first.addMonths(1).addDays(-1)}};
            }
            // Registered here: the connection list is not shared between threads.
            c.session = hostpg::openSession(conninfo, QStringLiteral("ANA.SILVA"));
            c.database = std::make_unique<db::Database>();
            c.database->setDatabaseName(c.alias);
            c.database->adoptHandle(c.session);
        }
        // Each client's reports alone, one client after the other.
        for (Client &c : all) {
            stage(c.alias, c.objects);
            for (const Report &r : std::as_const(c.reports)) {
                double s = 0;
                c.alone << runReport(c.alias, r, true, &s);
            }
        }
        // Then all at once, each staging its list again on its own session.
        QList<QThread *> threads;
        QElapsedTimer wall;
        wall.start();
        for (Client &c : all) {
            threads << QThread::create([&c] {
                stage(c.alias, c.objects);
                for (const Report &r : std::as_const(c.reports)) {
                    double s = 0;
                    c.together << runReport(c.alias, r, true, &s);
                    c.seconds << s;
                }
                c.stagedSeen = scalar(c.alias, QStringLiteral("SELECT COUNT(*) FROM TALVO.CLAUSULA_IN WHERE CHAVE = 1")).toInt();
            });
            threads.last()->start();
        }
        for (QThread *thread : std::as_const(threads)) {
            thread->wait();
            delete thread;
        }
        const double elapsed = wall.nsecsElapsed() / 1e9;
        double slowest = 0;
        int reports = 0, mismatches = 0, foreignStaging = 0;
        for (Client &c : all) {
            for (int r = 0; r < c.together.size(); ++r) {
                slowest = std::max(slowest, c.seconds.at(r));
                mismatches += c.together.at(r) == c.alone.at(r) ? 0 : 1;
            }
            reports += int(c.together.size());
            foreignStaging += c.stagedSeen == c.objects.size() ? 0 : 1;
            c.database->close();
            hostpg::closeSession(c.session);
        }
        std::printf("\n%d clients x %d reports (one-month summaries, own staged cost objects with children):\n",
                    clients, reportsPerClient);
        std::printf("  %d reports in %.1f s: %.2f reports/s, slowest report %.3f s\n", reports, elapsed,
                    reports / elapsed, slowest);
        std::printf("  rows equal to the same report run alone: %s (%d differing)\n", mismatches ? "NO" : "yes",
                    mismatches);
        std::printf("  staged rows of other sessions seen: %s\n", foreignStaging ? "YES" : "none");
        std::fflush(stdout);

        // 3. The one-year reports last: the longest runs.
        main = hostpg::openSession(conninfo, QStringLiteral("ANA.SILVA"));
        pgDb.adoptHandle(main);
        std::printf("\none run each (the longest)\n");
        compare(year, 1);
        closeSessions();
        return mismatches || foreignStaging ? 1 : 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
}
