/*
 * Runs the demo host as a separate process in batch mode and judges it by its exit code, its two
 * output streams and the files it leaves. The fixture fills a small database, works out how the
 * host can reach it, and starts the host with filters on the command line. Exit code 0 means the
 * files were written, 2 that validation refused the filters, and 1 another failure or a stop
 * signal. External tools, unzip, pdfinfo and pdftotext, open the results, so they are looked up on
 * the machine running the tests.
 */
#include "reportqueries/ReportFixture.h"

#include "dataaccess/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// The demo host as a process, in batch mode, over a small fixture database: one requisition of
// 2 "Cabo" (material 100, family 10) for cost object 1 on 10/01/2026, at 30 a unit in the ledger.
struct BatchMode : ::testing::Test
{
    ReportFixture data;
    TempDir out;
    QString folder;     // the SQLite database's, empty on the server
    QStringList server; // how the demo host reaches the same database

    // Both streams are decoded as UTF-8, since the messages compared contain accented letters.
    struct HostRun
    {
        int status;
        QString out;
        QString err;
    };

    BatchMode()
    {
        // Links the user to company 1, the user the runs sign in as. No link to company 2 is added
        // here.
        data.exec(QStringLiteral("INSERT INTO TALVO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('ANA.SILVA', 1)"));
        ReportFixture::Requisicao requisicao;
        requisicao.quantidade = 2;
        requisicao.valorLedger = 30;
        data.add(requisicao);
        // On the server the host gets the connection itself and folder stays empty. With SQLite it
        // gets a folder, found below.
        if (data.onPostgres()) {
            server = {QStringLiteral("--pg"), data.location()};
            return;
        }
        sqlite3 *handle = db::Database::byAlias(QStringLiteral("Data_Base"))->handle();
        // Asks SQLite which file lies behind the attached TALVO database and keeps only its
        // folder, because the --db option takes the folder and not the file.
        folder = QFileInfo(QString::fromUtf8(sqlite3_db_filename(handle, "TALVO"))).absolutePath();
        server = {QStringLiteral("--db"), folder};
    }

    // Runs the host to its end with a PDF as output, and with a CSV too unless csv is false. The
    // caller's filters go last.
    HostRun demoHost(const QStringList &filters, bool csv = true)
    {
        QStringList arguments = server;
        arguments << "--usuario" << "ANA.SILVA" << "--relatorio-pdf" << pdf();
        // The parameter csv hides the method of the same name, hence the explicit this.
        if (csv)
            arguments << "--relatorio-csv" << this->csv();
        arguments << filters;
        QProcess p;
        start(p, arguments);
        // A non-fatal check, because a fatal one cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    static void start(QProcess &p, const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these variables the host finds no screen and no platform chosen by the test run,
        // so it has to manage in batch mode by itself.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR")); // Qt's warning about it must not reach standard error
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(DEMO_HOST), arguments);
    }
    // Cost objects staged by any session: a run stages its list right before its report query.
    int stagedRows() const
    {
        // A null answer becomes -1 to keep it apart from an empty table. The wait for staged rows
        // would then end, and the later check for 0 would fail.
        const QString rows =
            ServerFixtureDatabase::scalar(data.connection(), QStringLiteral("SELECT COUNT(*) FROM TALVO.CLAUSULA_IN_SESSAO"));
        return rows.isNull() ? -1 : rows.toInt();
    }
    QString pdf() const { return out.file("relatorio.pdf"); }
    QString csv() const { return out.file("relatorio.csv"); }
    QStringList csvLines() const
    {
        QFile f(csv());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // Splitting after a final line break leaves one empty piece, which is checked and dropped:
        // two lines give three pieces and return two.
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        EXPECT_EQ(lines.takeLast(), "") << "every line ends with a line break";
        return lines;
    }
};

// Covers the fixture's only requisition, dated 10/01/2026, so a run with these dates and no
// narrower filter has one row.
const QStringList January{"--data-inicial", "01/01/2026", "--data-final", "31/01/2026"};

TEST_F(BatchMode, WritesThePdfAndTheQueryRowsAsCsv)
{
    const HostRun run = demoHost(January);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile pdfFile(pdf());
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdfFile.read(5) == "%PDF-");
    const QStringList lines = csvLines();
    ASSERT_EQ(lines.size(), 2);
    // The header is compared with the columns of the query itself, so the CSV carries the query's
    // rows and not the layout of the printed report.
    EXPECT_EQ(lines[0], data.columnsOf("Q_Relatorio").join(';'));
    // The 2 is the quantity, 30 the price a unit and 60 their product. Empty columns keep their
    // separators, so the positions still match the header.
    EXPECT_EQ(lines[1].toStdString(), ";;;10;10 - Elétricos;1 - Administração;100;Cabo;UN;2;60;30;"
                        "01/01/2026 00:00:00;31/01/2026 00:00:00;;10/01/2026 00:00:00;01/01/2026 00:00:00");
}

