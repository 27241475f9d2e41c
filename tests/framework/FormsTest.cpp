/*
 * Exercises the two base windows, the plain single window and the report screen, through small
 * subclasses that fill the client area with the same set of controls. Keys and clicks go in at the
 * widgets; the subclasses override the button handlers to record what arrives, so a test can tell
 * a dropped click from a handled one. Failures thrown by a handler end up in an ExceptionRecorder,
 * and message boxes are answered by a ModalWatcher. Both have to exist before the click that needs
 * them, since a modal box blocks the click until it is closed.
 */
#include "BeepCounter.h"
#include "ExceptionRecorder.h"
#include "ModalWatcher.h"

#include "framework/EAbort.h"
#include "framework/Guard.h"
#include "framework/OkMessage.h"
#include "framework/ScreenPermission.h"
#include "framework/TDateField.h"
#include "framework/TF_Print_Form.h"
#include "framework/TF_Single_Form5.h"
#include "framework/TNumEdit.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// One control of each kind, in tab order: line edit, numeric edit, date field, memo, grid, line edit.
struct Controls
{
    QLineEdit *first;
    TNumEdit *number;
    TDateField *date;
    QTextEdit *memo;
    QTableView *grid;
    QLineEdit *last;
    // Two rows of three columns, enough to see the column wrap while the row stays put.
    QStandardItemModel model{2, 3};

    explicit Controls(QWidget *area)
    {
        // Qt's default tab order follows the order in which the widgets are created, so reordering
        // these lines changes where Enter leads.
        auto *layout = new QVBoxLayout(area);
        layout->addWidget(first = new QLineEdit(area));
        layout->addWidget(number = new TNumEdit(area));
        layout->addWidget(date = new TDateField(area));
        layout->addWidget(memo = new QTextEdit(area));
        layout->addWidget(grid = new QTableView(area));
        layout->addWidget(last = new QLineEdit(area));
        grid->setModel(&model);
    }
};

// A failed ASSERT returns from this helper only; the calling test carries on with an inactive
// window.
template <typename Form>
void showActive(Form &form)
{
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

void pressEnter(QWidget *target = nullptr)
{
    // The focus widget is looked up at the time of the call, so repeated calls follow the focus
    // from control to control.
    QTest::keyClick(target ? target : QApplication::focusWidget(), Qt::Key_Return);
}

// Counts the calls of the exit handler and still lets the base class do its work. The controls are
// built in a member initializer, which works because the base class, and with it the client area,
// is constructed first.
class SingleForm : public TF_Single_Form5
{
public:
    int sairClicks = 0;
    Controls controls{clientArea()};

protected:
    void B_SairClick(QObject *sender) override
    {
        ++sairClicks;
        TF_Single_Form5::B_SairClick(sender);
    }
};

// Records the sender's name for the two report buttons, and lets a test plug in what the view
// button does. The name is noted before `action` runs, so an action that throws still leaves its
// entry in `calls`.
class PrintForm : public TF_Print_Form
{
public:
    Controls controls{clientArea()};
    QStringList calls;
    std::function<void(QObject *)> action;

    PrintForm() { setObjectName("F_Teste"); }
    QToolButton *button(const char *name) { return findChild<QToolButton *>(name); }
    bool busy() const { return BotaoClicado; }

protected:
    void B_VisualizaClick(QObject *sender) override
    {
        TF_Print_Form::B_VisualizaClick(sender);
        calls << sender->objectName();
        if (action)
            action(sender);
    }
    void B_ImprimeClick(QObject *sender) override
    {
        TF_Print_Form::B_ImprimeClick(sender);
        calls << sender->objectName();
    }
};

} // namespace

TEST(EnterAsTab, MovesToTheNextControlInEveryKindOfControl)
{
    SingleForm form;
    Controls &c = form.controls;
    showActive(form);
    // Spies on the signal that a line edit emits when it handles Enter itself.
    QSignalSpy returnPressed(c.first, &QLineEdit::returnPressed);
    BeepCounter beeps;

    c.first->setFocus();
    pressEnter();
    EXPECT_TRUE(c.number->hasFocus());
    EXPECT_EQ(returnPressed.count(), 0); // the control never sees the Enter
    pressEnter();
    EXPECT_EQ(beeps.count, 0); // nor does the numeric edit refuse it
    EXPECT_TRUE(c.date->lineEdit()->hasFocus());
    pressEnter();
    EXPECT_TRUE(c.memo->hasFocus());
}

