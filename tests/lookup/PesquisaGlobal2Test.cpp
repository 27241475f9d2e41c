#include "LookupFixture.h"

#include "lookup/C_PesquisaGlobal2.h"

#include "dataaccess/Query.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
struct PesquisaGlobal2 : LookupFixture
{
    TF_PesquisaGlobal2 dialog;
    db::Variant open(const std::function<void()> &steps, pgStyle style = pgWordSearch)
    {
        WhenShown shown(&dialog, steps);
        const db::Variant result = dialog.Open(materials(), 1, 2, 1, style);
        EXPECT_TRUE(shown.ran);
        return result;
    }
};
} // namespace

TEST_F(PesquisaGlobal2, KeysSearchInThePanelAndAcceptInTheGrid)
{
    struct Case { const char *target; int key; int rowsAfter; bool open; const char *focus; };
    // "Contendo" first here, so operator 1 is "Contendo"; "SEXTAV" matches one row and never accepts.
    const Case cases[] = {
        {"Word_Search", Qt::Key_Return, 1, true, "DBGrid1"},
        {"ComboBox1", Qt::Key_Return, 1, true, "DBGrid1"},
        {"RadioMinuscula", Qt::Key_Enter, 1, true, "DBGrid1"},
        {"Word_Search", Qt::Key_F3, 1, true, "Word_Search"},
        {"DBGrid1", Qt::Key_Return, 7, false, ""},
        {"Word_Search", Qt::Key_Escape, 7, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        dialog.Word_Search->setText(QStringLiteral("PARAFUSO")); // left from the last search
        bool open = false;
        int rows = -1;
        QString focus;
        this->open([&] {
            EXPECT_EQ(dialog.Word_Search->text(), QString()) << "an unfiltered list under an empty box";
            dialog.Word_Search->setText(QStringLiteral("SEXTAV"));
            EXPECT_EQ(dialog.ComboBox2->itemText(0), "Contendo");
            EXPECT_EQ(dialog.ComboBox2->currentText(), "Contendo");
            EXPECT_EQ(dialog.focusWidget(), dialog.Word_Search);
            QWidget *w = QByteArray(c.target) == "DBGrid1" ? dialog.DBGrid1 : dialog.findChild<QWidget *>(c.target);
            w->setFocus();
            QTest::keyClick(w, Qt::Key(c.key));
            open = dialog.isVisible();
            rows = dialog.DBGrid1->model()->rowCount();
            focus = dialog.focusWidget()->objectName();
            if (open)
                dialog.reject();
        });
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(rows, c.rowsAfter);
        if (c.open) {
            EXPECT_EQ(focus, QString::fromLatin1(c.focus));
        }
    }
}

TEST_F(PesquisaGlobal2, NoInitialOrderAndTheSearchButton)
{
    const db::Variant result = open([&] {
        dialog.Word_Search->setText(QStringLiteral("válvula"));
        EXPECT_EQ(dialog.Query->sql().size(), 5);
        EXPECT_TRUE(dialog.B_Pesquisa->isEnabled());
        EXPECT_EQ(dialog.size(), QSize(705, 440));
        EXPECT_TRUE(dialog.ComboBox2->font().bold());
        dialog.B_Pesquisa->click();
        EXPECT_EQ(gridRows(dialog.DBGrid1), (QStringList{"1|VÁLVULA ESFERA 1/2", "2|VÁLVULA GAVETA 1", "7|válvula de pé"}));
        emit dialog.DBGrid1->horizontalHeader()->sectionClicked(0);
        emit dialog.DBGrid1->horizontalHeader()->sectionClicked(0);
        EXPECT_EQ(dialog.Query->sql().last(), "ORDER BY \"Código\"") << "always ascending";
        dialog.DBGrid1->setCurrentRow(2);
        dialog.B_OK->click();
    });
    EXPECT_EQ(result.toInt64(), 7);
}

TEST_F(PesquisaGlobal2, RightButtonMenus)
{
    // The dialog and the grid share one menu; the whole search panel has the other, which searches
    // and then moves to the grid. A search never accepts here.
    struct Case { const char *target; pgStyle style; const char *menu; QString item; bool enabled;
                  bool open; int result; int rows; const char *focus; };
    const Case cases[] = {
        {"F_PesquisaGlobal2", pgWordSearch, "PopupMenu1", "&Pesquisar", true, true, 0, 1, "Word_Search"},
        {"DBGrid1", pgWordSearch, "PopupMenu1", "OK", true, false, 4, 0, ""},
        {"DBGrid1", pgWordSearch, "PopupMenu1", "Cancela", true, false, 0, 0, ""},
        {"DBGrid1", pgSingle, "PopupMenu1", "&Pesquisar", false, true, 0, 7, "DBGrid1"},
        {"Word_Search", pgWordSearch, "PopupMenu2", "&Localizar", true, true, 0, 1, "DBGrid1"},
        {"ComboBox2", pgWordSearch, "PopupMenu2", "&Localizar", true, true, 0, 1, "DBGrid1"},
        {"RadioIdentico", pgWordSearch, "PopupMenu2", "&Localizar", true, true, 0, 1, "DBGrid1"},
        {"Panel1", pgWordSearch, "PopupMenu2", "&Localizar", true, true, 0, 1, "DBGrid1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.item.toStdString());
        MenuChoice choice;
        const db::Variant result = open(
            [&] {
                dialog.Word_Search->setText(QStringLiteral("SEXTAV"));
                choice = chooseFromMenu(&dialog, dialog.DBGrid1, c.target, c.item);
            },
            c.style);
        EXPECT_EQ(choice.menu, c.menu);
        EXPECT_EQ(choice.enabled, c.enabled);
        EXPECT_EQ(choice.open, c.open);
        if (c.open) {
            EXPECT_EQ(choice.rows, c.rows);
            EXPECT_EQ(choice.focus, c.focus);
        } else {
            EXPECT_EQ(result.isNull() ? 0 : result.toInt64(), c.result);
        }
    }
}
