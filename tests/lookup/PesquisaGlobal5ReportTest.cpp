/*
 * Drives the report lookup dialog through its widgets and checks the list of codes it returns. A
 * test fills in the search word and parametrosPesquisa, then calls open() with steps that run
 * while the dialog is up and have to end by accepting or rejecting it. Open() puts the parameters
 * back to their defaults, so a test that opens the dialog again must set the Sql and the multiple
 * choice flag anew. Row colours are checked both as the model gives them and as the cells are
 * painted.
 */
#include "LookupFixture.h"

#include "lookup/C_PesquisaGlobal5Report.h"
#include "lookup/LookupGridModel.h"

#include "dataaccess/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>

namespace {
struct PesquisaGlobal5Report : LookupFixture
{
    TF_PesquisaGlobal5Report dialog;

    // Runs one whole round of the dialog: the steps act while Open() is still running and decide
    // what it returns. A null pointer means cancelled or failed; a list, even an empty one, means
    // accepted.
    std::unique_ptr<QStringList> open(const std::function<void()> &steps)
    {
        WhenShown shown(&dialog, steps);
        auto result = dialog.Open();
        // Without this check a dialog that never appeared would skip the checks inside the steps,
        // and the test could still pass.
        EXPECT_TRUE(shown.ran);
        m_messages = shown.messages;
        expectDefaults();
        return result;
    }
    void expectDefaults()
    {
        const TParametrosPesquisa &p = dialog.parametrosPesquisa;
        EXPECT_TRUE(p.Sql.isEmpty());
        EXPECT_EQ(p.ResultField.toInt64(), 1);
        EXPECT_EQ(p.DefaultField.toInt64(), 2);
        // Counted from 1: operator 3 shows as Contendo, which sits at index 2 of ComboBox2.
        EXPECT_EQ(p.DefaultOperator.toInt64(), 3);
        EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
        EXPECT_EQ(p.Style, pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
    }
    // Reads column 1, the first data column, as column 0 is the tick column. A model that gives no
    // foreground colour yields an invalid QColor, equal to QColor(); that is how the tests
    // recognise a row in the default colour.
    QColor textColour(int row) const
    {
        return dialog.DBGrid1->model()->index(row, 1).data(Qt::ForegroundRole).value<QColor>();
    }
    QStringList m_messages;
};

// Keeps the style option of every cell it paints, completed from the model as the style gets it.
struct PaintedCells : QStyledItemDelegate
{
    using QStyledItemDelegate::QStyledItemDelegate;
    mutable QHash<int, QStyleOptionViewItem> rowOption; // one data cell per row
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem completed = option;
        // Brings in the row's own colours: a foreground from the model becomes the palette's Text
        // colour and a background becomes backgroundBrush, the two places drawnColours() reads.
        initStyleOption(&completed, index);
        if (index.column() == 1)
            rowOption.insert(index.row(), completed);
        QStyledItemDelegate::paint(painter, option, index);
    }
};

// A painted cell's text and background colours, with the window active or not: the selected row is
// drawn in the highlight colours.
std::pair<QColor, QColor> drawnColours(const QStyleOptionViewItem &cell, QPalette::ColorGroup group = QPalette::Active)
{
    // The model's text colour sits in the Text role, so it has no effect here: a red inactive row
    // takes the highlight text colour once selected.
    if (cell.state & QStyle::State_Selected)
        return {cell.palette.color(group, QPalette::HighlightedText), cell.palette.color(group, QPalette::Highlight)};
    return {cell.palette.color(group, QPalette::Text), cell.backgroundBrush.style() == Qt::NoBrush
                                                           ? cell.palette.color(group, QPalette::Base)
                                                           : cell.backgroundBrush.color()};
}

// SEL comes first and loads codes 1 and 3 ticked, the other rows unticked. Codes run from 1 to 7
// in order, so row n holds code n + 1; the row numbers used with this query rely on that.
QString multiSql()
{
    return QStringLiteral("SELECT CASE WHEN CODIGO_MATERIAL IN (1, 3) THEN 1 ELSE 0 END AS SEL, "
                          "CODIGO_MATERIAL AS \"Código\", NOME AS \"Material\" FROM TALVO_MAT.MATERIAL "
                          "WHERE CODIGO_MATERIAL > 0 ORDER BY CODIGO_MATERIAL");
}
} // namespace