TEST(EnterAsTab, MemoOfASingleWindowTakesANewLine)
{
    SingleForm form;
    showActive(form);
    form.controls.memo->setFocus();
    QTest::keyClicks(form.controls.memo, "a");
    pressEnter();
    QTest::keyClicks(form.controls.memo, "b");
    EXPECT_TRUE(form.controls.memo->hasFocus());
    EXPECT_EQ(form.controls.memo->toPlainText(), "a\nb");
}

TEST(EnterAsTab, MemoOfAReportScreenMovesOn)
{
    PrintForm form;
    showActive(form);
    form.controls.memo->setFocus();
    QTest::keyClicks(form.controls.memo, "12");
    // Enter with Ctrl or Shift is the way to stay in the memo here, since plain Enter is taken as
    // Tab.
    for (Qt::KeyboardModifier newLine : {Qt::ControlModifier, Qt::ShiftModifier}) {
        QTest::keyClick(form.controls.memo, Qt::Key_Return, newLine); // left to the memo
        EXPECT_TRUE(form.controls.memo->hasFocus());
    }
    // Resets the text, so the comparison below shows whether the plain Enter left anything behind.
    form.controls.memo->setPlainText("12");
    pressEnter();
    EXPECT_TRUE(form.controls.grid->hasFocus());
    EXPECT_EQ(form.controls.memo->toPlainText(), "12");
    form.controls.last->setFocus();
    pressEnter();
    EXPECT_TRUE(form.controls.first->hasFocus()); // the tab order wraps around
}

TEST(EnterAsTab, GridSelectsTheNextColumnAndWraps)
{
    // The same steps run once on the single window and once on the report screen; the grid behaves
    // alike in both, unlike the memo.
    for (int kind = 0; kind < 2; ++kind) {
        SingleForm single;
        PrintForm print;
        QDialog &form = kind == 0 ? static_cast<QDialog &>(single) : print;
        Controls &c = kind == 0 ? single.controls : print.controls;
        showActive(form);
        c.grid->setFocus();
        c.grid->setCurrentIndex(c.model.index(1, 0));
        // Starting from column 0 of three, Enter goes to 1 and 2, wraps to 0 within row 1 and goes
        // on to 1.
        const int expected[] = {1, 2, 0, 1};
        for (int column : expected) {
            pressEnter(c.grid);
            EXPECT_EQ(c.grid->currentIndex().column(), column);
            EXPECT_EQ(c.grid->currentIndex().row(), 1);
            EXPECT_TRUE(c.grid->hasFocus());
        }
    }
}

