/*
 * Takes the search dialog through full runs: the fixture sets a query with a :WordSearch
 * parameter, and open() shows the dialog, runs a series of key presses and checks while it is up,
 * then hands back what Open() returned. The checks read the bound parameter, the SQL text and the
 * grid's rows, so they follow a typed word to the filtered result. Within a test, the search mode,
 * the query and the last results carry over from one show to the next.
 */
#include "LookupFixture.h"

#include "lookup/C_PesquisaGlobal.h"

#include "dataaccess/Query.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {
struct PesquisaGlobal : LookupFixture
{
    TF_PesquisaGlobal dialog;
    PesquisaGlobal()
    {
        dialog.Query->setSqlText(QStringLiteral("SELECT CODIGO_MATERIAL AS \"Código\", NOME AS \"Material\"\n"
                                                "FROM TALVO_MAT.MATERIAL\n"
                                                "WHERE Upper(NOME) LIKE :WordSearch"));
        // Result columns count from 1: 2 makes Open() return the name, while GetResults(1) still
        // reaches the code.
        dialog.ResultField = 2;
        dialog.WordSearch = true;
    }
    // Open() returns after the dialog has closed, so whatever needs it visible has to go into
    // steps. Without the check on ran, a dialog that was not shown would pass, because the
    // expectations inside steps would be skipped.
    db::Variant open(const std::function<void()> &steps)
    {
        WhenShown shown(&dialog, steps);
        const db::Variant result = dialog.Open();
        EXPECT_TRUE(shown.ran);
        return result;
    }
    QString param() { return dialog.Query->paramByName("WordSearch").value().toString(); }
};
} // namespace

TEST_F(PesquisaGlobal, WordSearchParameterByMode)
{
    // At each show the parameter is filled from the emptied box with the mode the last use left.
    struct Case { QRadioButton *TF_PesquisaGlobal::*mode; const char *atShow; const char *pattern; int rows; };
    // atShow belongs to the mode left by the row before, pattern to the row's own. The third show
    // still has RadioIniciado from the second, so the empty word gives "%"; the first gives "%%"
    // because a new dialog starts in RadioConteudo. Three names start with the word and none ends
    // with it.
    const Case cases[] = {{&TF_PesquisaGlobal::RadioConteudo, "%%", "%VÁLVULA%", 3},
                          {&TF_PesquisaGlobal::RadioIniciado, "%%", "VÁLVULA%", 3},
                          {&TF_PesquisaGlobal::RadioFinalizado, "%", "%VÁLVULA", 0}};
    for (const Case &c : cases) {
        open([&] {
            EXPECT_EQ(dialog.Word_Search->text(), QString()) << "emptied at every show";
            EXPECT_EQ(param(), QString::fromUtf8(c.atShow));
            EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 7);
            (dialog.*c.mode)->setChecked(true);
            // Trimmed and upper-cased, the word becomes VÁLVULA before the mode adds its % signs;
            // the query compares Upper(NOME), so lower case would find nothing.
            dialog.Word_Search->setText(QStringLiteral(" válvula "));
            dialog.Word_Search->setFocus();
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
            EXPECT_EQ(param(), QString::fromUtf8(c.pattern));
            EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), c.rows);
            EXPECT_EQ(dialog.focusWidget(), dialog.DBGrid1);
            EXPECT_TRUE(dialog.isVisible()) << "no automatic acceptance";
            dialog.reject();
        });
    }
}

