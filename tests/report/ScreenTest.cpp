/*
 * Checks the screen itself, apart from the report: its defaults, code descriptions, dependent
 * options, keyboard order, and the filters it remembers. Most steps go through focus changes, keys
 * and clicks, because the screen reacts to fields being left and not only to their values. Filters
 * are stored when the user closes the screen or runs the report, and read when a new screen is
 * shown, so those tests replace the fixture's screen by a second one. What is stored belongs to
 * one login on one database.
 */
#include "ScreenFixture.h"

#include "dataaccess/ConnectionIdentity.h"
#include "report/screen/ScreenMemory.h"

#include <QAbstractItemView>

namespace {

using Screen = ScreenFixture;

TEST_F(Screen, ShowFillsTheDefaults)
{
    TF_RConsumoObjetoCusto &s = *screen;
    EXPECT_EQ(s.windowTitle(), "Consumo por Objeto de Custo");
    EXPECT_LE(s.width(), 1024);
    EXPECT_LE(s.height(), 740);
    EXPECT_EQ(s.cxDateEdit1->date(), QDate::currentDate());
    EXPECT_EQ(s.cxDateEdit2->date(), QDate::currentDate());
    // The fixture grants the login two companies, and the entry for all of them makes three. That
    // entry has the code 0.
    ASSERT_EQ(s.lcb_Empresa->count(), 3);
    EXPECT_EQ(s.lcb_Empresa->currentText(), " <Todas>");
    EXPECT_EQ(s.codigoEmpresa(), 0);
    for (QLabel *label : {s.Label4, s.Label6, s.Label8, s.Label10, s.Label11}) {
        EXPECT_EQ(label->text(), "<Todos>") << label->objectName().toStdString();
        EXPECT_TRUE(label->font().bold()) << label->objectName().toStdString();
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 128)) << label->objectName().toStdString();
    }
    EXPECT_TRUE(s.Label11->isVisible());
    // Empty and 0 are different states: the field holds a 0 only after it has been entered and
    // left.
    EXPECT_TRUE(s.NumEdit3->text().isEmpty()) << "an untouched code field holds no text";
    EXPECT_TRUE(s.ckObjetosFilhos->isChecked());
    EXPECT_FALSE(s.ckObjetosFilhos->isEnabled());
    EXPECT_EQ(s.group_opcao->ItemIndex(), 0);
    EXPECT_EQ(s.cbFamilia->text(), "Exibir Objeto de Custo");
    EXPECT_TRUE(s.cbFamilia->isChecked());
    EXPECT_TRUE(s.cbMaterial->isChecked());
    EXPECT_FALSE(s.CbDetalhe->isChecked());
    EXPECT_TRUE(s.ckEstoque->isChecked());
    EXPECT_FALSE(s.ckMateriais->isChecked());
    EXPECT_FALSE(s.ckServico->isChecked());
    EXPECT_EQ(s.rgp_Valor->ItemIndex(), 0);
    EXPECT_FALSE(s.plano_conta_unificado) << "no configuration row";
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(Screen, UnifiedChartOfAccountsIsReadOnShow)
{
    data.exec(QStringLiteral("INSERT INTO TALVO.CONFIG_TALVO (Plano_contas_unificado) VALUES (1)"));
    // The fixture's first screen was shown before the row existed. The setting is read on show, so
    // a new screen is needed to see it.
    screen = makeScreen();
    EXPECT_TRUE(screen->plano_conta_unificado);
}

