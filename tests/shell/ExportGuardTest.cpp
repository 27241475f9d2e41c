/*
 * Checks how exceptions become status codes and texts that a host can read. runStep and runExport
 * catch what is thrown, return plugin::Failed and leave the text in lastError. keepAsLoadFailure
 * makes that failure the answer to later exports until forgetLoadFailure, which both tests call
 * because the state outlives them.
 */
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
    // Two calls, because reporting the load failure must not use it up.
    for (int call = 0; call < 2; ++call) {
        bool ran = false;
        EXPECT_EQ(ExportGuard::runExport([&] { ran = true; }), plugin::Failed);
        EXPECT_FALSE(ran);
        EXPECT_EQ(ExportGuard::lastError(), expected) << "call " << call;
    }
    ExportGuard::forgetLoadFailure();
    EXPECT_EQ(ExportGuard::runExport([] {}), plugin::Ok);
    // A successful export also clears the text left by an earlier failure.
    EXPECT_STREQ(ExportGuard::lastError(), "");
    EXPECT_EQ(ExportGuard::runExport([] { throw std::runtime_error("sem conexão"); }), plugin::Failed);
    EXPECT_STREQ(ExportGuard::lastError(), "sem conexão");
    EXPECT_EQ(ExportGuard::runExport([] { throw 42; }), plugin::Failed);
    EXPECT_STREQ(ExportGuard::lastError(), "Erro desconhecido.");
}

// The host reads the message as UTF-8: a text longer than the buffer loses whole characters only.
TEST(ExportGuard, ALongMessageIsCutBetweenCharacters)
{
    // Each ã takes two bytes in UTF-8, so this makes 6000 bytes, and an odd length after the cut
    // would mean a split character.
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
    // Decoding replaces a broken sequence with another character, so the round trip returns the
    // same bytes only if the cut, now shifted by the prefix, split nothing.
    EXPECT_EQ(QString::fromUtf8(failure.c_str()).toUtf8().toStdString(), failure);
    ExportGuard::forgetLoadFailure();
}
