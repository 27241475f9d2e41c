/*
 * Checks that the demo data generator is repeatable, grows with its scale and produces the special
 * cases that the report has to handle. The first test fills two separate databases and compares
 * them by digest and by number of movements. The second runs a table of yes-or-no queries against
 * one generated database and then checks the logos and the valuations. Both rely on the fixture
 * for a database whose tables already exist.
 */
#include "HostDbFixture.h"

#include "hostdb/DemoData.h"

#include <QCryptographicHash>
#include <QImage>

namespace {

// A digest of every row of the tables that the generator fills.
QByteArray digest(sqlite3 *db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The tables are read in a fixed order into one hash, so a change in any of them changes the
    // digest.
    for (const char *table : {"TALVO_FIS.EMPRESA", "TALVO_GER.OBJETO_CUSTO", "TALVO_GER.OBJETO_CUSTO_FUNCIONARIO",
                              "TALVO_MAT.MATERIAL", "TALVO_MAT.NOTA_ENTRADA", "TALVO_MAT.ITEM_ENTRADA",
                              "TALVO_MAT.OBJETO_CUSTO_ITEM_ENTRADA", "TALVO_MAT.ITEM_REQUISICAO",
                              "TALVO_MAT.CONTA_CORRENTE_ESTOQUE", "TALVO_MAT.ITEM_DEVOLUCAO",
                              "TALVO_VEN.REQUISICAO_PRODUTO_ITEM"}) {
        sqlite3_stmt *stmt = nullptr;
        // Sorting by the first three columns keeps the digest from depending on the order in which
        // SQLite happens to return the rows.
        sqlite3_prepare_v2(db, QByteArray("SELECT * FROM ").append(table).append(" ORDER BY 1, 2, 3").constData(), -1, &stmt, nullptr);
        // Reading a column as a blob gives the text form of a number and the raw bytes of a text
        // or image, so one loop serves every column type.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                hash.addData(QByteArrayView(static_cast<const char *>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i)));
        sqlite3_finalize(stmt);
    }
    return hash.result();
}

qint64 movementRows(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    // Adds up the rows of four item tables, which stand for the data volume that is expected to
    // follow the scale.
    sqlite3_prepare_v2(db, "SELECT (SELECT count(*) FROM TALVO_MAT.ITEM_REQUISICAO) + (SELECT count(*) FROM TALVO_VEN.REQUISICAO_PRODUTO_ITEM)"
                           " + (SELECT count(*) FROM TALVO_MAT.ITEM_DEVOLUCAO) + (SELECT count(*) FROM TALVO_MAT.ITEM_ENTRADA)", -1, &stmt, nullptr);
    // A SELECT without a FROM clause gives exactly one row, so a single step is enough.
    sqlite3_step(stmt);
    const qint64 n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

} // namespace

using DemoDataTest = HostDbFixture;

TEST_F(DemoDataTest, SameScaleGivesTheSameRowsAndScaleMultipliesTheMovements)
{
    sqlite3 *db = open();
    hostdb::generateDemoData(db, 1);
    const QByteArray first = digest(db);
    const qint64 scale1 = movementRows(db);
    // A floor on the row count keeps the comparisons below from passing on an empty or tiny data
    // set.
    EXPECT_GT(scale1, 8000);

    // The second database lies in a folder of its own, so equal digests mean that the generator
    // gives the same rows again, not that the same file was read twice.
    TempDir otherFolder;
    hostdb::createSchema(otherFolder.path());
    // This session is opened outside the fixture, so the test closes it itself once the last count
    // has been taken.
    sqlite3 *other = hostdb::openSession(otherFolder.path(), QStringLiteral("ANA.SILVA"));
    hostdb::generateDemoData(other, 1);
    EXPECT_EQ(digest(other), first);
    // Generating again over existing data replaces it.
    hostdb::generateDemoData(other, 2);
    const qint64 scale2 = movementRows(other);
    hostdb::closeSession(other);
    // Doubling the scale must multiply the rows by 1.8 to 2.2: 10000 rows at scale 1 allow between
    // 18000 and 22000. If the generator added to the existing rows instead of replacing them, the
    // count would come near three times the first and break the upper limit.
    EXPECT_GT(scale2, scale1 * 18 / 10);
    EXPECT_LT(scale2, scale1 * 22 / 10);
}

TEST_F(DemoDataTest, DemoHasTheCasesTheReportNeeds)
{
    sqlite3 *db = open();
    hostdb::generateDemoData(db, 1);
    struct Case { const char *what; const char *sql; };
    // Each query is a condition that SQLite returns as 1 or 0. The joins require complete chains:
    // the tree query finds a row only if a cost object has both a parent and a grandparent. Dates
    // are compared as text, which works because they are stored year first. The 2025 share is
    // tested in whole numbers: count * 10 > total * 4 means more than 40 percent, so 1000 items
    // need at least 401 from 2025.
    const Case mustExist[] = {
        {"ANA.SILVA sees the three companies", "SELECT count(*) = 3 FROM TALVO.USUARIO_EMPRESA WHERE USERNAME = 'ANA.SILVA'"},
        {"ANA.SILVA answers for many but not all cost objects",
         "SELECT count(*) > 20 AND count(*) < (SELECT count(*) FROM TALVO_GER.OBJETO_CUSTO) FROM TALVO_GER.OBJETO_CUSTO_FUNCIONARIO X"
         " JOIN TALVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = X.CODIGO_FUNCIONARIO WHERE F.USERNAME = 'ANA.SILVA'"},
        {"inactive warehouses", "SELECT count(*) > 0 FROM TALVO_MAT.ALMOXARIFADO WHERE ATIVO = 0"},
        {"cost-object tree three levels deep",
         "SELECT count(*) > 0 FROM TALVO_GER.OBJETO_CUSTO C JOIN TALVO_GER.OBJETO_CUSTO P ON P.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO_PAI"
         " JOIN TALVO_GER.OBJETO_CUSTO G ON G.CODIGO_OBJETO_CUSTO = P.CODIGO_OBJETO_CUSTO_PAI"},
        {"services and materials", "SELECT count(DISTINCT TIPO_MATERIAL) = 2 FROM TALVO_MAT.MATERIAL"},
        {"units", "SELECT count(DISTINCT CODIGO_UNIDADE_MEDIDA) >= 5 FROM TALVO_MAT.MATERIAL"},
        {"product items keyed in KG", "SELECT count(*) > 0 FROM TALVO_VEN.REQUISICAO_PRODUTO_ITEM WHERE upper(CODIGO_UNIDADE_DIGITADA) = 'KG' AND PESO > 0"},
        {"transfers", "SELECT count(*) > 0 FROM TALVO_MAT.REQUISICAO R JOIN TALVO_MAT.TIPO_MOVIMENTACAO T USING (CODIGO_TIPO_MOVIMENTACAO) WHERE T.CLASSIFICACAO = 'T'"},
        {"returns with ledger", "SELECT count(*) > 0 FROM TALVO_MAT.ITEM_DEVOLUCAO I JOIN TALVO_MAT.V_CONTA_CORRENTE_ESTOQUE C USING (SEQUENCIAL_MATERIAL) WHERE C.USUARIO_DEVOLUCAO IS NOT NULL"},
        {"direct applications allocated", "SELECT count(*) > 0 FROM TALVO_MAT.ITEM_ENTRADA I JOIN TALVO_MAT.OBJETO_CUSTO_ITEM_ENTRADA O USING (SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO) WHERE I.APLICACAO_DIRETA = 1"},
        {"commitments", "SELECT count(*) > 0 FROM TALVO_MAT.ITEM_REQUISICAO I JOIN TALVO_GER.EMPENHO E USING (CODIGO_EMPENHO)"},
        {"notes with a total", "SELECT count(*) = 0 FROM TALVO_MAT.NOTA_ENTRADA WHERE NOT VALOR_TOTAL > 0"},
        {"movements in 2025 and 2026", "SELECT min(DATA_ATENDIMENTO) >= '2025-01-01' AND min(DATA_ATENDIMENTO) < '2025-01-10'"
                                       " AND max(DATA_ATENDIMENTO) < '2027-01-01' FROM TALVO_MAT.ITEM_REQUISICAO"},
        {"2025 consumes as much as 2026", "SELECT count(*) * 10 > (SELECT count(*) FROM TALVO_MAT.ITEM_REQUISICAO) * 4"
                                          " FROM TALVO_MAT.ITEM_REQUISICAO WHERE ANO_REQUISICAO = 2025"},
        {"no receipt in 2025: the stock starts on 31/12/2025",
         "SELECT count(*) = 0 FROM TALVO_MAT.NOTA_ENTRADA WHERE DATA_ENTRADA < '2025-12-31'"},
        {"configuration row", "SELECT count(*) = 1 FROM TALVO.CONFIG_TALVO WHERE Plano_contas_unificado IS NOT NULL"},
    };
    // Expecting exactly 1 also catches a query that gives no usable value, and the text printed on
    // failure names the missing case.
    for (const Case &c : mustExist)
        EXPECT_EQ(scalar(db, c.sql).toInt(), 1) << c.what;

    // The companies are expected to have the codes 1 to 3, and each needs a logo of its own.
    for (int empresa = 1; empresa <= 3; ++empresa) {
        const QByteArray logo = scalar(db, QStringLiteral("SELECT LOGOTIPO FROM TALVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = %1").arg(empresa)).toByteArray();
        // A BMP file starts with the letters BM, but that alone does not make it an image, so Qt
        // also has to decode it.
        EXPECT_TRUE(logo.startsWith("BM"));
        EXPECT_FALSE(QImage::fromData(logo, "BMP").isNull());
    }
    // Every requisition of 2026 can be valued at its last entry (2025 has none before it).
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM TALVO_MAT.ITEM_REQUISICAO WHERE ANO_REQUISICAO = 2026 AND \"TALVO_MAT.F_VALOR_ULTIMA_ENTRADA\"(CODIGO_MATERIAL, DATA_ATENDIMENTO) IS NULL").toInt(), 0);
}