TEST_F(PesquisaGlobal5Report, WarehouseLookupWithTheActiveFilter)
{
    dialog.Word_Search->setText(QStringLiteral("obra"));
    dialog.parametrosPesquisa.Sql = warehouses();
    auto result = open([&] {
        EXPECT_TRUE(dialog.pnlAtivo->isVisible());
        EXPECT_FALSE(dialog.pnlMultiplasSelecao->isVisible());
        EXPECT_EQ(dialog.ComboBox1->count(), 2) << "ATIVO is no search field";
        EXPECT_EQ(dialog.ComboBox1->currentText(), "Descrição");
        EXPECT_EQ(dialog.ComboBox2->currentText(), "Contendo");
        EXPECT_EQ(dialog.Query->sql().last(), " AND ATIVO = 1 ");
        // Of the two warehouses holding the word, 20 is inactive, which leaves only 30. A single
        // row found while opening does not close the dialog, unlike a single row found by a later
        // search.
        EXPECT_EQ(gridRows(dialog.DBGrid1), QStringList{"30|OBRA SUL"}) << "the remembered word, active rows, not accepted";
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(textColour(0), QColor()) << "active rows in the default colour";

        dialog.chkInativos->click(); // both ticked: every row matching, inactive ones red
        EXPECT_EQ(dialog.Query->sql().last(), QString());
        EXPECT_EQ(gridRows(dialog.DBGrid1), (QStringList{"20|OBRA NORTE", "30|OBRA SUL"}));
        EXPECT_EQ(textColour(0), QColor(255, 0, 0));
        EXPECT_EQ(dialog.DBGrid1->currentRow(), 0);

        // As painted: the selected row white on dark blue, the red inactive one included.
        PaintedCells cells;
        // The view does not own a delegate set on it, so the original is kept and put back before
        // the local one goes out of scope.
        QAbstractItemDelegate *own = dialog.DBGrid1->itemDelegate();
        dialog.DBGrid1->setItemDelegate(&cells);
        for (int row : {0, 1}) {
            dialog.DBGrid1->setCurrentRow(row);
            dialog.DBGrid1->viewport()->grab();
            SCOPED_TRACE(row);
            EXPECT_TRUE(cells.rowOption.contains(0) && cells.rowOption.contains(1)) << "both rows painted";
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                EXPECT_EQ(drawnColours(cells.rowOption.value(row), group),
                          std::make_pair(QColor(Qt::white), QColor(10, 36, 106)));
            EXPECT_NE(drawnColours(cells.rowOption.value(1 - row)).second, QColor(10, 36, 106));
        }
        // The loop ended with row 1 selected, so the last grab shows row 0, code 20, in its own
        // red.
        EXPECT_EQ(drawnColours(cells.rowOption.value(0)).first, QColor(255, 0, 0)) << "inactive, not selected";
        dialog.DBGrid1->setItemDelegate(own);
        dialog.DBGrid1->setCurrentRow(0);

        // Ativos was ticked from the start and Inativos since the first click; this click unticks
        // Ativos and leaves the inactive 20 alone in the list.
        dialog.chkAtivos->click(); // only inactive: one row, accepted at once
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QStringList{"20"});
}

// Unticking the one situation left ticked is refused with a message and the box is ticked back.
TEST_F(PesquisaGlobal5Report, NeitherSituationTickedShowsTheMessageAndTicksTheBoxBack)
{
    dialog.Word_Search->clear();
    dialog.parametrosPesquisa.Sql = warehouses();
    auto result = open([&] {
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 2);
        dialog.chkAtivos->click();
        EXPECT_TRUE(dialog.chkAtivos->isChecked()) << "ticked back";
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 2) << "the list stays as it was";
        // Done twice to show that the refusal still works after the box was ticked back; each try
        // adds one message, hence the two expected below.
        dialog.chkAtivos->click();
        EXPECT_TRUE(dialog.chkAtivos->isChecked());
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_FALSE(result);
    const QString message = "Informe uma das situações, \"Ativo\" ou \"Inativo\"!";
    EXPECT_EQ(m_messages, (QStringList{message, message}));
}

TEST_F(PesquisaGlobal5Report, SingleChoiceResultsAndKeys)
{
    // A result of nullopt stands for a cancelled dialog. An accepted empty list is something else:
    // it gives a list with a single empty string.
    struct Case { const char *name; QString word; std::function<void(TF_PesquisaGlobal5Report &)> act; std::optional<QStringList> result; };
    const Case cases[] = {
        {"OK on the first row", "", [](TF_PesquisaGlobal5Report &d) { d.B_OK->click(); }, QStringList{"4"}},
        {"Enter in the grid", "", [](TF_PesquisaGlobal5Report &d) { QTest::keyClick(d.DBGrid1, Qt::Key_Return); }, QStringList{"4"}},
        {"Enter in the search box, one row", "SEXTAV",
         [](TF_PesquisaGlobal5Report &d) { QTest::keyClick(d.Word_Search, Qt::Key_Return); }, QStringList{"3"}},
        {"F3 searches", "CAÇAMBA", [](TF_PesquisaGlobal5Report &d) { QTest::keyClick(d.DBGrid1, Qt::Key_F3); }, QStringList{"5"}},
        {"an accepted empty list gives one empty entry", "NADA",
         [](TF_PesquisaGlobal5Report &d) { QTest::keyClick(d.DBGrid1, Qt::Key_Return); }, QStringList{""}},
        {"Esc", "", [](TF_PesquisaGlobal5Report &d) { QTest::keyClick(d.Word_Search, Qt::Key_Escape); }, std::nullopt},
        {"close box", "", [](TF_PesquisaGlobal5Report &d) { d.close(); }, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both are set on each turn: Open() has cleared the Sql, and the word of the previous case
        // would otherwise narrow the next list.
        dialog.Word_Search->setText(c.word);
        dialog.parametrosPesquisa.Sql = materials();
        auto result = open([&] {
            EXPECT_FALSE(dialog.pnlAtivo->isVisible());
            EXPECT_TRUE(dialog.DBGrid1->isColumnHidden(0)) << "no check box in single choice";
            EXPECT_EQ(textColour(0), QColor());
            c.act(dialog);
        });
        EXPECT_EQ(bool(result), c.result.has_value());
        if (result && c.result) {
            EXPECT_EQ(*result, *c.result);
        }
    }
}

TEST_F(PesquisaGlobal5Report, MultipleChoiceTicksInMemory)
{
    const auto openMulti = [&](const QString &word, const std::function<void()> &steps) {
        dialog.Word_Search->setText(word);
        dialog.parametrosPesquisa.Sql = multiSql();
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
        return open(steps);
    };
    auto ticked = openMulti(QString(), [&] {
        EXPECT_TRUE(dialog.pnlMultiplasSelecao->isVisible());
        EXPECT_FALSE(dialog.DBGrid1->isColumnHidden(0));
        EXPECT_EQ(dialog.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QString());
        EXPECT_EQ(dialog.ComboBox1->count(), 2) << "SEL is no search field";
        EXPECT_EQ(dialog.ComboBox1->currentText(), "Material");
        // Two data columns share the grid's width beside the tick column.
        QHeaderView *titles = dialog.DBGrid1->horizontalHeader();
        EXPECT_NEAR(titles->sectionSize(1), titles->sectionSize(2), 1);
        EXPECT_GE(titles->sectionSize(1), 50);
        EXPECT_EQ(titles->sectionSize(0) + titles->sectionSize(1) + titles->sectionSize(2),
                  dialog.DBGrid1->viewport()->width());
        dialog.DBGrid1->setCurrentRow(3);
        dialog.b_InverterSelecao->click();
        EXPECT_EQ(dialog.DBGrid1->currentRow(), 3);
        dialog.B_OK->click();
    });
    EXPECT_EQ(*ticked, (QStringList{"2", "4", "5", "6", "7"}));

    // In multiple choice, accepting without ticks gives an empty list, not the single empty string
    // that single choice gives for an empty grid.
    EXPECT_EQ(*openMulti(QString(), [&] {
        dialog.b_SelecionarTodos->click();
        dialog.b_DesmarcarTodos->click();
        dialog.B_OK->click();
    }), QStringList()) << "several rows, none ticked";

    EXPECT_EQ(*openMulti(QString(), [&] {
        dialog.b_DesmarcarTodos->click();
        dialog.DBGrid1->setCurrentRow(4);
        const QRect cell = dialog.DBGrid1->visualRect(dialog.DBGrid1->model()->index(4, 2));
        // If the click and the double click each turned the tick, the two would cancel out and the
        // list would come back empty; code 5, in row 4, must be ticked once both are done.
        QTest::mouseClick(dialog.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(dialog.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    }), QStringList{"5"}) << "a double click ticks and accepts";

    EXPECT_EQ(*openMulti(QString(), [&] {
        // All seven rows are ticked here, but the search loads its rows anew and the query ticks
        // only 1 and 3. Of these only 1 is a VÁLVULA, so it is the whole answer.
        dialog.b_SelecionarTodos->click();
        dialog.Word_Search->setText(QStringLiteral("VÁLVULA"));
        dialog.B_Localiza->click(); // two or more rows: the ticks are gone, the dialog stays
        dialog.B_OK->click();
    }), QStringList{"1"}) << "a search reruns the query: only the ticks it loads";

    // Code 2 is not among the rows the query ticks, so its return shows that the lone row is taken
    // for itself.
    EXPECT_EQ(*openMulti(QStringLiteral("GAVETA"), [&] { dialog.B_OK->click(); }), QStringList{"2"})
        << "exactly one row listed: returned even unticked";

    bool closed = false;
    const auto empty = openMulti(QStringLiteral("NADA"), [&] {
        ASSERT_EQ(dialog.DBGrid1->model()->rowCount(), 0);
        QTest::mouseDClick(dialog.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        closed = !dialog.isVisible();
        if (!closed)
            dialog.reject();
    });
    EXPECT_TRUE(closed) << "a double click on an empty list accepts it, as Enter does";
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, QStringList());

    // The SEL edits never reached the database.
    EXPECT_EQ(scalar("SELECT count(*) FROM TALVO_MAT.MATERIAL"), "7");
}

TEST_F(PesquisaGlobal5Report, SetUpFailureGoesToTheHandler)
{
    ExceptionRecorder recorder;
    // Open() is called directly here, because open() expects the dialog to appear and in these two
    // cases it never does.
    EXPECT_FALSE(dialog.Open()) << "no Sql";
    dialog.parametrosPesquisa.Sql = QStringLiteral("SELECT * FROM TALVO_MAT.NAO_EXISTE");
    // Set away from the default, so that expectDefaults() proves a failed Open() resets the
    // parameters too.
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    EXPECT_FALSE(dialog.Open());
    expectDefaults();
    ASSERT_EQ(recorder.failures.size(), 2);
    EXPECT_TRUE(recorder.failures.at(1).contains("NAO_EXISTE", Qt::CaseInsensitive)) << recorder.failures.at(1).toStdString();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PesquisaGlobal5Report, ActiveWordInsideAnotherWordTurnsTheFilterOn)
{
    // No active-flag column, yet "INATIVOS" holds the letters: the filter is on and names ATIVO.
    ExceptionRecorder recorder;
    dialog.Word_Search->clear();
    dialog.parametrosPesquisa.Sql = QStringLiteral("SELECT CODIGO_ALMOXARIFADO AS \"Código\", NOME AS \"Descrição\" "
                                                   "FROM TALVO_MAT.ALMOXARIFADO WHERE NOME <> 'INATIVOS'");
    open([&] {
        EXPECT_TRUE(dialog.pnlAtivo->isVisible());
        // The query has no such column, so the added condition makes the database refuse the
        // statement; the list stays empty and the failure reaches the recorder.
        EXPECT_EQ(dialog.Query->sql().last(), " AND ATIVO = 1 ");
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 0);
        EXPECT_TRUE(dialog.isVisible()) << "the failed search leaves the dialog open";
        dialog.reject();
    });
    ASSERT_EQ(recorder.failures.size(), 1);
    EXPECT_TRUE(recorder.failures.first().contains("ATIVO", Qt::CaseInsensitive)) << recorder.failures.first().toStdString();
}

TEST_F(PesquisaGlobal5Report, RightButtonMenus)
{
    // result: the list returned when accepted ("-": none); rows and focus: when left open.
    struct Case { const char *target; QString word; const char *menu; QString item; bool open; const char *result;
                  int rows; const char *focus; };
    // A search from the menu follows the same rule as one from the keyboard: one row is accepted
    // at once, several keep the focus in the search box, none moves it to the grid. SEXTAV finds
    // one row, VÁLVULA three and XYZ none.
    const Case cases[] = {
        {"F_PesquisaGlobal5Report", "SEXTAV", "PopupMenu1", "&Localizar", false, "3", 0, ""},
        {"DBGrid1", "VÁLVULA", "PopupMenu1", "&Localizar", true, "", 3, "Word_Search"},
        {"DBGrid1", "", "PopupMenu1", "OK", false, "4", 0, ""},
        {"Panel1", "", "PopupMenu1", "Cancela", false, "-", 0, ""},
        {"Word_Search", "SEXTAV", "PopupMenu2", "Localizar", false, "3", 0, ""},
        {"Word_Search", "XYZ", "PopupMenu2", "Localizar", true, "", 0, "DBGrid1"},
        {"Word_Search", "VÁLVULA", "PopupMenu2", "Localizar", true, "", 3, "Word_Search"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.item.toStdString() + " " + c.word.toStdString());
        MenuChoice choice;
        dialog.Word_Search->setText(c.word);
        dialog.parametrosPesquisa.Sql = materials();
        auto result = open([&] { choice = chooseFromMenu(&dialog, dialog.DBGrid1, c.target, c.item); });
        EXPECT_EQ(choice.menu, c.menu);
        EXPECT_TRUE(choice.enabled);
        EXPECT_EQ(choice.open, c.open);
        if (c.open) {
            EXPECT_EQ(choice.rows, c.rows);
            EXPECT_EQ(choice.focus, c.focus);
        } else {
            EXPECT_EQ(result ? result->join(QLatin1Char(',')) : QStringLiteral("-"), QString::fromUtf8(c.result));
        }
    }
}
