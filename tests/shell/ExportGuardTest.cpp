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
