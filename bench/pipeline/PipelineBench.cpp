// The whole report pipeline on the scale-100 demo database, against its baselines, for a report of
// about ten pages (one day of one family) and one of about a thousand (one month, every family):
// the summary by family with the screen's default choices.
//
//   open      the query open, side by side in one process: the report text opened through
//             db::Query, the same text stepped bare through sqlite3 (the database's part of the
//             open) and a hand-written SQLite text with the same rows stepped with its cells read
//             by type (what a plain program does), in turn, each on a new session;
//   pipeline  the real run: the report text opened through db::Query, pagination (and the moment
//             the first page is ready), PDF export through PdfExporter;
//   plain     the plain text's rows drawn straight into a PDF (the least memory a program that
//             prints these pages needs);
//   draw      the engine's pages drawn with bare QPainter calls into a QPdfWriter, against the
//             engine's export of the same pages in the same process.
//
// Each of these runs in a child process (the benchmark runs itself again) so that its peak
// resident memory is its own, and every statement starts on a new session (a cold page cache and no
// remembered receipts), as the report's does. The children of both reports are interleaved, run
// after run, and the table gives each figure's median. The open's ratios are taken within each
// round of the open child, whose three statements run back to back in a rotating order, and the
// median of those ratios is given: a shared machine that slows down for a few seconds then slows
// both sides of a ratio alike.
//
// Usage: talvo_pipeline_bench [--runs N] [--year] [DIR]
//   DIR (or PIPELINE_BENCH_DATA) holds the scale-100 database between runs, by default
//   bench-data/scale100 beside the build's bench folder; it is generated there when empty (minutes).
//   --year adds the year's reports, summary and analytic (pipeline only: their memory).
//   --compare runs the month's summary beside the month before ("Comparar com: Período anterior")
//             against the same summary alone, child after child, and gives time, memory and the
//             first page of both.

#include "BareDrawing.h"
#include "PlainReportSql.h"

#include "dataaccess/Database.h"
#include "dataaccess/Query.h"
#include "../BindLikeQuery.h"
#include "../ReportParams.h"
#include "dataaccess/SqlDialect.h"
#include "hostdb/DemoData.h"
#include "hostdb/HostDatabase.h"
#include "report/layouts/ComparisonLayout.h"
#include "report/layouts/ReportLayoutSet.h"
#include "report/screen/ComparisonPeriod.h"
#include "report/queries/QueryText.h"
#include "report/screen/ReportChoice.h"
#include "reportengine/ComparedRowSource.h"
#include "reportengine/PdfExporter.h"
#include "reportengine/QueryRowSource.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include "../BenchUsage.h"

extern char **environ;

