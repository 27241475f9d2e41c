// The report run of the screen ("Visualiza": checks, staging, captions, the report query opened) for
// one month with 100, 1,000 and 10,000 typed cost-object lines, against the same month with every
// cost object (an empty list), on SQLite and, given a conninfo, on PostgreSQL. The demo has few cost
// objects, so the benchmark adds permitted ones of its own (codes from 900000, no movements): every
// line is a distinct code the login answers for, the demo's own first (but the one whose staging
// the on-line accounting refuses). Each figure is the median of
// the rounds; a round runs every list once, in turn, so a shared machine slows them alike.
//
// Usage: see kUsage below (--help prints it).

#include "../BenchUsage.h"
#include "../DemoFolder.h"

#include "dataaccess/Database.h"
#include "dataaccess/Query.h"
#include "framework/LibraryApplication.h"
#include "framework/TDateField.h"
#include "hostdb/DemoData.h"
#include "hostdb/DemoPendingAccounting.h"
#include "hostdb/HostDatabase.h"
#include "hostpg/PgDemoData.h"
#include "hostpg/PgHostDatabase.h"
#include "report/screen/U_RConsumoObjetoCusto.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Drives the real report screen without a visible window and times its B_Visualiza button. main
// takes the options out of the arguments, makes sure the demo exists, and opens one session at a
// time under the name "Data_Base", through which the helper queries run. For each session measure
// has prepareCostObjects top up the permitted codes, builds the lists from them, and calls runOnce
// per list and round, keeping the seconds for the medians. A message from the screen or a reported
// exception ends that server's measurement with no table printed.
const char kUsage[] =
    "Uso: talvo_costobjects_bench [--pg CONNINFO] [--scale N] [--rounds N] [PASTA]\n"
    "  PASTA          o demo SQLite (criado nela se faltar; sem ela, numa pasta temporária)\n"
    "  --pg CONNINFO  mede também no PostgreSQL (o demo é gravado nesse banco, trocando suas linhas)\n"
    "  --scale N      escala do demo (padrão 10)\n"
    "  --rounds N     rodadas; conta a mediana (padrão 3)\n"
    "  --help, -h     esta ajuda\n";

constexpr int kAddedBase = 900000;
// The table labels lists[i] with kListSizes[i - 1], because the empty list takes index 0; the
// largest size decides how many codes are prepared.
const int kListSizes[] = {100, 1000, 10000};

// Takes a copy, so sorting leaves the caller's samples in order. An even count gives the upper
// middle value: 1, 2, 3, 4 gives index 2, which is 3. No samples give 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void exec(const QString &sql)
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(sql);
    q.execSQL();
}

// DISTINCT keeps a code linked to several employees of the same user from appearing twice, which
// would break the rule of distinct lines. The ascending order puts codes below kAddedBase ahead of
// the added ones.
QList<qint64> permittedCodes()
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral(
        "SELECT DISTINCT CF.CODIGO_OBJETO_CUSTO FROM TALVO_GER.OBJETO_CUSTO_FUNCIONARIO CF"
        " JOIN TALVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = CF.CODIGO_FUNCIONARIO"
        " WHERE F.USERNAME = 'ANA.SILVA' AND CF.CODIGO_OBJETO_CUSTO <> %1 ORDER BY 1")
                      .arg(hostdb::kDemoCostObjectWithPendingAccounting));
    q.open();
    QList<qint64> codes;
    for (q.first(); !q.eof(); q.next())
        codes << q.field(0).asInteger();
    return codes;
}