TEST_F(BatchMode, WritesTheWorkbookAloneOrBesideThePdf)
{
    const QString xlsx = out.file("relatorio.xlsx");
    QProcess p;
    // Started without the helper, because the helper adds a PDF and this run must write the
    // workbook alone.
    p.start(QStringLiteral(DEMO_HOST), server + QStringList{"--usuario", "ANA.SILVA", "--relatorio-xlsx", xlsx} + January);
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), "Relatório gravado em " + xlsx);
    EXPECT_FALSE(QFile::exists(pdf()));
    QProcess unzip;
    // A workbook is a zip archive, and -p sends the named part to standard output without
    // unpacking anything to disk.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(sheet.contains("Família: 10 - Elétricos")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("<t>Cabo</t>"));
    // The total is a formula over the rows, not a fixed number, so it follows changes made in the
    // sheet.
    EXPECT_TRUE(sheet.contains("SUBTOTAL(9,"));

    const HostRun both = demoHost(January + QStringList{"--relatorio-xlsx", xlsx}, false);
    ASSERT_EQ(both.status, 0) << both.err.toStdString();
    // With two outputs the message names both files, in this order.
    EXPECT_EQ(both.out.trimmed(), "Relatório gravado em " + pdf() + " e " + xlsx);
    EXPECT_TRUE(QFile::exists(pdf()));
}

TEST_F(BatchMode, ChartsAddALastPageToThePdfAndASheetToTheWorkbookOnlyWhenAsked)
{
    // Gives 0 when pdfinfo prints no page count, which the check on the first count turns into a
    // failure.
    const auto pdfPages = [this] {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf()});
        EXPECT_TRUE(info.waitForFinished(30000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out).captured(1).toInt();
    };
    // Gives an empty text when the archive has no such part. That is how the absence of a second
    // sheet is recognised below.
    const auto part = [](const QString &file, const QString &name) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
        EXPECT_TRUE(unzip.waitForFinished(30000));
        return QString::fromUtf8(unzip.readAllStandardOutput());
    };
    const QString xlsx = out.file("relatorio.xlsx");
    const HostRun plain = demoHost(January + QStringList{"--relatorio-xlsx", xlsx, "--grafico", "N"}, false);
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    // The count without a chart is the base for the second run, which overwrites the same files
    // and must have exactly one page more.
    const int pages = pdfPages();
    ASSERT_GE(pages, 1);
    EXPECT_TRUE(part(xlsx, "xl/worksheets/sheet2.xml").isEmpty());

    const HostRun charted = demoHost(January + QStringList{"--relatorio-xlsx", xlsx, "--grafico", "S"}, false);
    ASSERT_EQ(charted.status, 0) << charted.err.toStdString();
    EXPECT_EQ(pdfPages(), pages + 1);
    EXPECT_TRUE(part(xlsx, "xl/workbook.xml").contains(QStringLiteral("name=\"Gráfico\"")));
    // The fixture has one requisition, so the chart's series covers a single cell, from B4 to B4.
    EXPECT_TRUE(part(xlsx, "xl/charts/chart1.xml").contains(QStringLiteral("'Gráfico'!$B$4:$B$4")));

    // An unknown answer to the chart option ends in failure; it is not taken as yes or no.
    const HostRun wrong = demoHost(January + QStringList{"--grafico", "talvez"}, false);
    EXPECT_NE(wrong.status, 0);
}

TEST_F(BatchMode, FiltersReachTheSameRunAsOnScreen)
{
    // Grouping by cost object with details leads to another query than the plain run, which the
    // header compared below proves.
    const HostRun run = demoHost(January + QStringList{"--agrupamento", "objeto", "--detalhes", "1", "--objeto-custo", "1",
                                                   "--familia", "10", "--valor", "ultima"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = csvLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], data.columnsOf("Q_RelatorioObjetoCustoDetalhe").join(';'));
    EXPECT_TRUE(lines[1].startsWith("R;100;CARLOS;1;")) << lines[1].toStdString();

    // Filters that match nothing are no error: the run still ends with 0 and replaces the earlier
    // CSV with one holding only the header.
    const HostRun other = demoHost(January + QStringList{"--familia", "20"});
    ASSERT_EQ(other.status, 0) << other.err.toStdString();
    EXPECT_EQ(csvLines().size(), 1) << "family 20 has no movement: the header alone";
}

