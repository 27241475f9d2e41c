/*
 * Runs a report layout on a real SQLite query instead of rows built in memory. The fixture creates
 * a two-row table in a temporary database file, lends its handle to the data access layer and
 * prepares the query text without opening it. Each test attaches the query to the layout and
 * generates: one opens the query first and reads the printed texts, the other leaves it closed and
 * expects an empty page.
 */
#include "DisplayListQueries.h"

#include "dataaccess/Database.h"
#include "dataaccess/Query.h"
#include "report/layouts/ReportLayoutSet.h"
#include "support/TempDir.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace report;
using namespace displaylist;

namespace {

// A layout fed by an open query of the data access layer, as the report run feeds it.
class QueryRowSourceTest : public ::testing::Test
{
protected:
    QueryRowSourceTest()
    {
        sqlite3_open(dir.file("host.db").toUtf8().constData(), &handle);
        sqlite3_exec(handle,
                     "CREATE TABLE mov(desc_familia TEXT, desc_objeto_custo TEXT, codigo_material INTEGER,"
                     " desc_material TEXT, und_material TEXT, quantidade REAL, valor REAL,"
                     " valor_unitario_medio REAL, p_data_inicial TEXT, p_data_final TEXT);"
                     "INSERT INTO mov VALUES('FERRAGENS', 'OBRAS', 12, 'PREGO', 'KG', 2, 10.5, 5.25,"
                     " '2024-03-01 00:00:00', '2024-03-31 00:00:00');"
                     "INSERT INTO mov VALUES('FERRAGENS', 'OBRAS', 13, 'ARAME', 'KG', -1, -4, 4,"
                     " '2024-03-01 00:00:00', '2024-03-31 00:00:00');",
                     nullptr, nullptr, nullptr);
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(handle);
        // The shared name is the only thing here that ties the query to the database, so both must
        // be changed together.
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSqlText(QStringLiteral("select * from mov order by codigo_material"));
    }
    ~QueryRowSourceTest() override
    {
        // The order matters: sqlite3_close refuses with SQLITE_BUSY while a prepared statement is
        // still open, so the query goes first and the handle last.
        query.close();
        database.close();
        sqlite3_close(handle);
    }

    TempDir dir;
    sqlite3 *handle = nullptr;
    db::Database database;
    db::Query query;
    ReportLayoutSet layouts{LayoutServices{}};
};

TEST_F(QueryRowSourceTest, ReadsTheRowsOfTheOpenQueryByColumnNameInAnyCase)
{
    ReportLayout &layout = layouts.layout("ppReport_FOM");
    layout.setQuery(&query);
    query.open();
    ASSERT_TRUE(layout.report().generate());
    const DisplayPage page = layout.report().displayList().pages[0];
    // The table declares its columns in lower case, while the layout's sources are in upper case.
    EXPECT_EQ(sourceTexts(page, "DESC_MATERIAL"), (QStringList{"PREGO", "ARAME"}));
    EXPECT_EQ(sourceTexts(page, "CODIGO_MATERIAL"), (QStringList{"12", "13"}));
    EXPECT_EQ(sourceTexts(page, "P_DATA_INICIAL"), QStringList{"01/03/2024"});
    // The value total is the last text of the summary: 10.5 + (-4) = 6.5, printed with a decimal
    // comma and two places.
    EXPECT_EQ(textsOf(page, BandRef::Kind::Summary).last().text, "6,50");
}

TEST_F(QueryRowSourceTest, AClosedQueryGivesTheEmptyReport)
{
    ReportLayout &layout = layouts.layout("ppReport_FOM");
    layout.setQuery(&query);
    ASSERT_TRUE(layout.report().generate());
    EXPECT_EQ(layout.report().pageCount(), 1);
    EXPECT_TRUE(textsOf(layout.report().displayList().pages[0], BandRef::Kind::Detail).isEmpty());
}

} // namespace
