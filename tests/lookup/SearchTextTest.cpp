/*
 * Checks the lookup's text and grid rules as plain functions, with no dialog or database: what a
 * typed value becomes before it is bound, how a column is quoted, how a search or sort rewrites
 * SQL already built, and what row counts and column names decide. Expected strings are compared
 * exactly, blanks included. MarkedQueryText works on a list of entries with marker comments among
 * them, while ColumnSortText splits one plain text at its keywords.
 */
#include "lookup/AutoAcceptance.h"
#include "lookup/ColumnSortText.h"
#include "lookup/MarkedQueryText.h"
#include "lookup/ReportGridBinding.h"
#include "lookup/SearchCase.h"
#include "lookup/SearchPredicate.h"

#include <gtest/gtest.h>

using namespace lookup;

TEST(Predicado, BuildsTheComparisonAndTheValueToBind)
{
    struct Case { const char *op; QString typed; const char *comparison; QString value; };
    // Contendo, Iniciado and Finalizado become LIKE with % on both sides, after or before the
    // value; other text passes through as the operator. The value is trimmed but not escaped: a
    // typed % stays a wildcard, and a quote stays in the bound value, outside the SQL.
    const Case cases[] = {
        {"Contendo", " abc\t", "LIKE :VALOR_PESQUISA", "%abc%"},
        {"Iniciado", "abc", "LIKE :VALOR_PESQUISA", "abc%"},
        {"Finalizado", "abc", "LIKE :VALOR_PESQUISA", "%abc"},
        {"Contendo", "", "LIKE :VALOR_PESQUISA", "%%"},
        {"=", " 12 ", "= :VALOR_PESQUISA", "12"},
        {"<>", "x", "<> :VALOR_PESQUISA", "x"},
        {"contendo", "x", "contendo :VALOR_PESQUISA", "x"}, // the operator text is compared exactly
        {"Contendo", "50%_'; DROP", "LIKE :VALOR_PESQUISA", "%50%_'; DROP%"},
    };
    for (const Case &c : cases) {
        const SearchPredicate p = predicado(QString::fromUtf8(c.op), c.typed);
        EXPECT_EQ(p.comparison, QString::fromUtf8(c.comparison)) << c.op;
        EXPECT_EQ(p.value, c.value) << c.op;
    }
}

TEST(SearchCase, ChangesEveryLetterAndQuotesTheColumn)
{
    EXPECT_EQ(caseValue(QStringLiteral("válvula ção"), SearchCase::Maiusculas), QStringLiteral("VÁLVULA ÇÃO"));
    EXPECT_EQ(caseValue(QStringLiteral("VÁLVULA ÇÃO"), SearchCase::Minusculas), QStringLiteral("válvula ção"));
    EXPECT_EQ(caseValue(QStringLiteral("VáL"), SearchCase::Identico), QStringLiteral("VáL"));
    // The name is quoted before the function goes round it, so its accents and case are kept; a
    // quote inside the name is doubled, giving "a""b" for a"b.
    EXPECT_EQ(columnExpression(QStringLiteral("Descrição"), SearchCase::Maiusculas), QStringLiteral("Upper(\"Descrição\")"));
    EXPECT_EQ(columnExpression(QStringLiteral("Nome"), SearchCase::Minusculas), QStringLiteral("Lower(\"Nome\")"));
    EXPECT_EQ(columnExpression(QStringLiteral("a\"b"), SearchCase::Identico), QStringLiteral("\"a\"\"b\""));
}

