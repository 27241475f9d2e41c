/*
 * Checks the searches of a report screen at two levels: the SQL text built for each list, and what
 * happens when a search button is clicked in the running screen. The screen tests share a fixture
 * that owns two lookup dialogs and publishes them through global pointers, so they must be set
 * before a click and cleared before the dialogs go. A typical test arms a set of steps, clicks a
 * button, lets the steps inspect the rows and close the dialog, then reads the fields, labels and
 * focus left behind. The fixture's data can be altered within a test, and the failures it collects
 * are expected to stay empty except where a test breaks the tables on purpose.
 */
#include "ScreenFixture.h"

#include "lookup/LookupFixture.h"

#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "report/screen/SearchStatements.h"

#include <QSignalSpy>

#include <algorithm>

namespace {

namespace Sql = report::SearchStatements;

// The expected texts are compared whole, so a changed space, line break or alias fails here.
// Numbers are written into the statement as literals, which is why their formatting is checked
// too.
TEST(SearchStatements, NarrowByTheScreensNumbers)
{
    EXPECT_EQ(Sql::objetoCusto(),
              "SELECT /*PRG# 7823*/ t.codigo_objeto_custo AS \"Código\", t.descricao AS \"Descrição\"\n"
              "  FROM talvo_ger.objeto_custo t, talvo_ger.objeto_custo_funcionario x, talvo_rh.funcionario f\n"
              " WHERE x.codigo_objeto_custo = t.codigo_objeto_custo\n"
              "   AND f.codigo_funcionario = x.codigo_funcionario\n"
              "   AND f.username = TRIM(USER)");
    // Zero stands for "not narrowed": neither the family nor the group condition is written, and
    // the WHERE keeps its fixed first condition so that later ones can start with AND.
    EXPECT_EQ(Sql::material(0, 0), "SELECT /*PRG#7823*/ CODIGO_MATERIAL AS \"Código\", NOME AS \"Material\"\n"
                                   "  FROM TALVO_MAT.MATERIAL\n"
                                   " WHERE CODIGO_MATERIAL > 0\n"
                                   " ORDER BY NOME COLLATE WEST_EUROPEAN");
    // A value of seven digits matters because Qt's default text for a double keeps six significant
    // ones: 1234567 would become 1.23457e+06.
    EXPECT_EQ(Sql::material(1234567, 2), "SELECT /*PRG#7823*/ CODIGO_MATERIAL AS \"Código\", NOME AS \"Material\"\n"
                                         "  FROM TALVO_MAT.MATERIAL\n"
                                         " WHERE CODIGO_MATERIAL > 0\n"
                                         "   AND CODIGO_FAMILIA = 1234567\n"
                                         "   AND CODIGO_GRUPO = 2\n"
                                         " ORDER BY NOME COLLATE WEST_EUROPEAN")
        << "plain digits: no separators, no exponent";
    EXPECT_EQ(Sql::material(0, 3), "SELECT /*PRG#7823*/ CODIGO_MATERIAL AS \"Código\", NOME AS \"Material\"\n"
                                   "  FROM TALVO_MAT.MATERIAL\n"
                                   " WHERE CODIGO_MATERIAL > 0\n"
                                   "   AND CODIGO_GRUPO = 3\n"
                                   " ORDER BY NOME COLLATE WEST_EUROPEAN")
        << "the group narrows alone";
    // Company 0 drops the CODIGO_EMPRESA condition, but the permission condition stays whatever
    // the company is.
    EXPECT_EQ(Sql::almoxarifado(0), "SELECT CODIGO_ALMOXARIFADO AS \"Código\", NOME AS \"Descrição\", ATIVO\n"
                                    "  FROM TALVO_MAT.ALMOXARIFADO\n"
                                    " WHERE TALVO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1\n"
                                    " ORDER BY NOME COLLATE WEST_EUROPEAN");
    EXPECT_EQ(Sql::almoxarifado(12), "SELECT CODIGO_ALMOXARIFADO AS \"Código\", NOME AS \"Descrição\", ATIVO\n"
                                     "  FROM TALVO_MAT.ALMOXARIFADO\n"
                                     " WHERE TALVO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1\n"
                                     "   AND CODIGO_EMPRESA = 12\n"
                                     " ORDER BY NOME COLLATE WEST_EUROPEAN");
    // The sort by column 1 applies to the whole union, so the added row with code 0 comes ahead of
    // the families: 0, 10, 20.
    EXPECT_EQ(Sql::familia(), "SELECT codigo_familia AS \"Código\", nome AS \"Descrição\"\n"
                              "  FROM talvo_mat.familia\n"
                              "UNION ALL\n"
                              "SELECT 0 AS \"Código\", '<Todos>' AS \"Descrição\"\n"
                              "  FROM DUAL\n"
                              " ORDER BY 1");
    // Unlike the material statement, a zero family is kept in the condition here instead of
    // removing it.
    EXPECT_EQ(Sql::grupo(0), "SELECT codigo_grupo AS \"Código\", nome AS \"Descrição\"\n"
                             "  FROM talvo_mat.grupo\n"
                             " WHERE codigo_familia = 0\n"
                             "UNION ALL\n"
                             "SELECT 0 AS \"Código\", '<Todos>' AS \"Descrição\"\n"
                             "  FROM DUAL\n"
                             " ORDER BY 1")
        << "no family: only the <Todos> row can match";
    EXPECT_TRUE(Sql::grupo(10).contains(" WHERE codigo_familia = 10\n"));
    // Twenty thousand million is beyond a 32-bit int, whose largest value is 2147483647, so a
    // conversion through int would not give these digits.
    EXPECT_EQ(Sql::integer(20000000000.0), "20000000000");
}

// The screen with the two lookup dialogs it searches through, as the library creates them at load.
struct Searches : ScreenFixture
{
    // Both dialogs are members, so one instance of each lives for the whole test and is reused by
    // successive searches.
    TF_PesquisaGlobal5 pesquisa;
    TF_PesquisaGlobal5Report pesquisaReport;

