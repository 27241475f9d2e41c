/*
 * Checks how SQL written in Oracle's style is turned into text for SQLite and for PostgreSQL, how
 * parameter names are found in it, and how a text is split into numbered statements for
 * PostgreSQL. A set of known routine names, passed in by the caller, tells the rewriting which
 * dotted names are calls and which are columns or tables. Everything here is text in and text out,
 * with no connection. Results are compared character by character, so even spaces left over from a
 * removed word are part of what is expected.
 */
#include "dataaccess/PgDriver.h"
#include "dataaccess/SqlDialect.h"

#include <gtest/gtest.h>

using db::SqlDialect;

namespace {
// The keys are in upper case, while the sources below spell the names in any case. ABS is listed
// too, although a plain abs(-1) must come out untouched.
const QSet<QString> kRoutines{QStringLiteral("TALVO.PKG_TALVO.GET_EMPRESA"), QStringLiteral("TALVO.PKG_TALVO.SET_EMPRESA"),
                              QStringLiteral("TALVO_MAT.CUSTO_MEDIO"), QStringLiteral("SYSDATE"), QStringLiteral("USER"),
                              QStringLiteral("TALVO.SET_NLS_PARAMETERS"), QStringLiteral("ABS"),
                              QStringLiteral("TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"),
                              QStringLiteral("TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA")};
}

TEST(SqlDialect, RewritesOracleFormsAndLeavesTheRest)
{
    struct Case { const char *oracle; const char *sqlite; };
    // A routine without parentheses gains an empty pair, and one that has arguments keeps them.
    // The name is quoted as a whole because SQLite would otherwise read the dots as separators. A
    // block holding a single call becomes one SELECT; a block that also changes data becomes
    // separate statements in their original order, with BEGIN and END gone. A name after an alias,
    // as in a.USER, is a column and no call.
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
    // Compared as UTF-8 strings, with the source text printed on a failure to show which case
    // broke.
    for (const Case &c : cases)
        EXPECT_EQ(SqlDialect::toSqlite(QString::fromUtf8(c.oracle), kRoutines).toStdString(), c.sqlite) << c.oracle;
}

TEST(SqlDialect, ParametersOutsideQuotesAndCommentsOnceEachWithoutRegardToCase)
{
    // The four colons inside quotes and comments do not count, nor do the cast "::text" and the
    // assignment ":=". Empresa and EMPRESA are one parameter.
    const QString sql = QStringLiteral(
        "select ':nao', \":nem\" from t /* :comentario */ -- :linha\n"
        "where a = :Empresa and b = :EMPRESA and c = :data_final and d = :1 and e::text = 'x' and f := 3");
    // Names come in order of first appearance and in their first spelling; a bare number such as
    // :1 is a name as well.
    EXPECT_EQ(SqlDialect::parameterNames(sql), (QStringList{"Empresa", "data_final", "1"}));
}