// Enough permitted cost objects of the benchmark's own for the longest list.
QList<qint64> prepareCostObjects(int wanted)
{
    // Rows left by an earlier run go first, so the count of permitted codes below is the demo's
    // alone. The links are deleted before the objects they refer to.
    exec(QStringLiteral("DELETE FROM TALVO_GER.OBJETO_CUSTO_FUNCIONARIO WHERE CODIGO_OBJETO_CUSTO >= %1").arg(kAddedBase));
    exec(QStringLiteral("DELETE FROM TALVO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO >= %1").arg(kAddedBase));
    const QList<qint64> demo = permittedCodes();
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral("SELECT MIN(CODIGO_FUNCIONARIO) FROM TALVO_RH.FUNCIONARIO WHERE USERNAME = 'ANA.SILVA'"));
    q.open();
    const qint64 funcionario = q.field(0).asInteger();
    q.close();
    // With 40 demo codes and 10000 wanted, 9960 are added, in 20 batches starting at 0, 500 and so
    // on up to 9500, the last one holding 460. A demo that already has enough adds none, and the
    // final mid() trims the surplus.
    const int added = std::max(0, wanted - int(demo.size()));
    for (int start = 0; start < added; start += 500) {
        QStringList objects, links;
        for (int i = start; i < std::min(added, start + 500); ++i) {
            // The second arg() fills both %2 markers: i = 0 gives (900000, 'Objeto 0', '9.0').
            objects << QStringLiteral("(%1, 'Objeto %2', '9.%2')").arg(kAddedBase + i).arg(i);
            links << QStringLiteral("(%1, %2)").arg(kAddedBase + i).arg(funcionario);
        }
        exec(QStringLiteral("INSERT INTO TALVO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, CLASSIFICACAO) VALUES ")
             + objects.join(QStringLiteral(", ")));
        exec(QStringLiteral("INSERT INTO TALVO_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO) VALUES ")
             + links.join(QStringLiteral(", ")));
    }
    return permittedCodes().mid(0, wanted);
}

// Rows stay at -1 when the run never reaches the report output; a non-empty refusal holds the last
// message the screen raised.
struct RunFigures
{
    double seconds = 0;
    int rows = -1;
    QString refusal;
};

// Both callbacks hold references to the local figures, so they are installed anew on each call and
// must not fire after it returns. The figures are read as soon as click() returns, which relies on
// the run finishing inside the click. The output callback counts the rows instead of laying out
// the report, so no pagination enters the time.
RunFigures runOnce(TF_RConsumoObjetoCusto &screen, const QString &list)
{
    RunFigures figures;
    screen.setMessageSink([&](QMessageBox::Icon, const QString &text, QWidget *) { figures.refusal = text; });
    screen.setReportOutput([&](report::ReportLayout &, db::Query &query, report::ReportDevice, QWidget *) {
        figures.rows = query.recordCount();
    });
    screen.Memo1->setPlainText(list);
    QElapsedTimer t;
    t.start();
    screen.findChild<QToolButton *>(QStringLiteral("B_Visualiza"))->click();
    figures.seconds = t.nsecsElapsed() / 1e9;
    return figures;
}