    Searches()
    {
        // The globals only borrow the members' addresses; ownership stays with the fixture.
        F_PesquisaGlobal5 = &pesquisa;
        F_PesquisaGlobal5Report = &pesquisaReport;
        // An inactive warehouse, listed only when "Inativos" is ticked.
        data.exec(QStringLiteral("INSERT INTO TALVO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA, ATIVO)"
                                 " VALUES (3, 'Antigo', 1, 0)"));
    }
    // This body runs before the members are destroyed and before the base fixture's destructor, so
    // during the rest of the teardown the globals are null and don't point at destroyed dialogs.
    ~Searches() override
    {
        F_PesquisaGlobal5 = nullptr;
        F_PesquisaGlobal5Report = nullptr;
    }

    // Presses the search button and runs `steps` in the dialog it opens; the steps close it.
    void search(QToolButton *button, const std::function<void()> &steps)
    {
        // Must be armed before the click: the dialog opens and closes within click(), and `ran` is
        // read straight after it. Steps that leave the dialog open would keep click() from
        // returning.
        WhenShown shown(dialogOf(button), steps);
        button->click();
        EXPECT_TRUE(shown.ran) << button->objectName().toStdString() << ": no dialog";
    }
    QDialog *dialogOf(QToolButton *button)
    {
        // One button uses the report dialog; the other four share the plain one. The helpers below
        // make the same distinction and must change together with this one.
        if (button == screen->SpeedButton1)
            return &pesquisaReport;
        return &pesquisa;
    }
    LookupGrid *grid(QToolButton *button) const
    {
        return button == screen->SpeedButton1 ? pesquisaReport.DBGrid1 : pesquisa.DBGrid1;
    }
    // The caller's statement as the dialog runs it, wrapped between its own entries.
    QString statement(QToolButton *button) const
    {
        const QStringList entries = button == screen->SpeedButton1 ? pesquisaReport.Query->sql() : pesquisa.Query->sql();
        // value(1) gives an empty string when there are fewer than two entries, so a query not yet
        // set up shows as a failed comparison and not as an index out of range.
        return entries.value(1);
    }
    // Makes the row with this code current and accepts it.
    void choose(QToolButton *button, const QString &codigo)
    {
        LookupGrid *g = grid(button);
        const QStringList rows = gridRows(g);
        // Compares the whole text before the first '|', so "1" finds "1|Cabos" but not
        // "10|Elétricos". The position found is then used as the grid's row number, which relies
        // on gridRows listing the rows in grid order.
        const auto at = std::find_if(rows.begin(), rows.end(),
                                     [&](const QString &row) { return row.section(u'|', 0, 0) == codigo; });
        // A fatal assertion leaves this function only, not the calling test, and it needs the
        // function to return void.
        ASSERT_NE(at, rows.end()) << codigo.toStdString() << " not listed in " << rows.join(", ").toStdString();
        g->setCurrentRow(int(at - rows.begin()));
        if (button == screen->SpeedButton1)
            pesquisaReport.B_OK->click();
        else
            pesquisa.B_OK->click();
    }
    // Asks the screen's window for its own focus widget, which Qt remembers even while a dialog is
    // the active window. That lets the steps check the screen's focus from inside an open dialog;
    // QApplication::focusWidget() would name a widget of the dialog.
    QWidget *focused() const { return screen->focusWidget(); }

