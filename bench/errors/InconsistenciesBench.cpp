// Records N inconsistencies in a session of a fresh stand-in database and prints how long the
// viewer takes to be built (query and labels), to lay out its printed list (word-wrapped
// descriptions) and to clear the session's rows, and how many pages the list has.
// Usage: talvo_errors_bench [count]

#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "dataaccess/Database.h"
#include "dataaccess/Query.h"
#include "hostdb/HostDatabase.h"
#include "reportengine/BandReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include "../BenchUsage.h"

// Fills the table with one generated INSERT, then times three consecutive stages with a single
// clock: building the viewer, generating its list and clearing the rows. The platform and locale
// are set before the application object and the viewer exist, and the database is closed before
// the session handle it adopted.
int main(int argc, char **argv)
{
    if (benchAnswersHelp(argc, argv,
                         "Uso: talvo_errors_bench [QUANTIDADE]\n"
                         "  QUANTIDADE inconsistências contábeis listadas pelo visualizador (20000)\n"))
        return 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;

    QTemporaryDir dir;
    hostdb::createSchema(dir.path());
    sqlite3 *host = hostdb::openSession(dir.path(), QStringLiteral("ANA.SILVA"));
    db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.adoptHandle(host);
    // The recursive query counts i from 1 to N, making one row each. Days cycle within 1 to 28,
    // valid in any month: i = 27 gives day 28 and i = 28 gives day 01. The single arg() replaces
    // only the lowest marker, %1, so %02d and %06d reach SQLite's printf intact.
    const QByteArray fill = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO SELECT 1, printf('2026-01-%02d 00:00:00', 1 + i % 28), "
        "i, 'Requisição', printf('%06d', i), 'Conta contábil de consumo não informada para a família do material "
        "requisitado; ajuste o cadastro e contabilize o documento ' || i || ' novamente.' FROM n")
                                .arg(count)
                                .toUtf8();
    sqlite3_exec(host, fill.constData(), nullptr, nullptr, nullptr);

    QElapsedTimer clock;
    clock.start();
    auto *viewer = new TF_ProcessarContabilizacaoInconsistencia;
    // restart() returns the elapsed milliseconds and begins the next stage at once, so no time
    // falls between stages.
    const qint64 buildMs = clock.restart();
    viewer->Relatorio().generate();
    const qint64 layoutMs = clock.restart();
    const int pages = viewer->Relatorio().pageCount();
    delete viewer;
    db::Query clear;
    clear.setSql({QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                                 "  DELETE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;")});
    clear.execSQL();
    // Counts everything since the layout ended, so destroying the viewer is included along with
    // the clearing block.
    const qint64 clearMs = clock.restart();

    std::printf("%d inconsistências: tela montada em %lld ms, relação de %d páginas em %lld ms, "
                "limpeza em %lld ms\n",
                count, buildMs, pages, layoutMs, clearMs);
    database.close();
    hostdb::closeSession(host);
    return 0;
}