TEST(MarkedQueryText, SearchAndSortRewriteTheirOwnParts)
{
    // The blanks round the order field are trimmed before quoting. The two markers are entries of
    // their own, so later calls can find the place for their clause.
    QStringList text = MarkedQueryText::wrapped(QStringLiteral("SELECT 1 AS \"A\"\nFROM T"), QStringLiteral("  Nome "));
    EXPECT_EQ(text, (QStringList{"SELECT * FROM (", "SELECT 1 AS \"A\"\nFROM T", ")", "/* Clausula WHERE */",
                                 "/* Clausula ORDER BY */", "ORDER BY \"Nome\""}));
    EXPECT_EQ(MarkedQueryText::wrapped(QStringLiteral("S")).size(), 5) << "no order entry without an order field";

    // The first call adds an entry after the WHERE marker, the second overwrites it; adding again
    // would leave two WHERE clauses.
    MarkedQueryText::replaceWhere(text, QStringLiteral("Upper(\"A\") LIKE :VALOR_PESQUISA"));
    MarkedQueryText::replaceWhere(text, QStringLiteral("\"A\" = :VALOR_PESQUISA"));
    EXPECT_EQ(text.mid(3), (QStringList{"/* Clausula WHERE */", "WHERE \"A\" = :VALOR_PESQUISA",
                                        "/* Clausula ORDER BY */", "ORDER BY \"Nome\""}))
        << "a second search replaces the first and keeps the order";

    MarkedQueryText::replaceOrderBy(text, QStringLiteral("Código \"x\""));
    MarkedQueryText::replaceOrderBy(text, QStringLiteral("Código \"x\""));
    EXPECT_EQ(text.mid(3), (QStringList{"/* Clausula WHERE */", "WHERE \"A\" = :VALOR_PESQUISA",
                                        "/* Clausula ORDER BY */", "ORDER BY \"Código \"\"x\"\"\""}))
        << "a sort keeps the search; the same title twice gives the same text";

    QStringList t = MarkedQueryText::wrappedAsT(QStringLiteral("S"));
    EXPECT_EQ(t, (QStringList{"SELECT T.*  FROM (", "S", ") T ", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
    // No match gives 0, not -1.
    EXPECT_EQ(MarkedQueryText::lastEntryContaining({"a", "b"}, QStringLiteral("zz")), 0);
}

TEST(ColumnSortText, AlternatesAndKeepsTheFilter)
{
    struct Case { const char *old; const char *field; const char *expected; };
    // The order part is cut off and built anew, with the direction taken from the old text: ASC on
    // the same column turns to DESC, while DESC, another column or an order without a direction
    // gives ASC. The word where and the one character after it become " where ", which is how
    // ANYWHERE_X turns into "ANY where X".
    const Case cases[] = {
        {"SELECT A FROM T\nWHERE Upper(A) LIKE :WordSearch\n", "A",
         "SELECT A FROM T\n where Upper(A) LIKE :WordSearch order by \"A\" ASC /* ORDER ASC */"},
        {"SELECT A FROM T\n where Upper(A) LIKE :WordSearch order by \"A\" ASC /* ORDER ASC */\n", "A",
         "SELECT A FROM T\n  where Upper(A) LIKE :WordSearch order by \"A\" DESC /* ORDER DESC */"},
        {"SELECT A FROM T\n where X order by \"A\" DESC /* ORDER DESC */\n", "A",
         "SELECT A FROM T\n  where X order by \"A\" ASC /* ORDER ASC */"},
        {"SELECT A FROM T\n where X order by \"A\" ASC /* ORDER ASC */\n", "B",
         "SELECT A FROM T\n  where X order by \"B\" ASC /* ORDER ASC */"},
        {"SELECT A FROM T\n", "A", "SELECT A FROM T\n order by \"A\" ASC /* ORDER ASC */"},
        {"SELECT A FROM T\nORDER BY A\n", "A\"q", "SELECT A FROM T\n order by \"A\"\"q\" ASC /* ORDER ASC */"},
        // An order part that is exactly the quoted column: the new text carries no ORDER BY.
        {"SELECT A FROM T order by \"A\"\n", "A", "SELECT A FROM T "},
        // "where" inside a longer word counts as well.
        {"SELECT ANYWHERE_X FROM T\n", "A", "SELECT ANY where X FROM T order by \"A\" ASC /* ORDER ASC */"},
    };
    // The text before "where" is kept as it was, blank included, so each click adds one blank there.
    for (const Case &c : cases)
        EXPECT_EQ(ColumnSortText::sorted(QString::fromUtf8(c.old), QString::fromUtf8(c.field)), QString::fromUtf8(c.expected))
            << c.old;
}

TEST(AutoAcceptance, OneRowAcceptsTwoStop)
{
    EXPECT_EQ(autoAcceptanceFor(0), AutoAcceptance::NoRow);
    EXPECT_EQ(autoAcceptanceFor(1), AutoAcceptance::Accept);
    EXPECT_EQ(autoAcceptanceFor(2), AutoAcceptance::StopOnFirstRow);
    EXPECT_EQ(autoAcceptanceFor(100000), AutoAcceptance::StopOnFirstRow);
}

TEST(ReportGridBinding, BindsTheElevenFixedColumns)
{
    // Single choice with the active flag last: data from column 1, the flag bound to 10 and hidden.
    ReportGridBinding single = ReportGridBinding::bind({"Código", "Descrição", "ATIVO"}, false, "ATIVO");
    // The index is the grid column, 0 to 10, and the value the result column it shows, -1 for
    // none. Without SEL, column 0 stays unbound and the data shifts by one: Código, result 0, goes
    // to grid column 1. ATIVO, result 2, is bound at both 3 and 10 and hidden in both.
    EXPECT_EQ(single.resultColumn, (QVector<int>{-1, 0, 1, 2, -1, -1, -1, -1, -1, -1, 2}));
    EXPECT_EQ(single.visible, (QVector<bool>{false, true, true, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(single.fieldList, (QStringList{"Código", "Descrição"}));
    EXPECT_EQ(single.activeResultColumn, 2);
    EXPECT_FALSE(single.fitToContents);

    // Multi choice: SEL in column 0 (shown), left out of the field list; four entries fit to content.
    ReportGridBinding multi = ReportGridBinding::bind({"SEL", "A", "B", "C"}, true, QString());
    // SEL takes grid column 0, so here grid and result indexes agree and A stays at 1.
    EXPECT_EQ(multi.resultColumn.mid(0, 5), (QVector<int>{0, 1, 2, 3, -1}));
    EXPECT_EQ(multi.visible.mid(0, 5), (QVector<bool>{true, true, true, true, false}));
    EXPECT_EQ(multi.fieldList, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(multi.selResultColumn, 0);
    EXPECT_TRUE(multi.fitToContents);
}