    // What a search may change, to tell that a cancel changed nothing.
    QStringList filters() const
    {
        TF_RConsumoObjetoCusto &s = *screen;
        // The two flags become "1" or "0", so the whole state compares as one list and a mismatch
        // prints readably.
        return {s.NumEdit1->text(), s.Label4->text(), s.NumEdit2->text(), s.Label6->text(), s.NumEdit3->text(),
                s.Label8->text(),   s.NumEdit4->text(), s.Label10->text(), s.Memo1->toPlainText(),
                QString::number(s.ckObjetosFilhos->isEnabled()), QString::number(s.Label11->isVisible())};
    }
};

TEST_F(Searches, FamilyListsTodosFirstAndChoosesIt)
{
    TF_RConsumoObjetoCusto &s = *screen;
    search(s.b_pesquisaFamilia, [&] {
        EXPECT_EQ(statement(s.b_pesquisaFamilia), Sql::familia());
        EXPECT_EQ(gridRows(pesquisa.DBGrid1), (QStringList{"0|<Todos>", "10|Elétricos", "20|Hidráulicos"}));
        EXPECT_TRUE(pesquisa.Panel1->isVisible());
        EXPECT_EQ(pesquisa.ComboBox1->currentText(), "Descrição");
        EXPECT_EQ(pesquisa.ComboBox2->currentText(), "Iniciado");
        choose(s.b_pesquisaFamilia, "20");
    });
    EXPECT_EQ(s.NumEdit3->Value(), 20);
    EXPECT_EQ(s.Label8->text(), "Hidráulicos");
    EXPECT_EQ(focused(), s.NumEdit3);

    search(s.b_pesquisaFamilia, [&] { choose(s.b_pesquisaFamilia, "0"); });
    EXPECT_EQ(s.NumEdit3->Value(), 0);
    EXPECT_EQ(s.Label8->text(), "<Todos>");
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(Searches, GroupListsTheGroupsOfTheFamilyField)
{
    TF_RConsumoObjetoCusto &s = *screen;
    // The family field is still empty, so the statement asks for family 0 and the added row is the
    // one left.
    search(s.b_pesquisaGrupo, [&] {
        EXPECT_EQ(gridRows(pesquisa.DBGrid1), QStringList{"0|<Todos>"}) << "no family";
        pesquisa.B_Cancela->click();
    });

    type(s.NumEdit3, "10");
    search(s.b_pesquisaGrupo, [&] {
        EXPECT_EQ(statement(s.b_pesquisaGrupo), Sql::grupo(10));
        EXPECT_EQ(gridRows(pesquisa.DBGrid1), (QStringList{"0|<Todos>", "1|Cabos", "3|Fios"}));
        EXPECT_EQ(pesquisa.ComboBox1->currentText(), "Descrição");
        EXPECT_EQ(pesquisa.ComboBox2->currentText(), "Iniciado");
        // Code 3 sits in the third row, index 2, so this also tells the code apart from the row
        // position.
        choose(s.b_pesquisaGrupo, "3");
    });
    EXPECT_EQ(s.NumEdit4->Value(), 3);
    EXPECT_EQ(s.Label10->text(), "Fios");
    EXPECT_EQ(focused(), s.NumEdit4);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(Searches, MaterialIsNarrowedByFamilyAndGroup)
{
    TF_RConsumoObjetoCusto &s = *screen;
    struct Case { QString familia, grupo; QStringList rows; };
    const Case cases[] = {
        {"", "", {"100|Cabo", "300|Instalação", "200|Tubo"}},
        {"20", "", {"200|Tubo"}},
        {"10", "1", {"100|Cabo", "300|Instalação"}},
        {"20", "1", {}}, // the group is not checked against the family
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.familia + "/" + c.grupo).toStdString());
        type(s.NumEdit3, c.familia);
        type(s.NumEdit4, c.grupo);
        search(s.b_pesquisaMaterial, [&] {
            EXPECT_EQ(statement(s.b_pesquisaMaterial), Sql::material(c.familia.toDouble(), c.grupo.toDouble()));
            EXPECT_EQ(gridRows(pesquisa.DBGrid1), c.rows);
            EXPECT_EQ(focused(), s.NumEdit1) << "the field takes the focus before the list opens";
            EXPECT_EQ(pesquisa.ComboBox1->currentText(), "Material");
            EXPECT_EQ(pesquisa.ComboBox2->currentText(), "Contendo");
            pesquisa.B_Cancela->click();
        });
    }

    // The last case left family 20 and group 1, which list nothing; family 10 without a group
    // brings material 300 back into the list.
    type(s.NumEdit3, "10");
    type(s.NumEdit4, "");
    search(s.b_pesquisaMaterial, [&] { choose(s.b_pesquisaMaterial, "300"); });
    EXPECT_EQ(s.NumEdit1->Value(), 300);
    EXPECT_EQ(s.Label4->text(), "Instalação");
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(Searches, MovingTheFocusFirstEndsTheFieldBeingTyped)
{
    // A family typed and not yet left: the material search leaves it (its exit step runs) and
    // lists that family's materials.
    TF_RConsumoObjetoCusto &s = *screen;
    // The keys go in without leaving the field, so its exit step is still pending.
    // QToolButton::click() doesn't move the focus by itself, so the name can appear only if the
    // search moves it.
    s.NumEdit3->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(s.NumEdit3, "20");
    search(s.b_pesquisaMaterial, [&] {
        EXPECT_EQ(s.Label8->text(), "Hidráulicos");
        EXPECT_EQ(gridRows(pesquisa.DBGrid1), QStringList{"200|Tubo"});
        pesquisa.B_Cancela->click();
    });
}

TEST_F(Searches, TheFocusMovedAfterAChoiceEndsTheFieldBeingTyped)
{
    // A material typed and not yet left when the family search opens: taking the focus to the
    // family afterwards leaves the material field, whose exit step shows its name.
    TF_RConsumoObjetoCusto &s = *screen;
    for (QToolButton *button : {s.b_pesquisaFamilia, s.b_pesquisaGrupo}) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Clears the code left by the previous pass, so that the second button doesn't start with
        // 100 already entered.
        type(s.NumEdit1, "");
        s.NumEdit1->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(s.NumEdit1, "100");
        // Code 0 is in both lists. It is also the sole row of the group list here, because the
        // first pass leaves the family at 0.
        search(button, [&] { choose(button, "0"); });
        EXPECT_EQ(focused(), button == s.b_pesquisaFamilia ? static_cast<QWidget *>(s.NumEdit3) : s.NumEdit4);
        EXPECT_EQ(s.Label4->text(), "Cabo");
    }
}

TEST_F(Searches, WarehouseListsTheSelectedCompanysActiveWarehouses)
{
    TF_RConsumoObjetoCusto &s = *screen;
    search(s.SpeedButton1, [&] {
        // The statement has no condition on ATIVO, yet warehouse 3 is absent from the rows until
        // the box is ticked: the dialog hides inactive rows itself, using the ATIVO column.
        EXPECT_EQ(statement(s.SpeedButton1), Sql::almoxarifado(0));
        EXPECT_EQ(gridRows(pesquisaReport.DBGrid1), (QStringList{"1|Central", "2|Filial"}));
        EXPECT_TRUE(pesquisaReport.pnlAtivo->isVisible()) << "ATIVO is the active flag";
        EXPECT_EQ(pesquisaReport.ComboBox1->currentText(), "Descrição");
        EXPECT_EQ(pesquisaReport.ComboBox2->currentText(), "Contendo");
        EXPECT_EQ(focused(), s.NumEdit2);
        pesquisaReport.chkInativos->click();
        // Rows are ordered by name, so Antigo comes first despite having the highest code.
        EXPECT_EQ(gridRows(pesquisaReport.DBGrid1), (QStringList{"3|Antigo", "1|Central", "2|Filial"}));
        choose(s.SpeedButton1, "3");
    });
    EXPECT_EQ(s.NumEdit2->Value(), 3);
    EXPECT_EQ(s.Label6->text(), "Antigo");

    ASSERT_TRUE(s.selecionaEmpresa(2));
    search(s.SpeedButton1, [&] {
        EXPECT_EQ(statement(s.SpeedButton1), Sql::almoxarifado(2));
        EXPECT_EQ(gridRows(pesquisaReport.DBGrid1), QStringList{"2|Filial"});
        choose(s.SpeedButton1, "2");
    });
    EXPECT_EQ(s.NumEdit2->Value(), 2);
    EXPECT_EQ(s.Label6->text(), "Filial");

    // Company 1 may no longer be seen: its warehouses leave the list.
    data.exec(QStringLiteral("DELETE FROM TALVO.USUARIO_EMPRESA WHERE CODIGO_EMPRESA = 1"));
    // Back to company 0, which adds no company condition; the missing warehouse 1 is then due to
    // the permission condition alone.
    ASSERT_TRUE(s.selecionaEmpresa(0));
    search(s.SpeedButton1, [&] {
        EXPECT_EQ(gridRows(pesquisaReport.DBGrid1), QStringList{"2|Filial"});
        pesquisaReport.B_Cancela->click();
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(Searches, CostObjectAppendsTheChosenCodeAsANewLine)
{
    TF_RConsumoObjetoCusto &s = *screen;
    const QPoint memoAt = s.Memo1->pos(), buttonAt = s.b_ObjetoCusto->pos();
    search(s.b_ObjetoCusto, [&] {
        EXPECT_EQ(statement(s.b_ObjetoCusto), Sql::objetoCusto());
        QStringList rows = gridRows(pesquisa.DBGrid1);
        // This statement has no ORDER BY, so the rows are sorted before comparing. As text "10|"
        // comes before "1|", because '0' has a lower character code than '|'.
        rows.sort();
        EXPECT_EQ(rows, (QStringList{"10|Fábrica", "1|Administração", "2|Manutenção", "3|Oficina"}))
            << "only the user's cost objects";
        EXPECT_EQ(pesquisa.ComboBox1->currentText(), "Descrição");
        EXPECT_EQ(pesquisa.ComboBox2->currentText(), "Finalizado");
        EXPECT_EQ(focused(), s.Memo1);
        choose(s.b_ObjetoCusto, "10");
    });
    EXPECT_EQ(s.Memo1->toPlainText(), "10");
    EXPECT_TRUE(s.ckObjetosFilhos->isEnabled()) << "as when leaving a list with text";
    EXPECT_FALSE(s.Label11->isVisible());
    // Qt lays widgets out again on a posted LayoutRequest. Delivering it now makes the positions
    // below the new ones; otherwise they could be read before hiding the label had taken effect.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(s.Memo1->pos(), memoAt) << "hiding <Todos> moves neither the list nor its button";
    EXPECT_EQ(s.b_ObjetoCusto->pos(), buttonAt);

    search(s.b_ObjetoCusto, [&] { choose(s.b_ObjetoCusto, "10"); });
    EXPECT_EQ(s.Memo1->toPlainText(), "10\n10") << "a code listed already is listed again";

    // The trailing line break already opens the next line, so no second one is added: "3\n" and 2
    // give "3\n2", without a blank line between.
    typeCostObjects("3\n");
    search(s.b_ObjetoCusto, [&] { choose(s.b_ObjetoCusto, "2"); });
    EXPECT_EQ(s.Memo1->toPlainText(), "3\n2") << "a list ending in a line break takes the code on that line";
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

    // The run takes the appended codes as typed ones.
    setDates("01/01/2026", "31/01/2026");
    visualiza();
    // Sorted because the check concerns which codes the run received, not their order.
    QStringList codes = staged();
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"2", "3"}));
}

TEST_F(Searches, CancelOrAnEmptyListChangesNothing)
{
    TF_RConsumoObjetoCusto &s = *screen;
    type(s.NumEdit3, "10");
    type(s.NumEdit4, "1");
    type(s.NumEdit1, "100");
    type(s.NumEdit2, "1");
    typeCostObjects("1");
    const QStringList before = filters();
    ASSERT_EQ(before, (QStringList{"100", "Cabo", "1", "Central", "10", "Elétricos", "1", "Cabos", "1", "1", "0"}));

    // A way gets the word box, the OK button and the grid as arguments, so the same steps serve
    // both dialogs.
    struct Way { const char *name; std::function<void(QLineEdit *word, QToolButton *ok, QWidget *grid)> close; };
    const Way ways[] = {
        {"Esc", [](QLineEdit *word, QToolButton *, QWidget *) { QTest::keyClick(word, Qt::Key_Escape); }},
        {"OK on an empty list",
         [](QLineEdit *word, QToolButton *ok, QWidget *grid) {
             word->setText(QStringLiteral("NADA"));
             QTest::keyClick(word, Qt::Key_Return); // searched: no row, the focus in the grid
             // A grid may hand its focus to a proxy widget, and Qt then reports the proxy as the
             // focused one.
             EXPECT_EQ(grid->focusProxy() ? grid->focusProxy() : grid, QApplication::focusWidget());
             ok->click();
         }},
    };
    for (const Way &way : ways) {
        for (QToolButton *button : {s.b_ObjetoCusto, s.b_pesquisaMaterial, s.SpeedButton1, s.b_pesquisaFamilia,
                                    s.b_pesquisaGrupo}) {
            SCOPED_TRACE(std::string(way.name) + " in " + button->objectName().toStdString());
            const bool report = button == s.SpeedButton1;
            search(button, [&] {
                way.close(report ? pesquisaReport.Word_Search : pesquisa.Word_Search,
                          report ? pesquisaReport.B_OK : pesquisa.B_OK, grid(button));
            });
            EXPECT_EQ(filters(), before);
            // Both dialogs outlive the pass, so their words are cleared to start the next search
            // without "NADA".
            pesquisa.Word_Search->clear();
            pesquisaReport.Word_Search->clear();
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << "an empty warehouse entry is no choice, and no error: "
                                    << failures.join('\n').toStdString();
}

TEST_F(Searches, ADatabaseFailureListingTheRowsGoesToTheHandler)
{
    TF_RConsumoObjetoCusto &s = *screen;
    type(s.NumEdit3, "10");
    type(s.NumEdit2, "1");
    const QStringList before = filters();
    // Dropped after the fields are filled and their state recorded, so the lookups behind the
    // typing still had their tables and the two failures come from the clicks.
    data.exec(QStringLiteral("DROP TABLE TALVO_MAT.FAMILIA; DROP TABLE TALVO_MAT.ALMOXARIFADO"));
    // Clicked directly and not through search(), which reports a failure when no dialog appears.
    s.b_pesquisaFamilia->click();
    s.SpeedButton1->click();
    // Fatal because at(0) and at(1) below need both entries; they follow the order of the clicks.
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures.at(0).contains("familia", Qt::CaseInsensitive)) << failures.at(0).toStdString();
    EXPECT_TRUE(failures.at(1).contains("almoxarifado", Qt::CaseInsensitive)) << failures.at(1).toStdString();
    EXPECT_FALSE(pesquisa.isVisible());
    EXPECT_FALSE(pesquisaReport.isVisible());
    EXPECT_EQ(filters(), before);
}

TEST_F(Searches, F3OpensTheFieldsSearchWithAnyModifier)
{
    TF_RConsumoObjetoCusto &s = *screen;
    struct Field { QWidget *field; QToolButton *search; QString sql; };
    // The fields are empty throughout, so the expected statements are those for zero: no family,
    // group or company.
    const Field fields[] = {{s.NumEdit1, s.b_pesquisaMaterial, Sql::material(0, 0)},
                            {s.NumEdit2, s.SpeedButton1, Sql::almoxarifado(0)},
                            {s.NumEdit3, s.b_pesquisaFamilia, Sql::familia()},
                            {s.NumEdit4, s.b_pesquisaGrupo, Sql::grupo(0)},
                            {s.Memo1, s.b_ObjetoCusto, Sql::objetoCusto()}};
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
    for (const Field &f : fields) {
        for (const Qt::KeyboardModifiers modifier : modifiers) {
            SCOPED_TRACE(f.field->objectName().toStdString() + " with modifiers " + std::to_string(int(modifier)));
            f.field->setFocus(Qt::TabFocusReason);
            // Armed anew for each key press. Escape goes to whichever widget has the focus in the
            // opened dialog and closes it without a choice, so the fields stay empty for the next
            // pass.
            WhenShown shown(dialogOf(f.search), [&] {
                EXPECT_EQ(statement(f.search), f.sql);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
            QTest::keyClick(f.field, Qt::Key_F3, modifier);
            EXPECT_TRUE(shown.ran);
        }
        // Created after the four F3 presses, so its count covers F4 alone.
        QSignalSpy clicks(f.search, &QToolButton::clicked);
        QTest::keyClick(f.field, Qt::Key_F4);
        EXPECT_EQ(clicks.count(), 0) << "other keys pass on";
    }
    EXPECT_EQ(s.Memo1->toPlainText(), QString()) << "F3 types nothing into the list";
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

} // namespace
