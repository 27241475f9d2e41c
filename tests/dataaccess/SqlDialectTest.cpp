#include "dataaccess/SqlDialect.h"

#include <gtest/gtest.h>

using db::SqlDialect;

namespace {
const QSet<QString> kRoutines{QStringLiteral("TALVO.PKG_TALVO.GET_EMPRESA"), QStringLiteral("TALVO.PKG_TALVO.SET_EMPRESA"),
                              QStringLiteral("TALVO_MAT.CUSTO_MEDIO"), QStringLiteral("SYSDATE"), QStringLiteral("USER"),
                              QStringLiteral("TALVO.SET_NLS_PARAMETERS"), QStringLiteral("ABS"),
                              QStringLiteral("TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"),
                              QStringLiteral("TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA")};
}

TEST(SqlDialect, RewritesOracleFormsAndLeavesTheRest)
{
    struct Case { const char *oracle; const char *sqlite; };
    const Case cases[] = {
        {"select user \"USER\" from dual", "select \"USER\"() \"USER\" from dual"},
        {"SELECT SYSDATE \"Data\" FROM DUAL", "SELECT \"SYSDATE\"() \"Data\" FROM DUAL"},
        {"select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual", "select \"TALVO.PKG_TALVO.GET_EMPRESA\"() EMPRESA from dual"},
        {" WHERE CODIGO_EMPRESA = TALVO.PKG_TALVO.GET_EMPRESA", " WHERE CODIGO_EMPRESA = \"TALVO.PKG_TALVO.GET_EMPRESA\"()"},
        {"SELECT talvo_mat.custo_medio (m.x, :d, 0) FROM T m", "SELECT \"TALVO_MAT.CUSTO_MEDIO\" (m.x, :d, 0) FROM T m"},
        {"BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;", "SELECT \"TALVO.PKG_TALVO.SET_EMPRESA\"(:empresa)"},
        {"BEGIN TALVO.SET_NLS_PARAMETERS; END;", "SELECT \"TALVO.SET_NLS_PARAMETERS\"()"},
        // Blocks written on one line, as the error handler writes them; one that also changes data
        // runs its statements in order.
        {"BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;",
         "SELECT  \"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA\"()"},
        {"BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;",
         "  SELECT \"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA\"();  DELETE FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO"},
        {"BEGIN DELETE t WHERE a = :a; TALVO.SET_NLS_PARAMETERS; insert into u values (1); END;",
         " DELETE FROM t WHERE a = :a; SELECT \"TALVO.SET_NLS_PARAMETERS\"(); insert into u values (1)"},
        {"DELETE TALVO.CLAUSULA_IN WHERE CHAVE = :Chave", "DELETE FROM TALVO.CLAUSULA_IN WHERE CHAVE = :Chave"},
        {"delete from t where a = 1", "delete from t where a = 1"},
        {"SET ROLE TALVO_USER IDENTIFIED BY :senha", "SELECT \"TALVO.SET_ROLE\"('TALVO_USER',:senha)"},
        // Names inside quotes and comments, columns and other schemas' objects stay as they are.
        {"select 'user', \"SYSDATE\", t.user_name /* user */ -- sysdate\nfrom TALVO.PKG_TALVO_X t",
         "select 'user', \"SYSDATE\", t.user_name /* user */ -- sysdate\nfrom TALVO.PKG_TALVO_X t"},
        {"select a.USER from x a", "select a.USER from x a"},
        {"select abs(-1)", "select abs(-1)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SqlDialect::toSqlite(QString::fromUtf8(c.oracle), kRoutines).toStdString(), c.sqlite) << c.oracle;
}

TEST(SqlDialect, ParametersOutsideQuotesAndCommentsOnceEachWithoutRegardToCase)
{
    const QString sql = QStringLiteral(
        "select ':nao', \":nem\" from t /* :comentario */ -- :linha\n"
        "where a = :Empresa and b = :EMPRESA and c = :data_final and d = :1 and e::text = 'x' and f := 3");
    EXPECT_EQ(SqlDialect::parameterNames(sql), (QStringList{"Empresa", "data_final", "1"}));
}
