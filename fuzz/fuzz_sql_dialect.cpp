// The rewriting of the server's dialect for the stand-in, with the routines the library calls.
#include "FuzzInput.h"

#include "dataaccess/SqlDialect.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QSet<QString> routines{
        QStringLiteral("TALVO.PKG_TALVO.SET_EMPRESA"), QStringLiteral("TALVO.SET_NLS_PARAMETERS"),
        QStringLiteral("TALVO.PKG_ERRO.MENSAGEM_ERRO"), QStringLiteral("TALVO.SET_ROLE"),
        QStringLiteral("TALVO_MAT.F_VALOR_ULTIMA_ENTRADA"), QStringLiteral("SYSDATE"), QStringLiteral("USER")};
    const QString sql = fuzzText(data, size);
    const QString rewritten = db::SqlDialect::toSqlite(sql, routines);
    db::SqlDialect::parameterNames(rewritten);
    return 0;
}