// The figures of one server: the session is already the library's "Data_Base".
bool measure(const char *server, int rounds)
{
    const int longest = *std::max_element(std::begin(kListSizes), std::end(kListSizes));
    const QList<qint64> codes = prepareCostObjects(longest);
    // The lists below index codes up to the longest size, so a shorter result has to stop here.
    if (codes.size() < longest) {
        std::fprintf(stderr, "só %lld objetos de custo permitidos\n", static_cast<long long>(codes.size()));
        return false;
    }
    QStringList lists{QString()};
    // Each list is a prefix of the same codes, so the 1000-line list contains the whole 100-line
    // one.
    for (const int size : kListSizes) {
        QStringList lines;
        for (int i = 0; i < size; ++i)
            lines << QString::number(codes[i]);
        lists << lines.join(u'\n');
    }

    QStringList failures;
    // Exceptions handed to the application's handler are collected here instead of ending the run.
    // The handler refers to a local list, so it is removed before both returns below.
    LibraryApplication::setOnException([&](const std::exception_ptr &failure) {
        failures << LibraryApplication::failureText(failure);
    });
    TF_RConsumoObjetoCusto screen;
    screen.show();
    screen.cxDateEdit1->lineEdit()->setText(QStringLiteral("01/01/2026"));
    screen.cxDateEdit2->lineEdit()->setText(QStringLiteral("31/01/2026"));

    std::vector<std::vector<double>> seconds(lists.size());
    std::vector<int> rows(lists.size(), -1);
    // Its figures are dropped, but an exception it reports stays in failures and stops the first
    // timed run.
    runOnce(screen, QString()); // warms the caches the first run would pay for alone
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype i = 0; i < lists.size(); ++i) {
            const RunFigures f = runOnce(screen, lists[i]);
            if (!f.refusal.isEmpty() || !failures.isEmpty()) {
                std::fprintf(stderr, "%s: %s%s\n", server, qPrintable(f.refusal), qPrintable(failures.join(u'\n')));
                LibraryApplication::setOnException({});
                return false;
            }
            seconds[i].push_back(f.seconds);
            // The row count shown is that of the last round, while the seconds of all rounds are
            // kept.
            rows[i] = f.rows;
        }
    }
    LibraryApplication::setOnException({});

    const double todos = median(seconds[0]);
    std::printf("%-10s %-26s %10s %8s %8s\n", server, "lista", "s (med.)", "linhas", "razão");
    std::printf("%-10s %-26s %10.3f %8d %8s\n", server, "todos os objetos de custo", todos, rows[0], "1,00");
    for (qsizetype i = 1; i < lists.size(); ++i) {
        // The ratio is against the empty list: 1.2 s against 0.8 s prints 1.50.
        const double s = median(seconds[i]);
        std::printf("%-10s %-26s %10.3f %8d %8.2f\n", server,
                    qPrintable(QStringLiteral("%1 linhas digitadas").arg(kListSizes[i - 1])), s, rows[i],
                    todos > 0 ? s / todos : 0.0);
    }
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (benchAnswersHelp(argc, argv, kUsage))
        return 0;
    // Qt picks its platform plugin when QApplication is constructed, so this has to come first. A
    // value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Removes the name and its value from args, so that once the options are read the first
    // remaining argument is the folder: "--scale 5 demo" leaves only "demo". All options must
    // therefore be read before args is tested below.
    auto option = [&](const QString &name) -> std::optional<QString> {
        const qsizetype i = args.indexOf(name);
        if (i < 0 || i + 1 >= args.size())
            return std::nullopt;
        const QString value = args.at(i + 1);
        args.remove(i, 2);
        return value;
    };
    const std::optional<QString> conninfo = option(QStringLiteral("--pg"));
    // The fallbacks here repeat the defaults stated in kUsage, so the two change together.
    const int scale = option(QStringLiteral("--scale")).value_or(QStringLiteral("10")).toInt();
    const int rounds = std::max(1, option(QStringLiteral("--rounds")).value_or(QStringLiteral("3")).toInt());
    // What the screen remembers of its filters stays in this run.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    // Declared outside the try block so that the temporary folder outlives both servers' sessions;
    // it is deleted when main ends.
    std::optional<QTemporaryDir> temp;
    QString folder;
    if (args.isEmpty()) {
        temp.emplace();
        folder = temp->path();
    } else {
        folder = args.first();
    }

    bool ok = true;
    try {
        // A folder that already holds the demo is left as it is, so the scale has no effect on it.
        ensureDemoFolder(folder, scale);
        hostdb::createSchema(folder);
        {
            sqlite3 *handle = hostdb::openSession(folder, QStringLiteral("ANA.SILVA"));
            db::Database database;
            database.setDatabaseName(QStringLiteral("Data_Base"));
            database.adoptHandle(handle);
            // measure stands on the left of && so that it runs whatever ok holds; an earlier
            // failure still reaches the exit code.
            ok = measure("SQLite", rounds) && ok;
            // The library lets go of the session before the handle itself is closed. The enclosing
            // block also ends this Database before the PostgreSQL one takes the same name.
            database.close();
            hostdb::closeSession(handle);
        }
        if (conninfo) {
            QElapsedTimer t;
            t.start();
            hostpg::createDemoDatabase(*conninfo, scale, folder);
            std::printf("demo PostgreSQL na escala %d gravado em %.1f s\n", scale, t.elapsed() / 1000.0);
            pg_conn *handle = hostpg::openSession(*conninfo, QStringLiteral("ANA.SILVA"));
            db::Database database;
            database.setDatabaseName(QStringLiteral("Data_Base"));
            database.adoptHandle(handle);
            ok = measure("PostgreSQL", rounds) && ok;
            database.close();
            hostpg::closeSession(handle);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falha: %s\n", e.what());
        return 1;
    }
    return ok ? 0 : 1;
}