// One source text, both servers: the SQLite stand-in calls its registered functions by their
// Oracle names; PostgreSQL calls schema functions (a package's routine as package_routine) and
// needs its own forms of date arithmetic, DECODE, join hints and unnamed subqueries.
TEST(SqlDialect, OneSourceTextForBothServers)
{
    // PostgreSQL has no packages, so package and routine are joined by an underscore behind the
    // schema: PKG_TALVO.GET_EMPRESA is looked up as PKG_TALVO_GET_EMPRESA. SYSDATE and USER are
    // absent here, yet still get replacements of their own.
    const QSet<QString> pgRoutines{QStringLiteral("TALVO.PKG_TALVO_GET_EMPRESA"), QStringLiteral("TALVO.PKG_TALVO_SET_EMPRESA"),
                                   QStringLiteral("TALVO_MAT.CUSTO_MEDIO"), QStringLiteral("TALVO.SET_NLS_PARAMETERS"),
                                   QStringLiteral("TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL_ZERA_INCONSISTENCIA")};
    // Many sources equal their SQLite form: there the text already runs, and the rewriting must
    // leave it alone.
    struct Case { const char *source; const char *sqlite; const char *postgres; };
    // DECODE treats two NULLs as equal, which "=" does not, hence IS NOT DISTINCT FROM. After the
    // tested value, arguments pair up as match and result: 1 with 'um', NULL with 'nulo', and the
    // odd one left over, 'outro', becomes ELSE; with no leftover there is no ELSE. PostgreSQL
    // accepts no ON after CROSS JOIN, so the word CROSS goes only where a condition follows. REAL
    // becomes NUMERIC because its ROUND with a number of decimals takes just that type.
    const Case cases[] = {
        {"SELECT SYSDATE \"Data\" FROM DUAL", "SELECT \"SYSDATE\"() \"Data\" FROM DUAL", "SELECT LOCALTIMESTAMP(0) \"Data\" "},
        {"select trim(user) u, a.user from x a", "select trim(\"USER\"()) u, a.user from x a",
         "select trim(TALVO.USUARIO_SESSAO()) u, a.user from x a"},
        {" WHERE E = TALVO.PKG_TALVO.GET_EMPRESA", " WHERE E = \"TALVO.PKG_TALVO.GET_EMPRESA\"()",
         " WHERE E = TALVO.PKG_TALVO_GET_EMPRESA()"},
        {"SELECT talvo_mat.custo_medio (m.x, :d, 0) FROM T m", "SELECT \"TALVO_MAT.CUSTO_MEDIO\" (m.x, :d, 0) FROM T m",
         "SELECT TALVO_MAT.CUSTO_MEDIO (m.x, :d, 0) FROM T m"},
        {"BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:e); TALVO.SET_NLS_PARAMETERS; END;",
         "SELECT \"TALVO.PKG_TALVO.SET_EMPRESA\"(:e), \"TALVO.SET_NLS_PARAMETERS\"()",
         "SELECT TALVO.PKG_TALVO_SET_EMPRESA(:e), TALVO.SET_NLS_PARAMETERS()"},
        {"BEGIN TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; DELETE TALVO_FIS.I; END;",
         " SELECT \"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA\"(); DELETE FROM TALVO_FIS.I",
         " SELECT TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL_ZERA_INCONSISTENCIA(); DELETE FROM TALVO_FIS.I"},
        {"SET ROLE TALVO_USER IDENTIFIED BY :senha", "SELECT \"TALVO.SET_ROLE\"('TALVO_USER',:senha)",
         "SELECT TALVO.SET_ROLE('TALVO_USER',:senha)"},
        // Whole days of a period: the final day's last second is before the next day.
        {"D >= DATE(:INI) AND D < DATE(:FIM, '+1 day')", "D >= DATE(:INI) AND D < DATE(:FIM, '+1 day')",
         "D >= CAST(:INI AS DATE) AND D < (CAST(:FIM AS DATE) + 1)"},
        {"DECODE(a, 1, 'um', NULL, 'nulo', 'outro')", "DECODE(a, 1, 'um', NULL, 'nulo', 'outro')",
         "CASE WHEN (a) IS NOT DISTINCT FROM ( 1) THEN  'um' WHEN (a) IS NOT DISTINCT FROM ( NULL) THEN  'nulo' ELSE  'outro' END"},
        {"DECODE(b, DATE(x), 1)", "DECODE(b, DATE(x), 1)", "CASE WHEN (b) IS NOT DISTINCT FROM ( CAST(x AS DATE)) THEN  1 END"},
        // SQLite's join-order hint with a condition; a real cross join stays.
        {"FROM A X CROSS JOIN B Y ON Y.K = X.K CROSS JOIN D", "FROM A X CROSS JOIN B Y ON Y.K = X.K CROSS JOIN D",
         "FROM A X JOIN B Y ON Y.K = X.K CROSS JOIN D"},
        {"ROUND(CAST(V AS REAL) / Q, 3)", "ROUND(CAST(V AS REAL) / Q, 3)", "ROUND(CAST(V AS NUMERIC) / Q, 3)"},
        // The server's linguistic order: the stand-in's collation on SQLite, its TALVO schema's on PostgreSQL.
        {"ORDER BY \"Descrição\" COLLATE WEST_EUROPEAN", "ORDER BY \"Descrição\" COLLATE WEST_EUROPEAN",
         "ORDER BY \"Descrição\" COLLATE talvo.west_european"},
        {"SELECT * FROM (select 1 from t) WHERE x = 1", "SELECT * FROM (select 1 from t) WHERE x = 1",
         "SELECT * FROM (select 1 from t) SUBCONSULTA_1 WHERE x = 1"},
        {"SELECT T.* FROM (select 1) T", "SELECT T.* FROM (select 1) T", "SELECT T.* FROM (select 1) T"},
        // A number or a date read as text where Oracle converts it: case functions and LIKE.
        {"Upper(\"Código\") LIKE :V", "Upper(\"Código\") LIKE :V", "Upper(CAST(\"Código\" AS TEXT)) LIKE :V"},
        {"\"Código\" LIKE :V", "\"Código\" LIKE :V", "CAST(\"Código\" AS TEXT) LIKE :V"},
        {"Lower(M.DATA) = :V", "Lower(M.DATA) = :V", "Lower(CAST(M.DATA AS TEXT)) = :V"},
        {"M.\"Data\" NOT LIKE :V", "M.\"Data\" NOT LIKE :V", "CAST(M.\"Data\" AS TEXT) NOT LIKE :V"},
        {"upper(trim(x)) LIKE 'A%'", "upper(trim(x)) LIKE 'A%'", "upper(CAST(trim(x) AS TEXT)) LIKE 'A%'"},
        // Quotes and comments are never rewritten.
        {"select 'DATE(x)', \"SYSDATE\" /* from dual */", "select 'DATE(x)', \"SYSDATE\" /* from dual */",
         "select 'DATE(x)', \"SYSDATE\" /* from dual */"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SqlDialect::toSqlite(QString::fromUtf8(c.source), kRoutines).toStdString(), c.sqlite) << c.source;
        // Starts again from the source and not from the SQLite text, so neither rewriting depends
        // on the other.
        EXPECT_EQ(SqlDialect::toPostgres(QString::fromUtf8(c.source), pgRoutines).toStdString(), c.postgres) << c.source;
    }
}

TEST(SqlDialect, PostgresStatementsAreSplitAndNumberedEach)
{
    // Of the four semicolons, one is in quotes and one in a comment, so two really separate. They
    // enclose a blank piece, which is dropped, leaving two statements.
    const auto statements = db::pg::numberedStatements(
        QStringLiteral("select :a, :B, ':x;', :A from t; ; delete from u where x = :b /* ; */"));
    // Asserted, because indexing the list below would run past its end if a statement were
    // missing.
    ASSERT_EQ(statements.size(), 2);
    // :A is the same name as :a and so reuses $1, giving four placeholders but two numbers.
    EXPECT_EQ(statements[0].text, QStringLiteral("select $1, $2, ':x;', $1 from t"));
    // Position in this list gives the number: the first name is bound to $1, the second to $2.
    EXPECT_EQ(statements[0].parameterNames, (QStringList{"a", "B"}));
    // Numbering starts over in each statement, so b is $1 here although it was $2 before. The
    // blank after the separator and the trailing comment are kept.
    EXPECT_EQ(statements[1].text, QStringLiteral(" delete from u where x = $1 /* ; */"));
    EXPECT_EQ(statements[1].parameterNames, (QStringList{"b"}));
}