namespace {

const QString login = QStringLiteral("ANA.SILVA");

struct Scenario
{
    const char *name;
    QDate from, to;
    int familia = 0; // 0: every family
    bool detail = false;
};

const Scenario scenarios[] = {{"dia", QDate(2026, 6, 5), QDate(2026, 6, 5), 4},
                              {"mes", QDate(2026, 6, 1), QDate(2026, 6, 30)},
                              {"ano-analitico", QDate(2026, 1, 1), QDate(2026, 12, 31), 0, true},
                              {"ano", QDate(2026, 1, 1), QDate(2026, 12, 31)}};

const Scenario *scenarioNamed(const QString &name)
{
    for (const Scenario &s : scenarios)
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

double msSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// A line of /proc/self/status ("VmRSS", "VmHWM") in MiB.
double statusMiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A session on the demo database, as the host hands it to the library.
struct Session
{
    explicit Session(const QString &dir) : handle(hostdb::openSession(dir, login))
    {
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(handle);
    }
    ~Session()
    {
        database.close();
        hostdb::closeSession(handle);
    }
    sqlite3 *handle;
    db::Database database;
};

// The report screen's choice and parameters for the scenario (every other filter at "all").
report::ReportChoice bindReport(db::Query &query, const Scenario &s)
{
    report::ReportOptions options;
    options.detalhes = s.detail;
    const report::ReportChoice choice = report::ReportChoice::decide(options);
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(report::QueryText::lines(choice.text));
    bindReportParams(query, {.from = s.from,
                             .to = s.to,
                             .familia = double(s.familia),
                             .tipo = double(choice.tipo),
                             .adMaterial = 0,
                             .adServico = 0,
                             .exibeObjeto = double(choice.exibeNivel),
                             .exibeFamilia = double(choice.exibeNivel),
                             .exibeMaterial = double(choice.exibeMaterial)});
    return choice;
}

// The report opened and laid out as the screen does; `firstPageMs` is when page 1 was ready.
struct ReportRun
{
    ReportRun(const Scenario &s) : layouts(report::LayoutServices{})
    {
        choice = bindReport(query, s);
        QElapsedTimer t;
        t.start();
        query.open();
        openMs = msSince(t);
        rowsMiB = statusMiB("VmRSS");
        layout = &layouts.layout(choice.layout);
        layout->setQuery(&query);
        t.start();
        layout->report().generate([&](int page) {
            if (page == 1)
                firstPageMs = msSince(t);
            return true;
        });
        paginateMs = msSince(t);
    }
    db::Query query;
    report::ReportChoice choice;
    report::ReportLayoutSet layouts;
    report::ReportLayout *layout = nullptr;
    double openMs = 0, paginateMs = 0, firstPageMs = 0;
    double rowsMiB = 0; // resident once the rows are read, before any page
};

void printResult(const std::map<std::string, double> &figures)
{
    std::printf("RESULT");
    for (const auto &[name, value] : figures)
        std::printf(" %s=%.3f", name.c_str(), value);
    std::printf("\n");
}

int childPipeline(const QString &dir, const Scenario &s)
{
    Session session(dir);
    ReportRun run(s);
    QTemporaryDir out;
    QElapsedTimer t;
    t.start();
    QString error;
    if (!report::PdfExporter::exportToFile(run.layout->report(), out.filePath(QStringLiteral("r.pdf")), {}, &error))
        throw std::runtime_error(error.toStdString());
    const double exportMs = msSince(t);
    // The rows' fingerprint, to compare with the plain text's.
    const int valor = run.query.fieldIndex(QStringLiteral("VALOR"));
    double sum = 0;
    for (int row = 0; row < run.query.recordCount(); ++row)
        sum += run.query.value(row, valor).toDouble();
    printResult({{"rows", run.query.recordCount()}, {"pages", run.layout->report().pageCount()},
                 {"open_ms", run.openMs}, {"first_page_ms", run.firstPageMs}, {"paginate_ms", run.paginateMs},
                 {"export_ms", exportMs}, {"valor", sum},
                 {"above_rows_mib", statusMiB("VmHWM") - run.rowsMiB}});
    return 0;
}

// The summary beside the period before, as the report run does it: the same text over the other
// period first, only its printed lines kept, then the period's own open and the merge.
int childCompared(const QString &dir, const Scenario &s)
{
    Session session(dir);
    report::ReportLayoutSet layouts{report::LayoutServices{}};
    db::Query query, earlierQuery;
    const report::ReportChoice choice = bindReport(query, s);
    const report::ComparisonPeriod period = report::ComparisonPeriod::of(s.from, s.to, report::Comparacao::Anterior);
    Scenario before = s;
    before.from = period.inicial;
    before.to = period.final;
    bindReport(earlierQuery, before);
    report::ReportLayout &layout = layouts.comparedLayout(choice.layout);
    const report::Layout &definition = layout.report().layout();

    QElapsedTimer run;
    run.start();
    earlierQuery.open();
    const int earlierRows = earlierQuery.recordCount();
    const auto earlier = report::ComparedRowSource::printedLines(report::QueryRowSource(&earlierQuery), definition,
                                                                 report::ComparisonLayout::keptColumns());
    earlierQuery.close();
    session.database.releaseCacheMemory();
    const double earlierMs = msSince(run);
    query.open();
    const double rowsMiB = statusMiB("VmRSS");
    layout.setRowSource(std::make_shared<report::ComparedRowSource>(std::make_shared<report::QueryRowSource>(&query),
                                                                    earlier, definition,
                                                                    report::ComparisonLayout::columns()));
    const double openMs = msSince(run);
    double firstPageMs = 0;
    QElapsedTimer t;
    t.start();
    layout.report().generate([&](int page) {
        if (page == 1)
            firstPageMs = msSince(t);
        return true;
    });
    const double paginateMs = msSince(t);
    QTemporaryDir out;
    t.start();
    QString error;
    if (!report::PdfExporter::exportToFile(layout.report(), out.filePath(QStringLiteral("r.pdf")), {}, &error))
        throw std::runtime_error(error.toStdString());
    printResult({{"rows", query.recordCount()}, {"earlier_rows", earlierRows}, {"pages", layout.report().pageCount()},
                 {"earlier_ms", earlierMs}, {"open_ms", openMs}, {"first_page_ms", firstPageMs},
                 {"paginate_ms", paginateMs}, {"export_ms", msSince(t)},
                 {"above_rows_mib", statusMiB("VmHWM") - rowsMiB}});
    return 0;
}

sqlite3_stmt *prepare(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return stmt;
}

// The plain text's parameters: ?1 first day, ?2 the day after the last, ?3 the login, ?4 the family.
void bindPlain(sqlite3_stmt *stmt, const Scenario &s)
{
    const QByteArray from = s.from.toString(Qt::ISODate).toUtf8();
    const QByteArray until = s.to.addDays(1).toString(Qt::ISODate).toUtf8();
    const QByteArray user = login.toUtf8();
    sqlite3_bind_text(stmt, 1, from.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, until.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 3, user.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 4, s.familia);
}

// The plain text stepped on a new session, each cell read by its type as a plain program would.
double timePlainText(const QString &dir, const Scenario &s, int *rows, double *valor)
{
    Session session(dir);
    sqlite3_stmt *plain = prepare(session.handle, plainReportSql);
    bindPlain(plain, s);
    QElapsedTimer t;
    t.start();
    *rows = 0;
    *valor = 0;
    uint64_t seen = 0; // keeps the reads from being optimised away
    while (sqlite3_step(plain) == SQLITE_ROW) {
        ++*rows;
        *valor += sqlite3_column_double(plain, 7);
        for (int c = 0; c < sqlite3_column_count(plain); ++c) {
            switch (sqlite3_column_type(plain, c)) {
            case SQLITE_INTEGER: seen += uint64_t(sqlite3_column_int64(plain, c)); break;
            case SQLITE_FLOAT: seen += uint64_t(sqlite3_column_double(plain, c) != 0); break;
            case SQLITE_TEXT: seen += uint64_t(sqlite3_column_bytes(plain, c)) + *sqlite3_column_text(plain, c); break;
            default: break;
            }
        }
    }
    const double ms = msSince(t);
    sqlite3_finalize(plain);
    if (seen == 0 && *rows > 0)
        std::fprintf(stderr, "no cell read\n");
    return ms;
}

// The report text itself stepped on a new session, no cell read: the database's part of the open.
double timeBareText(const QString &dir, const Scenario &s, int *rows)
{
    Session session(dir);
    db::Query query;
    bindReport(query, s);
    sqlite3_stmt *bare = prepareLikeQuery(session.handle, session.database, query);
    QElapsedTimer t;
    t.start();
    *rows = stepToEnd(bare);
    const double ms = msSince(t);
    return ms;
}

// The report text opened through db::Query on a new session, as the report run opens it.
double timeQueryOpen(const QString &dir, const Scenario &s, int *rows, double *valor)
{
    Session session(dir);
    db::Query query;
    bindReport(query, s);
    QElapsedTimer t;
    t.start();
    query.open();
    const double ms = msSince(t);
    *rows = query.recordCount();
    const int column = query.fieldIndex(QStringLiteral("VALOR"));
    *valor = 0;
    for (int row = 0; row < *rows; ++row)
        *valor += query.value(row, column).toDouble();
    return ms;
}

int childOpen(const QString &dir, const Scenario &s, int rounds)
{
    std::map<std::string, double> figures;
    {
        // One unmeasured pass of each first: the process's first statements also pay for loading
        // code and growing the heap, which belongs to no side.
        double valor;
        int rows;
        timeQueryOpen(dir, s, &rows, &valor);
        timeBareText(dir, s, &rows);
        timePlainText(dir, s, &rows, &valor);
    }
    for (int round = 0; round < rounds; ++round) {
        double open = 0, bare = 0, plain = 0, openValor = 0, plainValor = 0;
        int openRows = 0, bareRows = 0, plainRows = 0;
        // The order turns every round, so that no side always follows the same one.
        for (int turn = 0; turn < 3; ++turn) {
            switch ((round + turn) % 3) {
            case 0: open = timeQueryOpen(dir, s, &openRows, &openValor); break;
            case 1: bare = timeBareText(dir, s, &bareRows); break;
            default: plain = timePlainText(dir, s, &plainRows, &plainValor); break;
            }
        }
        const std::string n = std::to_string(round);
        figures["open_ms." + n] = open;
        figures["bare_ms." + n] = bare;
        figures["plain_ms." + n] = plain;
        figures["rows"] = openRows;
        figures["bare_rows"] = bareRows;
        figures["plain_rows"] = plainRows;
        figures["valor"] = openValor;
        figures["plain_valor"] = plainValor;
    }
    printResult(figures);
    return 0;
}

// The plain rows drawn straight into a PDF, one line each, as a bare program would print them.
int childPlain(const QString &dir, const Scenario &s)
{
    Session session(dir);
    QTemporaryDir out;
    sqlite3_stmt *plain = prepare(session.handle, plainReportSql);
    bindPlain(plain, s);
    QElapsedTimer t;
    t.start();
    {
        QPdfWriter writer(out.filePath(QStringLiteral("plain.pdf")));
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(8);
        painter.setFont(font);
        const qreal line = writer.resolution() * 4.2 / 25.4;
        qreal y = line * 4;
        while (sqlite3_step(plain) == SQLITE_ROW) {
            if (y > writer.height() - line * 3) {
                writer.newPage();
                y = line * 4;
            }
            qreal x = 0;
            for (int c : {1, 2, 4, 5, 6, 7, 8}) {
                const QString cell = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plain, c)));
                painter.drawText(QPointF(x, y), cell);
                x += writer.width() / 7.0;
            }
            y += line;
        }
    }
    const double drawMs = msSince(t);
    sqlite3_finalize(plain);
    printResult({{"plain_draw_ms", drawMs}});
    return 0;
}