TEST_F(BatchMode, ValidationRefusalsExitWithTwoAndTheMessageAlone)
{
    struct Case
    {
        QStringList filters;
        QString message;
    };
    // The cases cover dates in the wrong order, an empty date, no item selected and cost objects
    // that are not found. The last one contains quotes: it is looked up as a single value and
    // repeated whole in the message.
    const Case cases[] = {
        {{"--data-inicial", "10/01/2026", "--data-final", "09/01/2026"}, "Data Inicial não pode ser maior que Data Final!"},
        {{"--data-inicial", "", "--data-final", "09/01/2026"}, "Período não informado corretamente!"},
        {January + QStringList{"--estoque", "0"}, "Selecione pelo menos um Item!"},
        {January + QStringList{"--objeto-custo", "1", "--objeto-custo", "4"},
         "Objeto Custo (4) não cadastrado ou não permitido para o usuário!"},
        {January + QStringList{"--objeto-custo", "1' OR '1'='1"},
         "Objeto Custo (1' OR '1'='1) não cadastrado ou não permitido para o usuário!"},
    };
    for (const Case &c : cases) {
        const HostRun run = demoHost(c.filters);
        EXPECT_EQ(run.status, 2) << c.filters.join(' ').toStdString();
        // Compared in full, so any extra line on standard error, even a warning, fails the case.
        EXPECT_EQ(run.err.toStdString(), (c.message + '\n').toStdString());
        // The run was asked for both files, so their absence shows that the refusal comes before
        // any output. The folder is shared by all cases, so a file left by an earlier one would
        // show up here too.
        EXPECT_FALSE(QFile::exists(pdf()));
        EXPECT_FALSE(QFile::exists(csv()));
    }
}

TEST_F(BatchMode, AStopSignalEndsTheRunWithoutLeavingAnyFile)
{
    // Holds up the report query, so that the signal finds the host in the middle of its work.
    data.stallLedger(true);
    for (int signal : {SIGTERM, SIGINT}) {
        QProcess p;
        // The cost object filter gives the host a list to stage, and those rows are the sign the
        // test waits for. All three outputs are requested, so that each has to be cleaned up.
        start(p, server + QStringList{"--usuario", "ANA.SILVA", "--relatorio-pdf", pdf(), "--relatorio-csv", csv(),
                             "--relatorio-xlsx", out.file("relatorio.xlsx"), "--objeto-custo", "1"}
                     + January);
        QElapsedTimer waited;
        waited.start();
        // Ends when rows appear, when the host stops early or after a minute, so a broken run
        // cannot hang the test.
        while (stagedRows() == 0 && p.state() != QProcess::NotRunning && waited.elapsed() < 60000)
            QThread::msleep(20);
        QThread::msleep(200); // into the report query, which runs until it is stopped
        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(60000)) << signal;
        // A process killed by the signal's default action would count as a crash. A normal exit
        // shows that the host caught the signal and ended by itself.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(p.exitCode(), 1) << signal;
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), QStringLiteral("Relatório cancelado.\n")) << signal;
        // The whole folder must be empty, which rules out temporary files as well as the three
        // outputs.
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty())
            << signal << ": " << QDir(out.path()).entryList(QDir::Files).join(' ').toStdString();
        // Needed for the second signal too: its round waits for the count to leave 0, and rows
        // left behind would end that wait too soon.
        EXPECT_EQ(stagedRows(), 0) << "the session ended and took its rows along";
    }
}

TEST_F(BatchMode, TheComparisonReachesThePdfThroughTheHost)
{
    // February has nothing: January's requisition prints beside it, fallen by 100%.
    const HostRun run = demoHost({"--data-inicial", "01/02/2026", "--data-final", "28/02/2026", "--comparar", "anterior"},
                                 false);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf(), QStringLiteral("-")});
    // A missing or failing tool skips the rest of the test, but the host's own exit code has
    // already been checked by then.
    if (!text.waitForFinished(60000) || text.exitStatus() != QProcess::NormalExit || text.exitCode() != 0)
        GTEST_SKIP() << "no pdftotext";
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    // The period before February is the whole of January. Counting back 28 days would give 04/01
    // to 31/01.
    EXPECT_TRUE(page.contains(QStringLiteral("Comparado com: 01/01/2026 a 31/01/2026"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Valor Anterior")));
    // January's 2 at 30 make 60,00 against nothing in February, and (0 - 60) / 60 is the -100,0%
    // checked next.
    EXPECT_TRUE(page.contains(QStringLiteral("60,00")));
    EXPECT_TRUE(page.contains(QStringLiteral("-100,0%")));
}

TEST_F(BatchMode, OtherFailuresExitWithOne)
{
    struct Case
    {
        QStringList filters;
        QString mentions;
    };
    // Each message must name the company, the option, the accepted words or the path at fault, so
    // that a scheduled run can be corrected from its error output alone.
    const Case cases[] = {
        {January + QStringList{"--empresa", "2"}, "empresa 2"},
        {January + QStringList{"--familia", "abc"}, "familia"},
        {January + QStringList{"--detalhes", "talvez"}, "detalhes"},
        {January + QStringList{"--comparar", "mes"}, "nenhum, anterior ou ano-anterior"},
        {{"--relatorio-csv", "/nao/existe/rel.csv"}, "/nao/existe/rel.csv"},
    };
    for (const Case &c : cases) {
        // The helper's own CSV is left out, because the last case passes a path of its own in a
        // folder that does not exist.
        const HostRun run = demoHost(c.filters, false);
        EXPECT_EQ(run.status, 1) << c.filters.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.mentions)) << run.err.toStdString();
    }
}

} // namespace
