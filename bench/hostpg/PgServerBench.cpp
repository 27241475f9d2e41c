// The report texts on the PostgreSQL stand-in against the SQLite one, on the same demo rows: the
// family and the cost-object summaries for one month and one year. Then concurrent clients, each on
// its own server session with its own staged cost-object list, running their reports at once:
// reports per second, the slowest report, and whether every client got exactly the rows the same
// report gives when it runs alone (nothing lost, no other session's staged rows seen).
//
// Usage: see kUsage below (--help prints it).
// FOLDER holds the SQLite demo (generated there at scale N, default 100, when it has none); the
// server's database gets the same rows unless it has them already. Each single report runs N times
// (default 3) on each server in turn and the median counts: on shared cores one run says little;
// the ratio is the median of the turns' own ratios.
// --default-settings runs the report texts without their server settings, to see what they buy;
// --setting adds one for the report texts (or replaces one of theirs), to try it; --month-only
// stops after the month's figures and plan.

#include "dataaccess/Database.h"
#include "dataaccess/PgDriver.h"
#include "dataaccess/Query.h"
#include "dataaccess/SqlDialect.h"
#include "../ReportParams.h"
#include "hostdb/DecimalArithmetic.h"
#include "hostdb/DemoData.h"
#include "hostdb/DemoPendingAccounting.h"
#include "hostdb/HostDatabase.h"
#include "hostpg/PgDemoData.h"
#include "hostpg/PgHostDatabase.h"
#include "report/queries/QueryText.h"
#include "report/queries/ServerSettings.h"
#include "../DemoFolder.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

const char kUsage[] =
    "uso: talvo_pgserver_bench --pg CONNINFO [opções]\n"
    "  --pg CONNINFO          servidor PostgreSQL (ou TALVO_PG_BENCH_CONNINFO)\n"
    "  --sqlite PASTA         demo SQLite (gerado ali quando falta; sem ela, numa pasta temporária)\n"
    "  --scale N              escala do demo gerado (padrão 100)\n"
    "  --repeat N             vezes de cada relatório do mês em cada servidor (padrão 3; conta a mediana)\n"
    "  --clients N            clientes simultâneos (padrão 8)\n"
    "  --reports N            relatórios por cliente (padrão 20)\n"
    "  --default-settings     textos sem as configurações do servidor do relatório\n"
    "  --setting NOME=VALOR   acrescenta ou troca uma configuração dos textos (repetível)\n"
    "  --month-only           para depois dos números do mês\n"
    "  --help, -h             esta ajuda\n";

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