int childDraw(const QString &dir, const Scenario &s)
{
    Session session(dir);
    ReportRun run(s);
    const report::BandReport &source = run.layout->report();
    const report::PageDisplayList all = source.displayList();
    QTemporaryDir out;
    double exportMs = 1e18, bareMs = 1e18;
    for (int round = 0; round < 2; ++round) {
        QElapsedTimer t;
        t.start();
        report::PdfExporter::exportToFile(run.layout->report(), out.filePath(QStringLiteral("engine.pdf")));
        exportMs = std::min(exportMs, msSince(t));
        t.start();
        drawPagesBare(all.pages, source.pageSizeMm(0), out.filePath(QStringLiteral("bare.pdf")));
        bareMs = std::min(bareMs, msSince(t));
    }
    printResult({{"engine_export_ms", exportMs}, {"bare_draw_ms", bareMs}});
    return 0;
}

struct ChildResult
{
    std::map<std::string, double> figures;
    double peakMiB = 0;
};

// Runs this program again with `args` and reads its result line and its peak resident size.
ChildResult runChild(const QString &self, const QStringList &args)
{
    QTemporaryDir temp;
    const QByteArray outPath = temp.filePath(QStringLiteral("out")).toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<QByteArray> storage{self.toLocal8Bit()};
    for (const QString &a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("could not start the child process");
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    QFile out(QString::fromLocal8Bit(outPath));
    out.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(out.readAll());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(("child " + args.join(u' ') + " failed: " + text).toStdString());
    ChildResult result;
    result.peakMiB = usage.ru_maxrss / 1024.0; // KiB on Linux
    for (const QString &line : text.split(u'\n'))
        if (line.startsWith(QLatin1String("RESULT ")))
            for (const QString &pair : line.mid(7).split(u' ', Qt::SkipEmptyParts))
                result.figures[pair.section(u'=', 0, 0).toStdString()] = pair.section(u'=', 1).toDouble();
    return result;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Every figure of one report over the runs: "pipeline.open_ms", "plain.peak_mib", ...
using Samples = std::map<std::string, std::vector<double>>;

void collect(Samples &samples, const char *kind, const ChildResult &r)
{
    for (const auto &[name, value] : r.figures) {
        // The open child's rounds ("open_ms.2") become one sample each, with the round's ratios.
        const std::string::size_type dot = name.find('.');
        if (dot == std::string::npos) {
            samples[std::string(kind) + "." + name].push_back(value);
        } else if (name.starts_with("open_ms.")) {
            const std::string round = name.substr(dot);
            const double open = value, bare = r.figures.at("bare_ms" + round), plain = r.figures.at("plain_ms" + round);
            samples["open.open_ms"].push_back(open);
            samples["open.bare_ms"].push_back(bare);
            samples["open.plain_ms"].push_back(plain);
            samples["open.open_by_plain"].push_back(open / plain);
            samples["open.open_by_bare"].push_back(open / bare);
            samples["open.bare_by_plain"].push_back(bare / plain);
        }
    }
    samples[std::string(kind) + ".peak_mib"].push_back(r.peakMiB);
}

// The month's summary alone and beside the month before, child after child.
int runCompare(const QString &self, const QString &dir, int runs)
{
    const Scenario &s = scenarios[1];
    Samples samples;
    for (int run = 1; run <= runs; ++run) {
        for (const char *kind : {"pipeline", "compared"}) {
            const ChildResult r =
                runChild(self, {QStringLiteral("--child"), QString::fromLatin1(kind), QString::fromLatin1(s.name), dir});
            collect(samples, kind, r);
            std::printf("  run %d %-9s peak %7.1f MiB", run, kind, r.peakMiB);
            for (const auto &[name, value] : r.figures)
                std::printf("  %s %.1f", name.c_str(), value);
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    const auto m = [&](const char *figure) { return median(samples[figure]); };
    const double alone = m("pipeline.open_ms") + m("pipeline.paginate_ms");
    const double beside = m("compared.open_ms") + m("compared.paginate_ms");
    std::printf("\nmedians of %d runs, %s        %12s %12s\n", runs, s.name, "alone", "compared");
    const auto row = [&](const char *label, double a, double b) { std::printf("%-34s %12.1f %12.1f\n", label, a, b); };
    row("rows of the period", m("pipeline.rows"), m("compared.rows"));
    row("rows of the period before", 0, m("compared.earlier_rows"));
    row("pages", m("pipeline.pages"), m("compared.pages"));
    row("period before: open and lines, ms", 0, m("compared.earlier_ms"));
    row("open(s) and merge, ms", m("pipeline.open_ms"), m("compared.open_ms"));
    row("pagination, ms", m("pipeline.paginate_ms"), m("compared.paginate_ms"));
    row("first page after pagination starts", m("pipeline.first_page_ms"), m("compared.first_page_ms"));
    row("PDF export, ms", m("pipeline.export_ms"), m("compared.export_ms"));
    row("peak memory, MiB", m("pipeline.peak_mib"), m("compared.peak_mib"));
    std::printf("  summary (open + pagination) compared / alone %.2fx (goal <= 2.10x); with the PDF %.2fx\n",
                beside / alone,
                (beside + m("compared.export_ms")) / (alone + m("pipeline.export_ms")));
    std::printf("  peak memory compared / alone %.2fx (goal <= 1.30x)\n", m("compared.peak_mib") / m("pipeline.peak_mib"));
    std::printf("  first page from the click: alone %.0f ms, compared %.0f ms (goal <= 500 ms after the queries)\n",
                m("pipeline.open_ms") + m("pipeline.first_page_ms"), m("compared.open_ms") + m("compared.first_page_ms"));
    return 0;
}

int runParent(const QString &self, const QString &dir, int runs, bool year)
{
    if (!QFile::exists(QDir(dir).filePath(QStringLiteral("talvo_mat.db")))) {
        std::printf("generating the scale-100 demo database in %s (minutes)...\n", qPrintable(dir));
        std::fflush(stdout);
        QElapsedTimer t;
        t.start();
        hostdb::createDemoDatabase(dir, 100);
        std::printf("generated in %.0f s\n", t.elapsed() / 1000.0);
    }
    std::printf("database: %s; %d runs, children interleaved\n", qPrintable(QDir(dir).absolutePath()), runs);
    const std::vector<const Scenario *> reports{&scenarios[0], &scenarios[1]};
    std::map<std::string, Samples> samples;
    for (int run = 1; run <= runs; ++run) {
        for (const Scenario *s : reports) {
            for (const char *kind : {"open", "pipeline", "plain", "draw"}) {
                const ChildResult r = runChild(self, {QStringLiteral("--child"), QString::fromLatin1(kind),
                                                      QString::fromLatin1(s->name), dir});
                collect(samples[s->name], kind, r);
                std::printf("  run %d %-8s %-9s peak %7.1f MiB", run, s->name, kind, r.peakMiB);
                for (const auto &[name, value] : r.figures)
                    if (!name.ends_with("rows") && !name.ends_with("valor"))
                        std::printf("  %s %.1f", name.c_str(), value);
                std::printf("\n");
                std::fflush(stdout);
            }
        }
    }
    const std::vector<const Scenario *> years{&scenarios[2], &scenarios[3]};
    if (year) {
        for (const Scenario *s : years) {
            const ChildResult r = runChild(self, {QStringLiteral("--child"), QStringLiteral("pipeline"),
                                                  QString::fromLatin1(s->name), dir});
            collect(samples[s->name], "pipeline", r);
            std::printf("  %s pipeline peak %.1f MiB (%.1f MiB above the rows), %.0f pages, %.0f rows\n", s->name,
                        r.peakMiB, r.figures.at("above_rows_mib"), r.figures.at("pages"), r.figures.at("rows"));
        }
    }

    const auto m = [&](const char *report, const char *figure) { return median(samples[report][figure]); };
    std::printf("\nmedians of %d runs        %12s %12s\n", runs, scenarios[0].name, scenarios[1].name);
    const auto row = [&](const char *label, const char *figure, const char *format) {
        std::printf("%-28s", label);
        for (const Scenario *s : reports)
            std::printf(format, m(s->name, figure));
        std::printf("\n");
    };
    row("pages", "pipeline.pages", " %12.0f");
    row("rows (report / plain text)", "open.rows", " %12.0f");
    row("", "open.plain_rows", " %12.0f");
    row("value total (report)", "open.valor", " %12.2f");
    row("value total (plain text)", "open.plain_valor", " %12.2f");
    row("query open, ms", "open.open_ms", " %12.1f");
    row("report text bare, ms", "open.bare_ms", " %12.1f");
    row("plain-SQL text, ms", "open.plain_ms", " %12.1f");
    row("query open in the pipeline", "pipeline.open_ms", " %12.1f");
    row("pagination, ms", "pipeline.paginate_ms", " %12.1f");
    row("first page ready, ms", "pipeline.first_page_ms", " %12.1f");
    row("PDF export, ms", "pipeline.export_ms", " %12.1f");
    row("engine export (same proc.)", "draw.engine_export_ms", " %12.1f");
    row("bare QPainter drawing, ms", "draw.bare_draw_ms", " %12.1f");
    row("peak memory, MiB", "pipeline.peak_mib", " %12.1f");
    row("  of it above the rows, MiB", "pipeline.above_rows_mib", " %12.1f");
    row("plain SQL + drawing, MiB", "plain.peak_mib", " %12.1f");

    std::printf("\nratios (the open's: median of %zu rounds' ratios)\n", samples[scenarios[1].name]["open.open_by_plain"].size());
    for (const Scenario *s : reports) {
        const char *n = s->name;
        std::printf("  %-8s open / plain-SQL text %.2fx (goal <= 1.20x); open / report text bare %.2fx (goal <= 1.10x);"
                    " report text bare / plain-SQL text %.2fx\n",
                    n, m(n, "open.open_by_plain"), m(n, "open.open_by_bare"), m(n, "open.bare_by_plain"));
        std::printf("  %-8s PDF export / bare drawing %.2fx (goal <= 1x); peak memory / plain program %.2fx\n", n,
                    m(n, "draw.engine_export_ms") / m(n, "draw.bare_draw_ms"),
                    m(n, "pipeline.peak_mib") / m(n, "plain.peak_mib"));
    }
    const double small = m(scenarios[0].name, "pipeline.peak_mib");
    const double large = m(scenarios[1].name, "pipeline.peak_mib");
    std::printf("  memory: %.0f pages %.1f MiB against %.0f pages %.1f MiB: %.2fx; above twice the small report: "
                "%.1f MiB\n",
                m(scenarios[1].name, "pipeline.pages"), large, m(scenarios[0].name, "pipeline.pages"), small,
                large / small, large - 2 * small);
    std::printf("  memory above the rows: %.1f MiB against %.1f MiB\n", m(scenarios[1].name, "pipeline.above_rows_mib"),
                m(scenarios[0].name, "pipeline.above_rows_mib"));
    if (year)
        for (const Scenario *s : years)
            std::printf("  %s peak memory %.1f MiB (goal < 400 MiB), %.1f MiB of it above the rows\n", s->name,
                        m(s->name, "pipeline.peak_mib"), m(s->name, "pipeline.above_rows_mib"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (benchAnswersHelp(argc, argv,
                         "Uso: talvo_pipeline_bench [--runs N] [--year] [PASTA]\n"
                         "  PASTA    o banco na escala 100 entre as execuções (ou PIPELINE_BENCH_DATA; por padrão\n"
                         "           bench-data/scale100 ao lado da pasta bench da compilação; criado se vazio, em minutos)\n"
                         "  --runs N quantas rodadas de cada cenário (3)\n"
                         "  --year   acrescenta os relatórios do ano, resumo e analítico (só a memória)\n"))
        return 0;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    try {
        if (args.value(0) == QLatin1String("--child")) {
            const Scenario *s = scenarioNamed(args.value(2));
            if (!s || args.size() < 4)
                throw std::runtime_error("bad child arguments");
            const QString kind = args.value(1);
            if (kind == QLatin1String("pipeline"))
                return childPipeline(args.value(3), *s);
            if (kind == QLatin1String("plain"))
                return childPlain(args.value(3), *s);
            if (kind == QLatin1String("compared"))
                return childCompared(args.value(3), *s);
            if (kind == QLatin1String("open"))
                return childOpen(args.value(3), *s, std::max(1, args.value(4, QStringLiteral("3")).toInt()));
            return childDraw(args.value(3), *s);
        }
        int runs = 3;
        if (const int i = int(args.indexOf(QStringLiteral("--runs"))); i >= 0 && i + 1 < args.size()) {
            runs = std::max(1, args.at(i + 1).toInt());
            args.remove(i, 2);
        }
        const bool year = args.removeAll(QStringLiteral("--year")) > 0;
        const bool compare = args.removeAll(QStringLiteral("--compare")) > 0;
        QString dir = args.value(0, qEnvironmentVariable("PIPELINE_BENCH_DATA"));
        if (dir.isEmpty())
            dir = QDir(app.applicationDirPath()).absoluteFilePath(QStringLiteral("../../bench-data/scale100"));
        if (compare)
            return runCompare(app.applicationFilePath(), QDir::cleanPath(dir), runs);
        return runParent(app.applicationFilePath(), QDir::cleanPath(dir), runs, year);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
}
