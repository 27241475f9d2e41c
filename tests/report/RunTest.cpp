/*
 * Drives the report run from a shown screen and checks what it refuses, stages, binds and hands to
 * its output. The tests fill the filters through the fixture's helpers, trigger a run, then read
 * back the recorded messages, outputs and failures, or the rows staged in the database. Those
 * recordings pile up over the runs of one test, so a loop clears the ones it counts and leaves the
 * others to be judged once at its end. Filters also stay on the screen from one case to the next
 * unless a case sets them again.
 */
#include <QTextBlock>
#include <QTextCursor>

#include "ScreenFixture.h"

#include "report/screen/QueryWaitDialog.h"

#include "report/queries/QueryText.h"

#include <QAction>
#include <QPointer>
#include <QTimer>

namespace {

using ReportRun = ScreenFixture;

const QString January1 = QStringLiteral("01/01/2026");
const QString January31 = QStringLiteral("31/01/2026");

TEST_F(ReportRun, ValidationsRefuseInOrderAndTouchNothingStaged)
{
    struct Case
    {
        QString inicial, final;
        bool anyItem;
        QString message;
    };
    // Several cases break more than one rule, and the expected message shows which rule comes
    // first. Reversed dates with no item chosen still get the date message, so items are checked
    // last. With 31/02/2026 and a blank end the unreadable date wins, although the blank would
    // otherwise count as earlier than the start.
    const Case cases[] = {
        {"10/01/2026", "09/01/2026", true, "Data Inicial não pode ser maior que Data Final!"},
        {"10/01/2026", "09/01/2026", false, "Data Inicial não pode ser maior que Data Final!"},
        {"10/01/2026", "", true, "Data Inicial não pode ser maior que Data Final!"}, // blank counts as earliest
        {"", "10/01/2026", true, "Período não informado corretamente!"},
        {"31/02/2026", "10/03/2026", true, "Período não informado corretamente!"},
        {"01/01/2026", "31/02/2026", true, "Período não informado corretamente!"}, // filled is not blank
        {"31/02/2026", "", true, "Período não informado corretamente!"},
        {"10/01/2026", "10/0", true, "Período não informado corretamente!"},
        {"", "", true, "Período não informado corretamente!"},
        {"10/01/2026", "10/01/2026", false, "Selecione pelo menos um Item!"},
    };
    // Row 77 is a marker that no case types. A refused run that had begun its work would either
    // delete 77 or add the typed 1, and both would show in staged().
    data.stage({77});
    typeCostObjects("1");
    for (const Case &c : cases) {
        messages.clear();
        setDates(c.inicial, c.final);
        // The other two item boxes start unchecked, so this one alone decides whether any item is
        // chosen.
        screen->ckEstoque->setChecked(c.anyItem);
        visualiza();
        ASSERT_EQ(messages.size(), 1) << c.inicial.toStdString() << " " << c.final.toStdString();
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(messages[0].icon, QMessageBox::Information);
        EXPECT_EQ(staged(), QStringList{"77"}) << "a refused run neither deletes nor stages";
    }
    // Neither list is cleared in the loop, so these two checks cover all ten refusals at once.
    EXPECT_TRUE(outputs.isEmpty());
    EXPECT_TRUE(failures.isEmpty()) << "the silent abort reaches no handler";
    EXPECT_EQ(screen->cxDateEdit1->lineEdit()->text(), "10/01/2026") << "the filters stay as they are";
}

TEST_F(ReportRun, EqualDatesRun)
{
    // Only a start later than the end is refused. A period of one day is valid and still finds the
    // requisition, which gives the one row below.
    setDates("10/01/2026", "10/01/2026");
    visualiza();
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(outputs[0].rows, 1);
    EXPECT_EQ(outputs[0].documentName, "Consumo por Objeto de Custo 10/01/2026") << "the document's title";
}

TEST_F(ReportRun, CostObjectListIsCheckedAndStaged)
{
    struct Case
    {
        QString list;
        QStringList staged;
        QString caption;
        QString todos;
    };
    const Case cases[] = {
        {"", {}, "(0) - <Todos>", "1"},
        {"1", {"1"}, "1 - Administração", "0"},
        {"1\n2\n10", {"1", "2", "10"}, "1 - 2 - 10", "0"},
        {"  \n\n\t", {}, "", "0"},
        {"10\n\n10", {"10", "10"}, "10 - 10", "0"},
    };
    for (const Case &c : cases) {
        // Only the outputs are cleared, because each case expects exactly one. Messages are left
        // to gather for the check after the loop.
        outputs.clear();
        typeCostObjects(c.list);
        setDates(January1, January31);
        visualiza();
        ASSERT_EQ(outputs.size(), 1) << c.list.toStdString();
        EXPECT_EQ(staged(), c.staged) << c.list.toStdString();
        EXPECT_EQ(outputs[0].captions.value("lblObjetoCusto"), c.caption);
        EXPECT_EQ(outputs[0].params.value("todos_obj_custo"), c.todos);
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ReportRun, RefusedOrUnreadableLinesAreNamedAndStopTheRun)
{
    // Each pair holds the typed list and the line as the message must show it. The last one types
    // 300 sevens and an x, and the message keeps 60 sevens followed by an ellipsis.
    const std::pair<QString, QString> cases[] = {
        {"1\n4", "4"}, // a cost object of another login
        {"1\n999", "999"},
        {"abc", "abc"},
        {"1 OR 1=1", "1 OR 1=1"},
        {"1'; DELETE FROM TALVO.CLAUSULA_IN; --", "1'; DELETE FROM TALVO.CLAUSULA_IN; --"},
        {"12abc", "12abc"},
        // shown as typed, but control characters escaped and a long line cut
        {"1\t2", "1\\t2"},
        {QString(300, u'7') + "x", QString(60, u'7') + QChar(0x2026)},
    };
    for (const auto &[list, line] : cases) {
        messages.clear();
        // No dates are set here: both fields start at today's date, which passes the period
        // checks, so the run gets as far as the cost objects.
        typeCostObjects(list);
        visualiza();
        ASSERT_EQ(messages.size(), 1) << list.toStdString();
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        EXPECT_EQ(messages[0].text, "Objeto Custo (" + line + ") não cadastrado ou não permitido para o usuário!");
        // Lines are staged as they are accepted. In "1\n4" the 1 is already staged when the 4 is
        // refused, while in "1\t2" the tab does not split the line, so the first line is refused
        // and nothing is staged.
        EXPECT_EQ(staged(), list.startsWith("1\n") ? QStringList{"1"} : QStringList{}) << "earlier lines stay staged";
        EXPECT_EQ(screen->focusWidget(), screen->Memo1); // the window's own: a wait window may have come and gone
        EXPECT_EQ(screen->Memo1->toPlainText(), list);
        // The caret on the refused line, selected, ready to be typed over.
        const QTextCursor caret = screen->Memo1->textCursor();
        // Block numbers start at 0, so a refusal on the second line is block 1.
        EXPECT_EQ(caret.block().blockNumber(), list.startsWith("1\n") ? 1 : 0) << list.toStdString();
        EXPECT_EQ(caret.selectedText(), caret.block().text());
    }
    EXPECT_TRUE(outputs.isEmpty());
    EXPECT_TRUE(failures.isEmpty()) << "typed text never becomes a database error: "
                                    << failures.join('\n').toStdString();
}

TEST_F(ReportRun, ALongListIsCheckedInTypedOrderAndStagedLineForLine)
{
    // Lines of digits alone are checked many to a statement, any other line alone: a list longer than
    // one statement's share, mixing both and repeating codes, stages exactly its accepted lines, and
    // the first refused line in typed order is the one named, wherever it stands.
    const QStringList accepted = {"1", "2", " 3", "10", "0010", "10.0", "1e1", "2", "3"};
    // Pairs with the list above by index: the code that each spelling stages. " 3" becomes 3, and
    // "0010", "10.0" and "1e1" all become 10. Both lists must keep the same length and order,
    // since the loop below takes each index modulo its own list's size.
    const QStringList codes = {"1", "2", "3", "10", "10", "10", "10", "2", "3"};
    QStringList lines, staged;
    for (int i = 0; i < 700; ++i) {
        lines << accepted[i % accepted.size()];
        staged << codes[i % codes.size()];
    }
    struct Case
    {
        qsizetype at; // where the refused line goes, -1: none
        QString refused;
    };
    // The refused line is placed at different depths, the last being the final line, 699. There
    // the typed "004" must be named with its zeros, not as the code 4.
    const Case cases[] = {{-1, {}}, {650, "4"}, {260, "abc"}, {520, "999"}, {699, "004"}};
    for (const Case &c : cases) {
        messages.clear();
        outputs.clear();
        QStringList list = lines;
        if (c.at >= 0) {
            list[c.at] = c.refused;
            // This line lands at index 700 and would be refused too. Naming it instead of the
            // earlier one would show that typed order was lost.
            list << "4x"; // a later refusal is never reached
        }
        typeCostObjects(list.join('\n'));
        setDates(January1, January31);
        visualiza();
        QStringList expected = c.at >= 0 ? staged.mid(0, c.at) : staged;
        // The local list hides the fixture's method of the same name, hence the explicit this.
        QStringList found = this->staged();
        // Digit lines and other lines go through different statements, and the query that reads
        // them back has no ordering, so both sides are sorted. Repeated codes survive the sort and
        // are still counted.
        expected.sort();
        found.sort();
        EXPECT_EQ(found, expected) << c.at;
        if (c.at < 0) {
            EXPECT_TRUE(messages.isEmpty());
            ASSERT_EQ(outputs.size(), 1);
            // The caption keeps typed order and shows the codes rather than the spellings, so it
            // starts 1 - 2 - 3 - 10 - 10.
            EXPECT_EQ(outputs[0].captions.value("lblObjetoCusto"), staged.join(" - "));
            continue;
        }
        ASSERT_EQ(messages.size(), 1) << c.at;
        EXPECT_EQ(messages[0].text, "Objeto Custo (" + c.refused + ") não cadastrado ou não permitido para o usuário!");
        EXPECT_EQ(screen->focusWidget(), screen->Memo1);
        EXPECT_EQ(screen->Memo1->textCursor().block().blockNumber(), c.at);
        EXPECT_TRUE(outputs.isEmpty());
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(ReportRun, CaptionsShowTheFieldsAsTheyStand)
{
    TF_RConsumoObjetoCusto &s = *screen;
    // Focusing a code field and leaving it empty turns its caption code into 0, whereas a field
    // never entered keeps an empty code. That is why the group reads (0) and the family () below.
    s.NumEdit4->setFocus();
    leave(); // had the focus, left empty
    type(s.NumEdit1, "100");
    s.rgp_Valor->setItemIndex(1);
    // Stock is checked by default, so this makes two items, and the caption joins their names with
    // a slash.
    s.ckServico->setChecked(true);
    visualiza();
    ASSERT_EQ(outputs.size(), 1);
    const auto &captions = outputs[0].captions;
    EXPECT_EQ(captions.value("lblFamilia"), "() - <Todos>") << "never touched";
    EXPECT_EQ(captions.value("lblGrupo"), "(0) - <Todos>");
    EXPECT_EQ(captions.value("lblMaterial"), "(100) - Cabo");
    EXPECT_EQ(captions.value("lblValorUnitario"), "Última compra");
    EXPECT_EQ(captions.value("lblMateriais"), "Estoque/Aplicação Direta");
    // The filter captions go to every layout, not only the chosen one.
    EXPECT_EQ(s.layouts().layout("ppReport_OAnalitico").caption("lblMaterial"), "(100) - Cabo");
}

TEST_F(ReportRun, AnUnknownOrChangedCodeNeverPrintsAnotherCodesName)
{
    TF_RConsumoObjetoCusto &s = *screen;
    type(s.NumEdit3, "10");
    type(s.NumEdit4, "3");
    type(s.NumEdit1, "100");
    // Group 3 exists only under family 10 in the fixture's rows. Changing the family therefore
    // makes the group unknown as well, although its own text was not touched.
    type(s.NumEdit3, "99"); // the group stays typed but belongs to no family 99
    // Ctrl+L with a code typed and the field not left: its exit step has not run.
    s.NumEdit1->setFocus(Qt::TabFocusReason);
    s.NumEdit1->selectAll();
    // type() would leave the field and run its exit step, so the keys are sent directly. Material
    // 100 was resolved before, and its name must not be printed beside 999.
    QTest::keyClicks(s.NumEdit1, "999");
    s.findChild<QAction *>("Visualiza1")->trigger();
    ASSERT_EQ(outputs.size(), 1);
    const auto &captions = outputs[0].captions;
    EXPECT_EQ(captions.value("lblFamilia"), "(99) - <Não cadastrado>");
    EXPECT_EQ(captions.value("lblGrupo"), "(3) - <Não cadastrado>");
    EXPECT_EQ(captions.value("lblMaterial"), "(999) - <Não cadastrado>");
    // The window's own focus: on a loaded machine the wait window may have come and gone, and the
    // screen is made active again only afterwards.
    EXPECT_EQ(s.focusWidget(), s.NumEdit1) << "the run does not move the focus";
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(ReportRun, APeriodWithoutRowsPrintsThePeriodAskedFor)
{
    QStringList periodo;
    // Replaces the fixture's recorder for this test, so outputs stays empty and the layout is
    // generated here while its query is still open.
    screen->setReportOutput([&](report::ReportLayout &layout, db::Query &query, report::ReportDevice, QWidget *) {
        EXPECT_EQ(query.recordCount(), 0);
        // In a lambda this assertion leaves only the lambda. The comparison at the end of the test
        // then fails too, because no text was collected.
        ASSERT_TRUE(layout.report().generate());
        // value(0) yields an empty page when there is none. The filter keeps page header texts
        // whose top edge lies strictly between 29.35 and 30.85 mm, which picks out the single line
        // that holds the period.
        for (const report::DisplayText &t : layout.report().displayList().pages.value(0).texts)
            if (t.band.kind == report::BandRef::Kind::PageHeader && t.rectMm.top() > 23 + 6.35 && t.rectMm.top() < 24.5 + 6.35)
                periodo << t.text;
    });
    // The fixture's only requisition is in January 2026, so this period has no rows.
    setDates("01/01/2025", "31/01/2025");
    visualiza();
    EXPECT_EQ(periodo, (QStringList{"Período:", "01/01/2025", "a", "31/01/2025"}));
}

TEST_F(ReportRun, DecisionTableChoosesTextFlagsAndLayout)
{
    struct Case
    {
        int grouping;
        bool detail, level, materials;
        QString layout, query, text, tipo, exibeNivel, exibeMaterial;
    };
    // The detail box overrides the other two: with both unchecked, the detailed run still sends 1
    // for level and material. The query column names the component that runs and the text column
    // the SQL loaded into it; they differ only in the detailed rows.
    const Case cases[] = {
        {0, true, false, false, "ppReport_FAnalitico", "Q_Relatorio", "Q_RelatorioDetalhe", "1", "1", "1"},
        {0, false, true, true, "ppReport_FOM", "Q_Relatorio", "Q_Relatorio", "0", "1", "1"},
        {0, false, true, false, "ppReport_FO", "Q_Relatorio", "Q_Relatorio", "0", "1", "0"},
        {0, false, false, true, "ppReport_FM", "Q_Relatorio", "Q_Relatorio", "0", "0", "1"},
        {0, false, false, false, "ppReport_F", "Q_Relatorio", "Q_Relatorio", "0", "0", "0"},
        {1, true, true, false, "ppReport_OAnalitico", "Q_RelatorioObjetoCusto", "Q_RelatorioObjetoCustoDetalhe", "1", "1", "1"},
        {1, false, true, true, "ppReport_OFM", "Q_RelatorioObjetoCusto", "Q_RelatorioObjetoCusto", "0", "1", "1"},
        {1, false, true, false, "ppReport_OF", "Q_RelatorioObjetoCusto", "Q_RelatorioObjetoCusto", "0", "1", "0"},
        {1, false, false, true, "ppReport_OM", "Q_RelatorioObjetoCusto", "Q_RelatorioObjetoCusto", "0", "0", "1"},
        {1, false, false, false, "ppReport_O", "Q_RelatorioObjetoCusto", "Q_RelatorioObjetoCusto", "0", "0", "0"},
    };
    TF_RConsumoObjetoCusto &s = *screen;
    setDates(January1, January31);
    for (const Case &c : cases) {
        outputs.clear();
        // The order matters. Unchecking detail puts the level and material boxes back to checked,
        // so it must come before they are set, and checking detail must come last because it takes
        // both over.
        s.CbDetalhe->setChecked(false);
        s.group_opcao->setItemIndex(c.grouping);
        s.cbFamilia->setChecked(c.level);
        s.cbMaterial->setChecked(c.materials);
        s.CbDetalhe->setChecked(c.detail);
        visualiza();
        ASSERT_EQ(outputs.size(), 1) << c.layout.toStdString();
        const ScreenFixture::Output &o = outputs[0];
        EXPECT_EQ(o.layout, c.layout);
        EXPECT_EQ(o.query, c.query);
        EXPECT_EQ(o.sql, report::QueryText::lines(c.text)) << c.layout.toStdString();
        EXPECT_EQ(o.params.value("tipo"), c.tipo);
        // The level box means the cost object in the first grouping and the family in the second,
        // so a different parameter carries it.
        EXPECT_EQ(o.params.value(c.grouping == 0 ? "exibe_objeto" : "exibe_familia"), c.exibeNivel);
        EXPECT_EQ(o.params.value("exibe_material"), c.exibeMaterial);
        EXPECT_EQ(o.rows, 1) << c.layout.toStdString();
    }
    // The recorded values were copied while the query was open. By the time the click returns,
    // both queries must be closed.
    EXPECT_FALSE(s.Q_Relatorio->isActive()) << "the run closes its queries";
    EXPECT_FALSE(s.Q_RelatorioObjetoCusto->isActive());
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(ReportRun, BindsTheFilters)
{
    TF_RConsumoObjetoCusto &s = *screen;
    // The company goes first because choosing another one resets the warehouse. In the same way
    // the family goes before the group, which is looked up within it.
    s.selecionaEmpresa(1);
    setDates(January1, January31);
    type(s.NumEdit3, "10");
    type(s.NumEdit4, "1");
    type(s.NumEdit1, "100");
    type(s.NumEdit2, "1");
    typeCostObjects("1");
    // This box can be changed by the user only while the list has text, and emptying the list
    // checks it again, so it is set after the cost objects.
    s.ckObjetosFilhos->setChecked(false);
    s.ckMateriais->setChecked(true);
    visualiza();
    ASSERT_EQ(outputs.size(), 1);
    const QMap<QString, QString> &p = outputs[0].params;
    EXPECT_EQ(p.value("codigo_empresa"), "1");
    // Both ends of the period are bound at midnight, the last day included.
    EXPECT_EQ(p.value("data_inicial"), "2026-01-01 00:00:00");
    EXPECT_EQ(p.value("data_final"), "2026-01-31 00:00:00");
    EXPECT_EQ(p.value("codigo_material"), "100");
    EXPECT_EQ(p.value("codigo_almoxarifado"), "1");
    EXPECT_EQ(p.value("codigo_familia"), "10");
    EXPECT_EQ(p.value("codigo_grupo"), "1");
    EXPECT_EQ(p.value("estoque"), "1");
    EXPECT_EQ(p.value("admaterial"), "1");
    EXPECT_EQ(p.value("adservico"), "0");
    EXPECT_EQ(p.value("incluir_filhos"), "N");
    EXPECT_EQ(p.value("todos_obj_custo"), "0");
    EXPECT_EQ(p.value("valor"), "0");
    EXPECT_EQ(outputs[0].rows, 1) << "the requisition of material 100 for cost object 1";
}

TEST_F(ReportRun, ToolbarPrintGoesToThePrinterTheOthersToThePreview)
{
    // The three triggers are not separated by a clear, so the index in outputs is the order in
    // which they were fired.
    button("B_Imprime")->click();
    visualiza();
    screen->findChild<QAction *>("Visualiza1")->trigger();
    ASSERT_EQ(outputs.size(), 3);
    EXPECT_EQ(outputs[0].device, report::ReportDevice::Printer);
    EXPECT_EQ(outputs[1].device, report::ReportDevice::Screen);
    EXPECT_EQ(outputs[2].device, report::ReportDevice::Screen);
    screen->findChild<QAction *>("Imprime1")->trigger();
    EXPECT_EQ(outputs.size(), 3) << "the menu's print entry does nothing on this screen";
}

TEST_F(ReportRun, PreviewWindowIsShownAndReleased)
{
    // Puts the real output back in place of the recorder, so a preview window opens.
    screen->setReportOutput(&report::showOrPrint);
    QPointer<QWidget> preview;
    QTimer closer;
    // The preview is modal and holds the click below until it closes. The timer fires inside that
    // wait every 20 ms, notes the window and closes it; without it the test would hang.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // A slow server may show the wait window first: that one is left to end by itself.
        if (QWidget *modal = QApplication::activeModalWidget();
            modal && modal != screen.get() && !qobject_cast<report::QueryWaitDialog *>(modal)) {
            preview = modal;
            modal->close();
        }
    });
    closer.start(20);
    visualiza();
    ASSERT_TRUE(preview) << "the preview window came up";
    EXPECT_EQ(preview->metaObject()->className(), QByteArray("TF_Preview"));
    // A closed window is deleted through a posted event. No event loop runs between these lines,
    // so the deferred deletions are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull()) << "released once closed";
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

} // namespace