// The statement the library sends for a report, run bare by psql: the same text, parameters and
// settings on a session set up as the library's, rows sent to the client and thrown away. The
// server's own figure for the statement (psql's \\timing), in seconds; -1 when psql cannot run it.
double barePsql(const QString &conninfo, const Report &report)
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("pg"));
    q.setSql(report::QueryText::lines(report.text));
    bindReportParams(q, {.from = report.period.from, .to = report.period.to, .todosObjetos = 1.0});
    const QString sql = db::SqlDialect::toPostgres(q.sqlText(), db::Database::byAlias(QStringLiteral("pg"))->routineNames());
    const QVector<db::pg::NumberedStatement> statements = db::pg::numberedStatements(sql);
    if (statements.isEmpty())
        return -1;
    const db::pg::NumberedStatement &statement = statements.last();
    QStringList values;
    for (const QString &name : statement.parameterNames) {
        const auto p = std::find_if(q.params().cbegin(), q.params().cend(),
                                    [&](const db::Param &p) { return p.name().compare(name, Qt::CaseInsensitive) == 0; });
        if (p == q.params().cend() || p->value().isNull()) {
            values << QStringLiteral("NULL");
            continue;
        }
        QString literal = QLatin1Char('\'') + p->value().toString().replace(QLatin1Char('\''), QStringLiteral("''"))
                          + QLatin1Char('\'');
        if (p->dataType() == db::Param::DataType::Integer)
            literal += QStringLiteral("::int8");
        else if (p->dataType() == db::Param::DataType::Float)
            literal += QStringLiteral("::float8");
        else if (p->dataType() == db::Param::DataType::DateTime)
            literal += QStringLiteral("::timestamp");
        values << literal;
    }
    QString script = QStringLiteral("\\set ON_ERROR_STOP 1\n"
                                    "SELECT set_config('talvo.usuario', 'ANA.SILVA', false), "
                                    "set_config('datestyle', 'ISO, DMY', false);\n");
    for (const db::ServerSetting &setting : reportSettings())
        script += QStringLiteral("SELECT set_config('%1', '%2', false);\n").arg(setting.name, setting.value);
    script += QStringLiteral("PREPARE relatorio AS %1;\n\\pset format unaligned\n\\pset tuples_only on\n\\o /dev/null\n\\timing on\nEXECUTE relatorio(%2);\n")
                  .arg(statement.text, values.join(QStringLiteral(", ")));
    QProcess psql;
    psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-d"), conninfo,
                                        QStringLiteral("-f"), QStringLiteral("-")});
    if (!psql.waitForStarted())
        return -1;
    psql.write(script.toUtf8());
    psql.closeWriteChannel();
    psql.waitForFinished(-1);
    const QRegularExpressionMatch time =
        QRegularExpression(QStringLiteral("Time: ([0-9.]+) ms")).match(QString::fromUtf8(psql.readAllStandardOutput()));
    if (psql.exitCode() != 0 || !time.hasMatch()) {
        std::fprintf(stderr, "psql: %s\n", psql.readAllStandardError().constData());
        return -1;
    }
    return time.captured(1).toDouble() / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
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
        std::fputs(kUsage, stderr);
        return 2;
    }

    try {
        QElapsedTimer t;
        ensureDemoFolder(folder, scale);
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
        // Goal (a): the library against the same statement bare in psql, in turn, medians.
        {
            std::vector<double> library, bare;
            for (int run = 0; run < repeat; ++run) {
                double seconds = 0;
                runReport(QStringLiteral("pg"), {QStringLiteral("Q_Relatorio"), month}, false, &seconds);
                library.push_back(seconds);
                bare.push_back(barePsql(conninfo, {QStringLiteral("Q_Relatorio"), month}));
            }
            const double l = median(library), b = median(bare);
            if (b > 0)
                std::printf("\ngoal (a) the month's family summary through the library %.3f s, bare in psql %.3f s: "
                            "%.2fx (goal: at most 1.10x)\n", l, b, l / b);
            else
                std::printf("\ngoal (a) not measured: psql could not run the statement\n");
            std::fflush(stdout);
        }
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
            db::Connection session;
            std::unique_ptr<db::Database> database;
        };
        const QStringList texts{QStringLiteral("Q_Relatorio"), QStringLiteral("Q_RelatorioObjetoCusto")};
        struct Outcome
        {
            double reportsPerSecond = 0;
            int mismatches = 0, foreignStaging = 0;
        };
        // The same clients on either server: on SQLite each opens its own session on the one demo
        // folder, as workstations sharing it would.
        const auto runClients = [&](bool onSqlite) {
            std::vector<Client> all(clients);
            for (int i = 0; i < clients; ++i) {
                Client &c = all[i];
                c.alias = QStringLiteral("%1cliente%2").arg(onSqlite ? "sqlite" : "pg").arg(i);
                for (int k = 0; k < 3 && !objects.isEmpty(); ++k)
                    c.objects << objects.at((i * 3 + k) % objects.size());
                for (int r = 0; r < reportsPerClient; ++r) {
                    const QDate first(2026, 1 + (i + r) % 12, 1);
                    c.reports << Report{texts.at(r % 2), {first.toString(QStringLiteral("yyyy-MM")), first,
                                                          first.addMonths(1).addDays(-1)}};
                }
                // Registered here: the connection list is not shared between threads.
                c.session = onSqlite ? db::Connection(hostdb::openSession(folder, QStringLiteral("ANA.SILVA")))
                                     : db::Connection(hostpg::openSession(conninfo, QStringLiteral("ANA.SILVA")));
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
            int reports = 0;
            Outcome outcome;
            for (Client &c : all) {
                for (int r = 0; r < c.together.size(); ++r) {
                    slowest = std::max(slowest, c.seconds.at(r));
                    outcome.mismatches += c.together.at(r) == c.alone.at(r) ? 0 : 1;
                }
                reports += int(c.together.size());
                outcome.foreignStaging += c.stagedSeen == c.objects.size() ? 0 : 1;
                c.database->close();
                if (c.session.postgres())
                    hostpg::closeSession(c.session.postgres());
                else
                    hostdb::closeSession(c.session.sqlite());
            }
            outcome.reportsPerSecond = reports / elapsed;
            std::printf("\n%s: %d clients x %d reports (one-month summaries, own staged cost objects with children):\n",
                        onSqlite ? "SQLite, one database folder" : "PostgreSQL", clients, reportsPerClient);
            std::printf("  %d reports in %.1f s: %.2f reports/s, slowest report %.3f s\n", reports, elapsed,
                        outcome.reportsPerSecond, slowest);
            std::printf("  rows equal to the same report run alone: %s (%d differing)\n",
                        outcome.mismatches ? "NO" : "yes", outcome.mismatches);
            std::printf("  staged rows of other sessions seen: %s\n", outcome.foreignStaging ? "YES" : "none");
            std::fflush(stdout);
            return outcome;
        };
        const Outcome onServer = runClients(false);
        const Outcome onSqlite = runClients(true);
        std::printf("\ngoal (b) %d concurrent clients: the server %.2f reports/s, SQLite %.2f reports/s: %.2fx "
                    "(goal: at least 1.00x)\n",
                    clients, onServer.reportsPerSecond, onSqlite.reportsPerSecond,
                    onServer.reportsPerSecond / onSqlite.reportsPerSecond);
        const int mismatches = onServer.mismatches + onSqlite.mismatches;
        const int foreignStaging = onServer.foreignStaging + onSqlite.foreignStaging;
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
