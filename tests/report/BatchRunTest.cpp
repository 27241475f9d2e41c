#include "reportqueries/ReportFixture.h"

#include "report/screen/ReportBatch.h"
#include "report/screen/ReportBatchFilters.h"

#include "hostdb/HostDatabase.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <gtest/gtest.h>

TEST(BatchRun, ADatabaseLockedByAnotherUserIsSaidInPortuguese)
{
    ReportFixture data;
    data.exec(QStringLiteral("INSERT INTO TALVO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('ANA.SILVA', 1)"));
    data.add(ReportFixture::Requisicao{});
    sqlite3 *handle = db::Database::byAlias(QStringLiteral("Data_Base"))->handle();
    sqlite3_busy_timeout(handle, 50); // the host's wait, short for the test
    const QString folder = QFileInfo(QString::fromUtf8(sqlite3_db_filename(handle, "TALVO"))).absolutePath();

    // Another user's session in the middle of writing the staging schema.
    sqlite3 *other = hostdb::openSession(folder, QStringLiteral("BRUNO.COSTA"));
    ASSERT_EQ(sqlite3_exec(other, "BEGIN; DELETE FROM TALVO.CLAUSULA_IN_SESSAO WHERE 0;"
                                  "INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (9, 9)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    TempDir out;
    const report::ReportRunResult result = report::ReportBatch::run(
        report::ReportBatchFilters::parse("data-inicial=01/01/2026\ndata-final=31/01/2026\nobjeto-custo=1"),
        out.file(QStringLiteral("rel.pdf")), {});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    hostdb::closeSession(other);

    EXPECT_EQ(result.status, report::ReportRunResult::Status::Failed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("ocupado"))) << result.message.toStdString();
    EXPECT_FALSE(result.message.contains(QStringLiteral("locked"))) << result.message.toStdString();
}