TEST(SingleForm, EscClosesLikeSair)
{
    // The plus sign turns each lambda into a function pointer, which gives the braced list a
    // single element type. The targets include the memo and the numeric edit because both have key
    // handling of their own that could swallow Esc.
    for (QWidget *(*target)(SingleForm &) : {+[](SingleForm &f) -> QWidget * { return f.controls.first; },
                                             +[](SingleForm &f) -> QWidget * { return f.controls.memo; },
                                             +[](SingleForm &f) -> QWidget * { return f.controls.number; }}) {
        // A new window for each target, since Esc closes it and the click count has to start at
        // zero.
        SingleForm form;
        showActive(form);
        target(form)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.sairClicks, 1);
    }
    SingleForm form;
    showActive(form);
    QTest::mouseClick(form.findChild<QToolButton *>("B_Sair"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    // A count of one shows that button and key go through the same handler, and that closing does
    // not call it a second time.
    EXPECT_EQ(form.sairClicks, 1);
}

TEST(PrintForm, UnboundMenuEntriesDoNothing)
{
    PrintForm form;
    showActive(form);
    form.controls.first->setFocus();
    QTest::keyClick(form.controls.first, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(form.controls.first, Qt::Key_P, Qt::ControlModifier);
    // QDialog closes on Esc by default, so the report screen has to hold the key back to stay
    // open.
    QTest::keyClick(form.controls.first, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.calls.isEmpty());

    QTest::mouseClick(form.button("B_Visualiza"), Qt::LeftButton);
    QTest::mouseClick(form.button("B_Imprime"), Qt::LeftButton);
    // The same handlers do answer the mouse, so the empty list above means that the keys were
    // ignored and not that recording failed.
    EXPECT_EQ(form.calls, QStringList({"B_Visualiza", "B_Imprime"}));
    QTest::mouseClick(form.button("B_Sair"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST(PrintForm, AcceleratorsReachTheGuardedDispatch)
{
    PrintForm form;
    showActive(form);
    form.controls.first->setFocus();
    QTest::keyClick(form.controls.first, Qt::Key_V, Qt::AltModifier);
    QTest::keyClick(form.controls.first, Qt::Key_I, Qt::AltModifier);
    // A button triggered by its mnemonic may deliver the click only once the event loop runs, so
    // the check polls instead of comparing at once.
    QTRY_COMPARE(form.calls.size(), 2);
    EXPECT_EQ(form.calls, QStringList({"B_Visualiza", "B_Imprime"}));
}

// The first click opens a message box, whose nested event loop lets the watcher's timer fire. From
// there the test clicks both buttons again while the first handler is still running, then closes
// the box so that the first click can return.
TEST(PrintForm, SecondClickWhileAModalWindowIsOpenIsDropped)
{
    ExceptionRecorder recorder;
    PrintForm form;
    showActive(form);
    form.action = [&](QObject *) { showOkMessage(QMessageBox::Information, "primeira"); };
    ModalWatcher watcher;
    watcher.onModal = [&](QWidget *modal) {
        EXPECT_TRUE(form.busy());
        form.button("B_Visualiza")->click();
        form.button("B_Imprime")->click();
        // Without this the message box would stay open and the click below would never return.
        static_cast<QDialog *>(modal)->accept();
    };
    form.button("B_Visualiza")->click();
    EXPECT_EQ(form.calls, QStringList{"B_Visualiza"});
    EXPECT_TRUE(recorder.failures.isEmpty()); // dropped silently
    EXPECT_FALSE(form.busy());

    // With the action gone no box comes up, and a second entry proves that the busy flag was
    // released.
    form.action = nullptr;
    form.button("B_Visualiza")->click();
    EXPECT_EQ(form.calls.size(), 2);
}

// The flag has to be cleared on the way out of an exception too; if it stayed set, later clicks
// would be dropped and the screen would seem dead.
TEST(PrintForm, FailingActionClearsTheBusyFlag)
{
    ExceptionRecorder recorder;
    PrintForm form;
    showActive(form);
    form.action = [](QObject *) { throw std::runtime_error("falha no relatório"); };
    form.button("B_Visualiza")->click();
    EXPECT_EQ(recorder.failures, QStringList{QString::fromUtf8("falha no relatório")});
    EXPECT_FALSE(form.busy());

    form.action = [](QObject *) { throw EAbort(); };
    form.button("B_Visualiza")->click();
    // EAbort ends the action without a report, so the count stays at the one failure from before.
    EXPECT_EQ(recorder.failures.size(), 1);
    form.action = nullptr;
    form.button("B_Visualiza")->click();
    // Three clicks and three entries: neither failure blocked the click after it.
    EXPECT_EQ(form.calls.size(), 3);
}

// Values are checked when a control is left, so the exit step has to run before the report reads
// them. The shared list keeps the sequence of the two events.
TEST(PrintForm, FocusLeavesTheControlBeforeTheAction)
{
    ExceptionRecorder recorder;
    PrintForm form;
    showActive(form);
    QStringList order;
    QObject::connect(form.controls.number, &TNumEdit::exited, [&] { order << "exit"; });
    form.action = [&](QObject *) { order << "action"; };
    form.controls.number->setFocus();
    QTest::keyClicks(form.controls.number, "42");
    QTest::mouseClick(form.button("B_Visualiza"), Qt::LeftButton);
    EXPECT_EQ(order, QStringList({"exit", "action"}));
    EXPECT_FALSE(form.controls.number->hasFocus());
}

TEST(PrintForm, FailingExitStepStopsTheAction)
{
    ExceptionRecorder recorder;
    PrintForm form;
    showActive(form);
    // The slot throws inside a guarded connection, so the failure is reported there, and the
    // button dispatch must still learn of it and stop.
    guardedConnect(form.controls.number, &TNumEdit::exited, &form,
                   [] { throw std::runtime_error("sem acesso à tabela"); });
    form.controls.number->setFocus();
    // click() moves no focus by itself, so the exit step seen here is set off by the form's own
    // dispatch.
    form.button("B_Visualiza")->click();
    EXPECT_TRUE(form.calls.isEmpty());
    // One entry only: the failure is not reported a second time by the button's own guard.
    EXPECT_EQ(recorder.failures, QStringList{QString::fromUtf8("sem acesso à tabela")});
    EXPECT_FALSE(form.busy());
}

TEST(PrintForm, ButtonsFollowThePermissionOnShow)
{
    QStringList asked;
    // Refuses whatever is asked and notes the question as action@screen, where the screen is the
    // form's object name.
    ScreenPermission::setCheck([&](const QString &acao, const QString &tela) {
        asked << acao + "@" + tela;
        return false;
    });
    PrintForm form;
    showActive(form);
    // The check is application-wide and refers to the local list, so it is taken out before the
    // assertions and must not outlive this test.
    ScreenPermission::setCheck({});
    EXPECT_FALSE(form.button("B_Visualiza")->isEnabled());
    EXPECT_FALSE(form.button("B_Imprime")->isEnabled());
    // Two entries, one for each of the two report buttons.
    EXPECT_EQ(asked, QStringList({"print@F_Teste", "print@F_Teste"}));

    // Permission is looked up at each showing, so with no check installed the second showing
    // enables the buttons again.
    form.hide();
    showActive(form);
    EXPECT_TRUE(form.button("B_Visualiza")->isEnabled());
    EXPECT_TRUE(form.button("B_Imprime")->isEnabled());
}

TEST(PrintForm, ShowModalReturnsAFailingShowStepToTheCaller)
{
    // Throws after the base class step, when the form is already on its way to being shown.
    struct FailingShow : PrintForm
    {
        void FormShow() override
        {
            PrintForm::FormShow();
            throw std::runtime_error("sem conexão");
        }
    } form;
    // Exceptions must not travel through Qt's event handling, so ShowModal has to carry the
    // failure across and throw it again to its caller, leaving no window behind.
    EXPECT_THROW(form.ShowModal(), std::runtime_error);
    EXPECT_FALSE(form.isVisible());
}

TEST(PrintForm, CarriesItsComponentNames)
{
    PrintForm form;
    // findChild looks the components up by object name, so renaming one breaks such lookups
    // without a compile error.
    for (const char *name : {"Panel_ToolBar", "Panel_TopToolBar", "ToolBar1", "Bevel_Panel", "B_Visualiza",
                             "B_Imprime", "ToolButton7", "B_Sair", "PopupMenu1", "Visualiza1", "Imprime1", "N1",
                             "Sair1"})
        EXPECT_NE(form.findChild<QObject *>(name), nullptr) << name;
    // Its toolbar starts straight with the first button, without the plain windows' thin gap.
    EXPECT_EQ(form.findChild<QObject *>("Panel_Separator_1"), nullptr);
    EXPECT_EQ(form.button("B_Visualiza")->toolTip(), QString::fromUtf8("Exibe o relatório no vídeo"));
    EXPECT_TRUE(form.button("B_Visualiza")->font().bold());

    SingleForm single;
    for (const char *name : {"Panel_ToolBar", "Panel_TopToolBar", "ToolBar1", "Panel_Separator_1", "Bevel_Panel",
                             "B_Sair", "PopupMenu3", "Sair1"})
        EXPECT_NE(single.findChild<QObject *>(name), nullptr) << name;
    EXPECT_EQ(single.findChild<QToolButton *>("B_Sair")->toolTip(), "Fechar a tela");
}

// The whole toolbar strip is white, from its top band down to the line at its bottom, beside the
// buttons as well as under them.
TEST(PrintForm, ToolBarStripIsWhite)
{
    for (QWidget *form : std::initializer_list<QWidget *>{new PrintForm, new SingleForm}) {
        // Owns the form for this round, so it is deleted even when the assertion below returns
        // early.
        std::unique_ptr<QWidget> owner(form);
        form->resize(500, 200);
        form->show();
        auto *strip = form->findChild<QWidget *>("Panel_ToolBar");
        ASSERT_NE(strip, nullptr);
        const QImage image = form->grab().toImage();
        // The picture covers the whole form, so the strip's corner is translated into the form's
        // coordinates first.
        const QPoint origin = strip->mapTo(form, QPoint());
        // The line at the bottom is not white and is left out of the scan.
        const int bevel = form->findChild<QWidget *>("Bevel_Panel")->height();
        QStringList grey;
        for (int y = 0; y < strip->height() - bevel; ++y) {
            // Samples one column ten pixels from the right end. At a form width of 500 that lies
            // beside the buttons, where a background left unpainted would show.
            const QColor c = image.pixelColor(origin + QPoint(strip->width() - 10, y));
            if (c != QColor(Qt::white))
                grey << QStringLiteral("y %1: %2").arg(y).arg(c.name());
        }
        EXPECT_TRUE(grey.isEmpty()) << form->metaObject()->className() << " " << grey.join(", ").toStdString();
    }
}
