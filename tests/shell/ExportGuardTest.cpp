#include "shell/ExportGuard.h"
#include "shell/PluginExports.h"

#include "dataaccess/DatabaseError.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ExportGuard, AFailedLoadIsReportedByEveryLaterExportInsteadOfRunningIt)
{
    EXPECT_EQ(ExportGuard::runStep([] { throw db::DatabaseError(QStringLiteral("falha ao criar as janelas")); }),
              plugin::Failed);
    ExportGuard::keepAsLoadFailure();
    const std::string expected = "A biblioteca não pôde ser carregada: falha ao criar as janelas";
    for (int call = 0; call < 2; ++call) {
        bool ran = false;
        EXPECT_EQ(ExportGuard::runExport([&] { ran = true; }), plugin::Failed);
        EXPECT_FALSE(ran);
        EXPECT_EQ(ExportGuard::lastError(), expected) << "call " << call;
    }
    ExportGuard::forgetLoadFailure();
    EXPECT_EQ(ExportGuard::runExport([] {}), plugin::Ok);
    EXPECT_STREQ(ExportGuard::lastError(), "");
    EXPECT_EQ(ExportGuard::runExport([] { throw std::runtime_error("sem conexão"); }), plugin::Failed);
    EXPECT_STREQ(ExportGuard::lastError(), "sem conexão");
    EXPECT_EQ(ExportGuard::runExport([] { throw 42; }), plugin::Failed);
    EXPECT_STREQ(ExportGuard::lastError(), "Erro desconhecido.");
}

// The host reads the message as UTF-8: a text longer than the buffer loses whole characters only.
TEST(ExportGuard, ALongMessageIsCutBetweenCharacters)
{
    std::string accented;
    for (int i = 0; i < 3000; ++i)
        accented += "ã";
    EXPECT_EQ(ExportGuard::runStep([&] { throw std::runtime_error(accented); }), plugin::Failed);
    const std::string kept = ExportGuard::lastError();
    EXPECT_GT(kept.size(), 4000u);
    EXPECT_EQ(kept.size() % 2, 0u);
    EXPECT_EQ(accented.compare(0, kept.size(), kept), 0);
    ExportGuard::keepAsLoadFailure();
    const std::string failure = ExportGuard::lastError();
    EXPECT_EQ(failure.rfind("A biblioteca não pôde ser carregada: ãã", 0), 0u);
    EXPECT_EQ(QString::fromUtf8(failure.c_str()).toUtf8().toStdString(), failure);
    ExportGuard::forgetLoadFailure();
}

// A failure of either server reaches the host in Portuguese, chosen by its SQLSTATE or SQLite's
// result code, with the server's original after it as the technical detail.
TEST(ExportGuard, DatabaseFailuresReachTheHostInPortugueseWithTheOriginalAsDetail)
{
    struct Case { db::DatabaseError failure; const char *sentence; };
    const Case cases[] = {
        {db::DatabaseError(QStringLiteral("relation \"talvo.talvo_session\" does not exist"), QStringLiteral("42P01")),
         "O banco de dados informado não contém as tabelas do sistema."},
        {db::DatabaseError::fromSqlite(QStringLiteral("no such table: talvo.talvo_session"), 1),
         "O banco de dados informado não contém as tabelas do sistema."},
        {db::DatabaseError::fromSqlite(QStringLiteral("bad parameter or other API misuse"), 21),
         "A conexão com o banco de dados informada não é válida ou já foi fechada."},
        {db::DatabaseError(QStringLiteral("current transaction is aborted, commands ignored until end of transaction "
                                          "block"),
                           QStringLiteral("25P02")),
         "a transação do sistema foi interrompida"},
        {db::DatabaseError::fromSqlite(QStringLiteral("no such function: TALVO_SESSAO_ID"), 1),
         "A conexão informada não foi preparada pelo servidor do sistema"},
        {db::DatabaseError(QStringLiteral("terminating connection due to administrator command"),
                           QStringLiteral("57P01")),
         "A conexão com o banco de dados foi interrompida."},
        {db::DatabaseError(QStringLiteral("server closed the connection unexpectedly")),
         "A conexão com o banco de dados foi interrompida."},
        {db::DatabaseError(QStringLiteral("column \"x\" does not exist"), QStringLiteral("42703")),
         "O comando enviado não é aceito por este banco de dados."},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ExportGuard::runStep([&] { throw c.failure; }), plugin::Failed);
        const QString kept = QString::fromUtf8(ExportGuard::lastError());
        EXPECT_TRUE(kept.contains(QString::fromUtf8(c.sentence))) << kept.toStdString();
        EXPECT_TRUE(kept.endsWith(QStringLiteral("(Detalhe técnico: %1)").arg(c.failure.message())))
            << kept.toStdString();
    }
}