TEST_F(PesquisaGlobal, KeysOfThePanelAndTheGrid)
{
    // The row count tells whether a key ran the search: it stays 7 after F3 in the box and falls
    // to 1 after F3 in the grid. Esc in the grid then closes with a null result.
    const db::Variant none = open([&] {
        dialog.Word_Search->setText(QStringLiteral("PARAFUSO"));
        QTest::keyClick(dialog.Word_Search, Qt::Key_Escape);
        QTest::keyClick(dialog.Word_Search, Qt::Key_F3);
        EXPECT_TRUE(dialog.isVisible()) << "Esc does nothing in the search panel";
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 7) << "F3 does nothing in the search panel";
        dialog.DBGrid1->setFocus();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 1);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(none.isNull());

    QString row;
    const db::Variant chosen = open([&] {
        dialog.DBGrid1->setFocus();
        dialog.DBGrid1->setCurrentRow(0);
        row = gridRows(dialog.DBGrid1).first();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.GetResults(1).toString() + "|" + chosen.toString(), row);
    EXPECT_EQ(dialog.GetResults(2).toString(), chosen.toString());

    // Without WordSearch the panel is hidden and F3 does nothing; a cancel keeps the last results.
    dialog.WordSearch = false;
    dialog.Query->setSqlText(QStringLiteral("SELECT CODIGO_MATERIAL AS \"Código\" FROM TALVO_MAT.MATERIAL"));
    dialog.ResultField = 1;
    open([&] {
        EXPECT_FALSE(dialog.Panel1->isVisible());
        EXPECT_FALSE(dialog.Pesquisar1->isEnabled());
        dialog.reject();
    });
    // The last query had no second column, so the name found here can come from the accepted run
    // alone.
    EXPECT_EQ(dialog.GetResults(1).toString() + "|" + dialog.GetResults(2).toString(), row);
}

TEST_F(PesquisaGlobal, TitleSortAlternatesAndRecoversFromAFailure)
{
    open([&] {
        QHeaderView *titles = dialog.DBGrid1->horizontalHeader();
        emit titles->sectionClicked(0);
        // The SQL text itself carries the current direction: the second click finds ASC in it and
        // turns to DESC.
        EXPECT_EQ(dialog.Query->sqlText(), "SELECT CODIGO_MATERIAL AS \"Código\", NOME AS \"Material\"\n"
                                           "FROM TALVO_MAT.MATERIAL\n"
                                           " where Upper(NOME) LIKE :WordSearch order by \"Código\" ASC /* ORDER ASC */");
        EXPECT_EQ(gridRows(dialog.DBGrid1).first(), "1|VÁLVULA ESFERA 1/2");
        emit titles->sectionClicked(0);
        EXPECT_TRUE(dialog.Query->sqlText().endsWith("order by \"Código\" DESC /* ORDER DESC */"));
        EXPECT_EQ(gridRows(dialog.DBGrid1).first(), "7|válvula de pé");
        EXPECT_EQ(param(), "%%") << "the parameter keeps its value";
        dialog.reject();
    });

    // A text the split breaks: the message, the old text back and rerun.
    dialog.Query->setSqlText(QStringLiteral("SELECT NOME AS \"Material\" FROM TALVO_MAT.MATERIAL m\n"
                                            "WHERE Upper(m.NOME) LIKE :WordSearch AND m.CODIGO_MATERIAL IN "
                                            "(SELECT CODIGO_MATERIAL FROM TALVO_MAT.MATERIAL ORDER BY 1 LIMIT 3)"));
    // The split takes the inner ORDER BY for the query's own, so the rebuilt text loses the
    // closing parenthesis and cannot run. WhenShown is used directly because its messages are read
    // after the dialog closes.
    WhenShown shown(&dialog, [&] {
        const QString before = dialog.Query->sqlText();
        emit dialog.DBGrid1->horizontalHeader()->sectionClicked(0);
        EXPECT_EQ(dialog.Query->sqlText(), before);
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 3);
        dialog.reject();
    });
    dialog.Open();
    EXPECT_EQ(shown.messages, QStringList{"Erro no filtro!"});
}

TEST_F(PesquisaGlobal, RightButtonMenus)
{
    // The grid alone has the first menu; the whole search panel has the second, which searches and
    // then moves to the grid. The last case runs without the search.
    struct Case { const char *target; bool wordSearch; const char *menu; QString item; bool enabled;
                  bool open; const char *result; int rows; const char *focus; };
    const Case cases[] = {
        {"DBGrid1", true, "PopupMenu1", "&Pesquisar", true, true, "", 1, "Word_Search"},
        {"DBGrid1", true, "PopupMenu1", "OK", true, false, "PARAFUSO SEXTAVADO", 0, ""},
        {"DBGrid1", true, "PopupMenu1", "Cancela", true, false, "", 0, ""},
        {"F_PesquisaGlobal", true, "", "OK", false, true, "", 7, "Word_Search"},
        {"Word_Search", true, "PopupMenu2", "&Localizar", true, true, "", 1, "DBGrid1"},
        {"Label1", true, "PopupMenu2", "&Localizar", true, true, "", 1, "DBGrid1"},
        {"RadioFinalizado", true, "PopupMenu2", "&Localizar", true, true, "", 1, "DBGrid1"},
        {"DBGrid1", false, "PopupMenu1", "&Pesquisar", false, true, "", 7, "DBGrid1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.item.toStdString());
        // These changes are not undone, so a case without the search has to come after those with
        // it.
        if (!c.wordSearch) {
            dialog.WordSearch = false;
            dialog.Query->setSqlText(QStringLiteral("SELECT CODIGO_MATERIAL AS \"Código\", NOME AS \"Material\" "
                                                    "FROM TALVO_MAT.MATERIAL"));
        }
        MenuChoice choice;
        const db::Variant result = open([&] {
            // The mode outlives a show, so it is set again: SEXTAV lies inside the name and would
            // find nothing as an ending.
            dialog.RadioConteudo->setChecked(true);
            dialog.Word_Search->setText(QStringLiteral("SEXTAV"));
            dialog.DBGrid1->setCurrentRow(int(gridRows(dialog.DBGrid1).indexOf("3|PARAFUSO SEXTAVADO")));
            choice = chooseFromMenu(&dialog, dialog.DBGrid1, c.target, c.item);
        });
        EXPECT_EQ(choice.menu, c.menu);
        EXPECT_EQ(choice.enabled, c.enabled);
        EXPECT_EQ(choice.open, c.open);
        if (c.open) {
            EXPECT_EQ(choice.rows, c.rows);
            EXPECT_EQ(choice.focus, c.focus);
        } else {
            EXPECT_EQ(result.isNull() ? QString() : result.toString(), QString::fromUtf8(c.result));
        }
    }
}