TEST_F(Screen, CodeFieldsShowTheirDescriptionOnExit)
{
    TF_RConsumoObjetoCusto &s = *screen;
    const QColor navy(0, 0, 128);
    const auto color = [](QLabel *label) { return label->palette().color(QPalette::WindowText); };
    // An unknown code never keeps the name of the code typed before it: it says it is unknown, in red.
    struct Case
    {
        TNumEdit *field;
        QLabel *label;
        const char *code;
        const char *description;
        const char *why;
    };
    // The cases build on each other and must keep their order. Group 2 stays typed while the
    // family changes: unknown under family 10, it becomes Tubos under 20 and unknown again under
    // 10. Those two cases type in the family field but check the group's label.
    const Case cases[] = {
        {s.NumEdit1, s.Label4, "100", "Cabo", "a material"},
        {s.NumEdit1, s.Label4, "999", "<Não cadastrado>", "an unknown material"},
        {s.NumEdit3, s.Label8, "10", "Elétricos", "a family"},
        {s.NumEdit3, s.Label8, "99", "<Não cadastrado>", "an unknown family after a known one"},
        {s.NumEdit3, s.Label8, "10", "Elétricos", "a known family again"},
        {s.NumEdit4, s.Label10, "3", "Fios", "a group of family 10"},
        {s.NumEdit4, s.Label10, "2", "<Não cadastrado>", "group 2 is not of family 10"},
        {s.NumEdit3, s.Label10, "20", "Tubos", "the group follows its family at once, before it is left"},
        {s.NumEdit3, s.Label10, "10", "<Não cadastrado>", "and back"},
        {s.NumEdit2, s.Label6, "1", "Central", "a warehouse of any company"},
        {s.NumEdit1, s.Label4, "0", "<Todos>", "no material"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        type(c.field, QString::fromLatin1(c.code));
        EXPECT_EQ(c.label->text(), QString::fromUtf8(c.description));
        EXPECT_EQ(color(c.label), c.description[0] == '<' && c.description[1] == 'N' ? QColor(Qt::red) : navy);
    }
    // With all companies chosen any warehouse is found. From here on only those of company 1 are.
    s.selecionaEmpresa(1);
    type(s.NumEdit2, "2");
    EXPECT_EQ(s.Label6->text(), "<Não cadastrado>") << "warehouse 2 belongs to company 2";
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(Screen, ChoosingAnotherCompanyResetsTheWarehouse)
{
    TF_RConsumoObjetoCusto &s = *screen;
    // A warehouse must be resolved first, or the reset below could not be told from the starting
    // state.
    type(s.NumEdit2, "1");
    ASSERT_EQ(s.Label6->text(), "Central");
    s.lcb_Empresa->setCurrentIndex(s.lcb_Empresa->findData(2.0));
    EXPECT_EQ(s.NumEdit2->Value(), 0);
    EXPECT_EQ(s.Label6->text(), "<Todos>");
}

TEST_F(Screen, OptionsEnableAndRelabelEachOther)
{
    TF_RConsumoObjetoCusto &s = *screen;
    // The box starts checked, so it is unchecked first to show that changing the grouping swaps
    // its caption and not its state.
    s.cbFamilia->setChecked(false);
    s.group_opcao->setItemIndex(1);
    EXPECT_EQ(s.cbFamilia->text(), "Exibir Familia");
    EXPECT_FALSE(s.cbFamilia->isChecked()) << "the caption swap leaves the check alone";
    s.group_opcao->setItemIndex(0);
    EXPECT_EQ(s.cbFamilia->text(), "Exibir Objeto de Custo");

    // Now both dependent boxes are unchecked. Turning detail on and off again must leave them
    // checked, which shows that their earlier state is not kept.
    s.cbMaterial->setChecked(false);
    // A real click near the left edge, at half the height, so that it hits the box itself even if
    // the widget is wider than its text.
    QTest::mouseClick(s.CbDetalhe, Qt::LeftButton, {}, QPoint(5, s.CbDetalhe->height() / 2));
    ASSERT_TRUE(s.CbDetalhe->isChecked());
    for (QCheckBox *box : {s.cbFamilia, s.cbMaterial}) {
        EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
        EXPECT_FALSE(box->isEnabled());
    }
    QTest::mouseClick(s.CbDetalhe, Qt::LeftButton, {}, QPoint(5, s.CbDetalhe->height() / 2));
    for (QCheckBox *box : {s.cbFamilia, s.cbMaterial}) {
        EXPECT_EQ(box->checkState(), Qt::Checked) << "earlier choices are not restored";
        EXPECT_TRUE(box->isEnabled());
    }

    // Both positions are taken while the label is still visible, to be compared after it has been
    // hidden.
    const QPoint listAt = s.Memo1->mapTo(screen.get(), QPoint());
    const QPoint buttonAt = s.b_ObjetoCusto->mapTo(screen.get(), QPoint());
    typeCostObjects("   ");
    EXPECT_TRUE(s.ckObjetosFilhos->isEnabled()) << "blanks are text";
    EXPECT_FALSE(s.Label11->isVisible());
    // Hiding the label only posts a request to lay the screen out again. Delivering it here makes
    // the comparison see the final positions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(s.Memo1->mapTo(screen.get(), QPoint()), listAt) << "the list keeps its place";
    EXPECT_EQ(s.b_ObjetoCusto->mapTo(screen.get(), QPoint()), buttonAt) << "and so does its button";
    // Unchecked while it is enabled, so that the check coming back with the empty list can be
    // noticed.
    s.ckObjetosFilhos->setChecked(false);
    typeCostObjects("");
    EXPECT_FALSE(s.ckObjetosFilhos->isEnabled());
    EXPECT_TRUE(s.ckObjetosFilhos->isChecked()) << "an empty list checks it again";
    EXPECT_TRUE(s.Label11->isVisible());
}

TEST_F(Screen, FiltersRunTopToBottomAndTabFollowsThemWithValorBeforeItens)
{
    TF_RConsumoObjetoCusto &s = *screen;
    typeCostObjects("1"); // "Incluir Objetos Filhos" takes the focus only while enabled
    // The second date is left out because it stands beside the first. Positions are mapped to the
    // screen, since the widgets may have different parents; the bottom of each may touch the top
    // of the next but not pass it.
    const QList<QWidget *> topToBottom = {s.lcb_Empresa, s.cxDateEdit1, s.NumEdit3,  s.NumEdit4,   s.NumEdit1,
                                          s.NumEdit2,    s.Memo1,       s.ckObjetosFilhos, s.group_opcao, s.cbFamilia,
                                          s.cbMaterial,  s.CbDetalhe,   s.ckEstoque, s.ckMateriais, s.ckServico,
                                          s.rgp_Valor};
    // Each one wholly below the one before (a box beside another is not below it).
    for (qsizetype i = 1; i < topToBottom.size(); ++i)
        EXPECT_LE(topToBottom[i - 1]->mapTo(&s, QPoint(0, topToBottom[i - 1]->height())).y(),
                  topToBottom[i]->mapTo(&s, QPoint(0, 0)).y())
            << topToBottom[i]->objectName().toStdString() << " is not below "
            << topToBottom[i - 1]->objectName().toStdString();

    // Differs from the list above in two places: the second date follows the first, and the value
    // choice comes before the three item boxes.
    const QList<QWidget *> tabOrder = {s.lcb_Empresa, s.cxDateEdit1, s.cxDateEdit2, s.NumEdit3,  s.NumEdit4,
                                       s.NumEdit1,    s.NumEdit2,    s.Memo1,       s.ckObjetosFilhos, s.group_opcao,
                                       s.cbFamilia,   s.cbMaterial,  s.CbDetalhe,   s.rgp_Valor, s.ckEstoque,
                                       s.ckMateriais, s.ckServico};
    // The filter a focused widget belongs to (a date field's editor, a radio group's buttons).
    auto filterOf = [&](QWidget *w) -> QWidget * {
        // Climbs from the focused widget to its parents until one is a listed filter. Null means
        // that the focus went somewhere else.
        for (; w; w = w->parentWidget())
            if (tabOrder.contains(w))
                return w;
        return nullptr;
    };
    s.lcb_Empresa->setFocus(Qt::TabFocusReason);
    QList<QWidget *> visited{s.lcb_Empresa};
    // There are 17 filters, and some may take more than one Tab. The limit of 40 presses ends the
    // loop if the focus keeps circling without reaching them all.
    for (int presses = 0; presses < 40 && visited.size() < tabOrder.size(); ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *filter = filterOf(QApplication::focusWidget());
        ASSERT_TRUE(filter) << "Tab left the filters for "
                            << QApplication::focusWidget()->objectName().toStdString();
        // Moving within one filter, as between the buttons of a group, counts as one visit.
        if (filter != visited.last())
            visited << filter;
    }
    // Names are compared instead of pointers so that a failure prints both orders in readable
    // form.
    QStringList names, expected;
    for (QWidget *w : visited)
        names << w->objectName();
    for (QWidget *w : tabOrder)
        expected << w->objectName();
    EXPECT_EQ(names.join(u' '), expected.join(u' '));
}

// Esc on an open list closes the list; on the screen itself it still closes the screen.
TEST_F(Screen, EscOnAnOpenListClosesTheListOnly)
{
    TF_RConsumoObjetoCusto &s = *screen;
    s.lcb_Empresa->setFocus(Qt::TabFocusReason);
    s.lcb_Empresa->showPopup();
    // The list sits in a popup window of its own, so it is that window, not the view, whose
    // showing and hiding is followed.
    QWidget *list = s.lcb_Empresa->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The popup may close a moment later, so this waits instead of checking once.
    QTRY_VERIFY(!list->window()->isVisible());
    EXPECT_TRUE(s.isVisible());

    // The list is closed now, so the box does not use the key and it reaches the screen.
    QTest::keyClick(s.lcb_Empresa, Qt::Key_Escape);
    EXPECT_FALSE(s.isVisible());
}

// The screen opens with the focus shown on its first field; a refused run gives it to the field
// that its message names; Ctrl+A selects the whole code.
TEST_F(Screen, FocusIsShownFirstOnEmpresaThenOnTheFieldRefused)
{
    TF_RConsumoObjetoCusto &s = *screen;
    EXPECT_TRUE(s.lcb_Empresa->hasFocus());
    EXPECT_TRUE(s.testAttribute(Qt::WA_KeyboardFocusChange)) << "the focus frame is drawn";

    struct Case
    {
        const char *inicial, *final;
        QWidget *focused;
    };
    // An unreadable end puts the focus on the second date. A blank start, or a start later than
    // the end, puts it on the first.
    const Case cases[] = {{"01/01/2026", "31/02/2026", s.cxDateEdit2->lineEdit()},
                          {"", "31/01/2026", s.cxDateEdit1->lineEdit()},
                          {"31/01/2026", "01/01/2026", s.cxDateEdit1->lineEdit()}};
    for (const Case &c : cases) {
        // Moves the focus away before each run. The last two cases expect the same editor, and the
        // second of them would otherwise pass without any move.
        s.lcb_Empresa->setFocus(Qt::TabFocusReason);
        setDates(QString::fromLatin1(c.inicial), QString::fromLatin1(c.final));
        visualiza();
        EXPECT_TRUE(c.focused->hasFocus()) << c.inicial << " a " << c.final << ": focus on "
                                           << QApplication::focusWidget()->objectName().toStdString();
    }
    // The period must be valid here, because the items are checked only after it.
    setDates("01/01/2026", "31/01/2026");
    s.ckEstoque->setChecked(false);
    visualiza();
    EXPECT_TRUE(s.ckEstoque->hasFocus());
    // Three refused periods and one run without items; messages are not cleared in this test.
    EXPECT_EQ(messages.size(), 4);

    type(s.NumEdit1, "100");
    s.NumEdit1->setFocus(Qt::TabFocusReason);
    // Leaves the caret inside the code with nothing selected, so the selection found below can
    // come only from Ctrl+A.
    s.NumEdit1->setCursorPosition(1);
    s.NumEdit1->deselect();
    QTest::keyClick(s.NumEdit1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(s.NumEdit1->selectedText(), "100");
}

// Enter leaves the cost-object list, as in every field; Ctrl+Enter and Shift+Enter start a new line.
TEST_F(Screen, CtrlOrShiftEnterStartANewCostObjectLine)
{
    TF_RConsumoObjetoCusto &s = *screen;
    s.Memo1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(s.Memo1, "1");
    // Both Enter keys are covered: the main one with Ctrl here, the one on the keypad with Shift
    // below.
    QTest::keyClick(s.Memo1, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(s.Memo1, "2");
    QTest::keyClick(s.Memo1, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    QTest::keyClicks(s.Memo1, "10");
    EXPECT_EQ(s.Memo1->toPlainText(), "1\n2\n10");
    EXPECT_TRUE(s.Memo1->hasFocus());
    EXPECT_TRUE(s.Memo1->toolTip().contains("Ctrl+Enter"));

    // Without a modifier the same key moves the focus on and adds no line, so the text stays as it
    // was.
    QTest::keyClick(s.Memo1, Qt::Key_Return);
    EXPECT_FALSE(s.Memo1->hasFocus());
    EXPECT_EQ(s.Memo1->toPlainText(), "1\n2\n10");
    visualiza();
    ASSERT_EQ(outputs.size(), 1) << failures.join('\n').toStdString();
    EXPECT_EQ(outputs[0].captions["lblObjetoCusto"], "1 - 2 - 10");
}

// A screen closed by its user is opened again as it was left; a screen never shown (the batch)
// starts from the defaults.
TEST_F(Screen, ReopensWithTheFiltersLastLeftButTheBatchStartsFromTheDefaults)
{
    TF_RConsumoObjetoCusto &s = *screen;
    // The company is set before the other filters because choosing one resets the warehouse. The
    // result confirms that company 2 is offered to this login.
    ASSERT_TRUE(s.selecionaEmpresa(2));
    setDates("01/01/2026", "31/01/2026");
    type(s.NumEdit3, "10");
    type(s.NumEdit1, "100");
    typeCostObjects("1\n2");
    s.ckObjetosFilhos->setChecked(false);
    s.group_opcao->setItemIndex(1);
    s.CbDetalhe->setChecked(true);
    s.ckMateriais->setChecked(true);
    s.rgp_Valor->setItemIndex(1);
    button("B_Sair")->click();
    ASSERT_FALSE(s.isVisible());

    // The old screen is destroyed by this assignment, so the reference s must not be used after
    // it.
    screen = makeScreen();
    TF_RConsumoObjetoCusto &again = *screen;
    EXPECT_EQ(again.codigoEmpresa(), 2);
    EXPECT_EQ(again.cxDateEdit1->date(), QDate(2026, 1, 1));
    EXPECT_EQ(again.cxDateEdit2->date(), QDate(2026, 1, 31));
    EXPECT_EQ(again.NumEdit3->Value(), 10);
    // Codes alone are not enough: the descriptions must be back as well, without the user entering
    // the fields.
    EXPECT_EQ(again.Label8->text(), "Elétricos");
    EXPECT_EQ(again.Label4->text(), "Cabo");
    // A code field never touched comes back empty, not as 0.
    EXPECT_TRUE(again.NumEdit4->text().isEmpty());
    EXPECT_EQ(again.Memo1->toPlainText(), "1\n2");
    EXPECT_TRUE(again.ckObjetosFilhos->isEnabled());
    EXPECT_FALSE(again.ckObjetosFilhos->isChecked());
    EXPECT_EQ(again.group_opcao->ItemIndex(), 1);
    EXPECT_EQ(again.cbFamilia->text(), "Exibir Familia");
    EXPECT_TRUE(again.CbDetalhe->isChecked());
    // Restoring the detail box must also bring its effect on the boxes it governs.
    EXPECT_EQ(again.cbFamilia->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(again.ckEstoque->isChecked());
    EXPECT_TRUE(again.ckMateriais->isChecked());
    EXPECT_EQ(again.rgp_Valor->ItemIndex(), 1);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

    TF_RConsumoObjetoCusto batch; // filled as the batch fills it, never shown
    // Called directly because the screen is never shown. It fills the defaults even though filters
    // were stored just above for the same login.
    batch.FormShow();
    EXPECT_EQ(batch.codigoEmpresa(), 0);
    EXPECT_EQ(batch.cxDateEdit1->date(), QDate::currentDate());
    EXPECT_TRUE(batch.Memo1->toPlainText().isEmpty());
    EXPECT_EQ(batch.group_opcao->ItemIndex(), 0);
}

// Clerks share a workstation account: each ERP login finds its own filters, never another's cost
// objects (which its rights may refuse).
TEST_F(Screen, RemembersTheFiltersPerLogin)
{
    typeCostObjects("1\n2");
    type(screen->NumEdit3, "10");
    button("B_Sair")->click();

    data.switchLibraryLogin(QStringLiteral("JOAO.SOUZA"));
    screen = makeScreen();
    // Nothing has been stored for this login yet, so it gets the defaults and not the filters that
    // were just saved.
    EXPECT_TRUE(screen->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(screen->NumEdit3->Value(), 0);
    // The second login saves a list of its own. Coming back to the first one then shows that
    // neither overwrote the other.
    typeCostObjects("4");
    button("B_Sair")->click();

    data.switchLibraryLogin(QStringLiteral("ANA.SILVA"));
    screen = makeScreen();
    EXPECT_EQ(screen->Memo1->toPlainText(), "1\n2");
    EXPECT_EQ(screen->NumEdit3->Value(), 10);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// Whose filters they are: the login, and the database whatever session reaches it.
TEST_F(Screen, FiltersAreKeptPerLoginAndDatabase)
{
    // The scope is the login, an @ and the identity of the database, and it follows the login that
    // is current at the moment of the call.
    const QString ana = report::ScreenMemory::scope();
    EXPECT_TRUE(ana.startsWith("ANA.SILVA@")) << ana.toStdString();
    data.switchLibraryLogin(QStringLiteral("JOAO.SOUZA"));
    const QString joao = report::ScreenMemory::scope();
    EXPECT_TRUE(joao.startsWith("JOAO.SOUZA@")) << joao.toStdString();
    // section with only a start index returns everything after the first @, so the whole database
    // part is compared.
    EXPECT_EQ(joao.section(u'@', 1), ana.section(u'@', 1)) << "the same database";

    ServerFixtureDatabase other;
    const QString here = db::connectionIdentity(data.connection());
    // An empty identity would make every database look the same, and their filters would be mixed.
    EXPECT_FALSE(here.isEmpty());
    EXPECT_NE(db::connectionIdentity(other.open()), here);
}

// A host may end without closing the screen: the filters of the last run are kept all the same.
TEST_F(Screen, ARunKeepsTheFiltersBeforeAnyClose)
{
    setDates("01/01/2026", "31/01/2026");
    screen->group_opcao->setItemIndex(1);
    // The run itself stores the filters; the screen is not closed at any point in this test.
    visualiza();
    ASSERT_EQ(outputs.size(), 1) << failures.join('\n').toStdString();

    // The new screen is shown before the old one is destroyed, so what it restores can come only
    // from the run.
    screen = makeScreen(); // the first one destroyed unclosed
    EXPECT_EQ(screen->cxDateEdit1->date(), QDate(2026, 1, 1));
    EXPECT_EQ(screen->group_opcao->ItemIndex(), 1);
}

} // namespace
