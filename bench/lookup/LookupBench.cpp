// Times the material lookup (TF_PesquisaGlobal5) over a stand-in database with 100,000 materials:
// Open until the first rows are painted, a "Contendo" search and a title sort, each as database
// time (the dialog's last statement stepped to its end on the connection) and as the time from the
// call or click until the grid has painted the new rows (the rows read into the query's result
// included). Prints the median of several runs.
//
// Usage: talvo_lookup_bench [--materiais N] [--vezes N]

#include "dataaccess/Database.h"
#include "dataaccess/Query.h"
#include "dataaccess/SqlDialect.h"
#include "hostdb/HostDatabase.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/LookupGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include "../BenchUsage.h"

namespace {

const char *const kMaterialSql = "SELECT CODIGO_MATERIAL AS \"Código\", NOME AS \"Material\" FROM TALVO_MAT.MATERIAL "
                                 "WHERE CODIGO_MATERIAL > 0 ORDER BY NOME";

void fillMaterials(sqlite3 *db, int count)
{
    // Ten kinds of item, so a word of one kind matches a tenth of the rows.
    const QString sql = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO TALVO_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, TIPO_MATERIAL) "
        "SELECT i, (CASE i % 10 WHEN 0 THEN 'VÁLVULA ESFERA' WHEN 1 THEN 'PARAFUSO SEXTAVADO' WHEN 2 THEN 'ARRUELA LISA' "
        "WHEN 3 THEN 'CAÇAMBA METÁLICA' WHEN 4 THEN 'BUCHA NYLON' WHEN 5 THEN 'CABO FLEXÍVEL' WHEN 6 THEN 'LUVA PVC' "
        "WHEN 7 THEN 'CONEXÃO T' WHEN 8 THEN 'TINTA ACRÍLICA' ELSE 'DISJUNTOR BIPOLAR' END) || ' ' || (i * 7919 % 100000) "
        "|| ' MM', 'UN', 'M' FROM n").arg(count);
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        std::exit(1);
    }
}

// The statement as the dialog last ran it, stepped to the end on the connection: database time.
double databaseMs(db::Query *query, sqlite3 *db, db::Database &database)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray text = db::SqlDialect::toSqlite(query->sqlText(), database.routineNames()).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr);
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
        const QByteArray value = query->paramByName(QString::fromUtf8(sqlite3_bind_parameter_name(stmt, i) + 1))
                                     .value().toString().toUtf8();
        sqlite3_bind_text(stmt, i, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures
{
    std::vector<double> database, shown;
    int rows = 0;
    void print(const char *name) const
    {
        std::printf("%-34s %8d linhas   banco %7.1f ms   até a grade mostrar %7.1f ms\n", name, rows,
                    median(database), median(shown));
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (benchAnswersHelp(argc, argv,
                         "Uso: talvo_lookup_bench [--materiais N] [--vezes N]\n"
                         "  --materiais N materiais na tabela pesquisada (100000)\n"
                         "  --vezes N     quantas vezes cada pesquisa é medida (5)\n"))
        return 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int count = 100000;
    int times = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--materiais"))
            count = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--vezes"))
            times = std::max(1, args[i + 1].toInt());
    }

    QTemporaryDir dir;
    hostdb::createSchema(dir.path());
    sqlite3 *host = hostdb::openSession(dir.path(), QStringLiteral("ANA.SILVA"));
    fillMaterials(host, count);
    db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.adoptHandle(host);

    TF_PesquisaGlobal5 dialog;
    LookupGrid *grid = dialog.DBGrid1;
    const auto painted = [grid] { grid->viewport()->repaint(); };
    Figures openFigures, searchFigures, sortFigures;

    for (int run = 0; run < times; ++run) {
        dialog.Word_Search->setText(QStringLiteral("válvula"));
        QElapsedTimer timer;
        timer.start();
        QTimer::singleShot(0, &dialog, [&] {
            painted();
            openFigures.shown.push_back(timer.nsecsElapsed() / 1e6);
            openFigures.rows = grid->model()->rowCount();
            openFigures.database.push_back(databaseMs(dialog.Query, host, database));

            // "Contendo" on the material name, upper-cased on both sides.
            timer.restart();
            dialog.B_Localiza->click();
            painted();
            searchFigures.shown.push_back(timer.nsecsElapsed() / 1e6);
            searchFigures.rows = grid->model()->rowCount();
            searchFigures.database.push_back(databaseMs(dialog.Query, host, database));

            // Sort every row by the material's title: the empty word lists them all first.
            dialog.Word_Search->clear();
            dialog.Pesquisar1->trigger();
            timer.restart();
            emit grid->horizontalHeader()->sectionClicked(1);
            painted();
            sortFigures.shown.push_back(timer.nsecsElapsed() / 1e6);
            sortFigures.rows = grid->model()->rowCount();
            sortFigures.database.push_back(databaseMs(dialog.Query, host, database));
            dialog.reject();
        });
        dialog.Open(QString::fromUtf8(kMaterialSql), 1, 2, 3, pgWordSearch, QString());
    }

    std::printf("Pesquisa de materiais (TF_PesquisaGlobal5), %d materiais, mediana de %d execuções\n", count, times);
    openFigures.print("Open até as primeiras linhas");
    searchFigures.print("Pesquisa \"Contendo\" 'válvula'");
    sortFigures.print("Ordenação pelo título Material");
    database.close();
    hostdb::closeSession(host);
    return 0;
}
