/*
 * Exercises the lookup dialog that returns a single value, by keyboard, mouse and menus, and
 * checks both that value and the SQL the dialog builds. openMaterials() runs the given steps while
 * the dialog is up; they have to accept or reject it, as Open() hands back its value only after
 * that. Many cases rest on how a search ends: one row is accepted at once, several leave the
 * dialog open with the focus in the search box, and none moves the focus to the grid. Within a
 * test the same dialog is opened repeatedly; its case option carries over, while the search word
 * is emptied.
 */
#include "LookupFixture.h"

#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/LookupGridModel.h"

#include "dataaccess/Query.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

struct PesquisaGlobal5 : LookupFixture
{
    TF_PesquisaGlobal5 dialog;

    // Opens the material lookup as the report screen does, running `steps` while it is shown.
    db::Variant openMaterials(const std::function<void()> &steps, pgStyle style = pgWordSearch, int defaultOperator = 3)
    {
        WhenShown shown(&dialog, steps);
        // Fields count from 1: the result comes from field 1, the code, and the search starts on
        // field 2, the name. Operator 3 is Contendo, at index 2 of ComboBox2.
        const db::Variant result = dialog.Open(materials(), 1, 2, defaultOperator, style, QString());
        EXPECT_TRUE(shown.ran);
        return result;
    }
    void type(const QString &word) { dialog.Word_Search->setText(word); }
    // Asks the dialog, not the application, so the answer does not depend on the window being
    // active.
    QWidget *focus() const { return dialog.focusWidget(); }
};

} // namespace

TEST_F(PesquisaGlobal5, KeysAndGestures)
{
    enum Outcome { Accepted, Cancelled, StaysOpen };
    struct Case
    {
        const char *name;
        QString word;
        std::function<void(PesquisaGlobal5 &)> act;
        Outcome outcome;
        QVariant result;       // for an accepted dialog (invalid: Null)
        const char *focusName; // for a dialog left open
    };
    // Builds a step that gives the named widget the focus and then presses one key on it. The name
    // and key are captured by value, as the step runs long after this call has returned.
    const auto key = [](const char *target, int k) {
        return [target, k](PesquisaGlobal5 &t) {
            QWidget *w = QString::fromLatin1(target) == QLatin1String("DBGrid1") ? static_cast<QWidget *>(t.dialog.DBGrid1)
                                                                                 : t.dialog.findChild<QWidget *>(target);
            w->setFocus();
            QTest::keyClick(w, Qt::Key(k));
        };
    };
    const Case cases[] = {
        {"Enter in the search box, one match: accepted at once", "SEXTAV", key("Word_Search", Qt::Key_Return), Accepted, 3, ""},
        {"Enter in the search box, two matches: focus stays", "VÁLVULA", key("Word_Search", Qt::Key_Return), StaysOpen, {}, "Word_Search"},
        {"Enter in the search box, no match: focus to the grid", "XYZ", key("Word_Search", Qt::Key_Return), StaysOpen, {}, "DBGrid1"},
        {"Enter in the grid accepts the current row", "", key("DBGrid1", Qt::Key_Return), Accepted, 4, ""},
        {"Enter in the field list accepts", "", key("ComboBox1", Qt::Key_Enter), Accepted, 4, ""},
        {"Enter on a case option accepts", "", key("RadioIdentico", Qt::Key_Return), Accepted, 4, ""},
        {"F3 in the grid searches", "SEXTAV", key("DBGrid1", Qt::Key_F3), Accepted, 3, ""},
        {"Esc cancels", "", key("DBGrid1", Qt::Key_Escape), Cancelled, {}, ""},
        {"Esc in the search box cancels", "SEXTAV", key("Word_Search", Qt::Key_Escape), Cancelled, {}, ""},
        {"double click accepts", "",
         [](PesquisaGlobal5 &t) {
             // Row 2 of the full list holds code 5, not the 4 of the first row, so the result
             // shows that the clicked row is the one returned.
             t.dialog.DBGrid1->setCurrentRow(2);
             const QRect cell = t.dialog.DBGrid1->visualRect(t.dialog.DBGrid1->model()->index(2, 1));
             QTest::mouseClick(t.dialog.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
             QTest::mouseDClick(t.dialog.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
         },
         Accepted, 5, ""},
        {"the close box cancels", "", [](PesquisaGlobal5 &t) { t.dialog.close(); }, Cancelled, {}, ""},
        {"OK button", "", [](PesquisaGlobal5 &t) { t.dialog.B_OK->click(); }, Accepted, 4, ""},
        {"Cancel button", "", [](PesquisaGlobal5 &t) { t.dialog.B_Cancela->click(); }, Cancelled, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both are noted inside the steps, before reject() hides a dialog left open; afterwards
        // the outcomes could not be told apart.
        bool open = false;
        QString focusName;
        const db::Variant result = openMaterials([&] {
            type(c.word);
            c.act(*this);
            open = dialog.isVisible();
            focusName = focus() ? focus()->objectName() : QString();
            if (open)
                dialog.reject();
        });
        if (c.outcome == StaysOpen) {
            EXPECT_TRUE(open);
            EXPECT_EQ(focusName, QString::fromLatin1(c.focusName));
        } else {
            EXPECT_FALSE(open);
            // An accepted row must give a value and a cancelled dialog Null, which the case marks
            // with an invalid QVariant.
            EXPECT_EQ(result.isNull(), !c.result.isValid());
            if (c.result.isValid()) {
                EXPECT_EQ(result.toInt64(), c.result.toLongLong());
            }
        }
    }
}

TEST_F(PesquisaGlobal5, OpenWrapsTheQueryAndPresetsTheControls)
{
    type(QStringLiteral("antiga")); // left from the last search
    openMaterials([&] {
        // The caller's SQL becomes an inner select, so the dialog can filter and sort by the
        // titles it shows. The last two lines start out as bare markers; a search or a title click
        // adds its clause right after its own marker, and the marker stays.
        EXPECT_EQ(dialog.Query->sql(), (QStringList{"SELECT * FROM (", materials(), ")", "/* Clausula WHERE */",
                                                    "/* Clausula ORDER BY */"}));
        EXPECT_EQ(dialog.ComboBox1->currentText(), "Material");
        EXPECT_EQ(dialog.ComboBox2->currentText(), "Contendo");
        EXPECT_EQ(dialog.ComboBox2->count(), 9);
        EXPECT_EQ(dialog.searchFlag(), 1);
        EXPECT_EQ(focus(), dialog.Word_Search);
        EXPECT_EQ(dialog.Word_Search->text(), QString()) << "an unfiltered list under an empty box";
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 7);
        // An empty box disables the button, yet F3 still runs a search with an empty word, which
        // lists every row.
        EXPECT_FALSE(dialog.B_Localiza->isEnabled());
        type(QStringLiteral("antiga"));
        EXPECT_TRUE(dialog.B_Localiza->isEnabled());
        type(QString());
        EXPECT_FALSE(dialog.B_Localiza->isEnabled());
        EXPECT_EQ(dialog.windowTitle(), "Pesquisa ");
        EXPECT_EQ(dialog.size(), QSize(540, 438));
        QHeaderView *titles = dialog.DBGrid1->horizontalHeader();
        EXPECT_TRUE(titles->font().bold());
        EXPECT_EQ(titles->sectionResizeMode(0), QHeaderView::Interactive);
        dialog.reject();
    });
}

TEST_F(PesquisaGlobal5, SearchAndSortTextsAndTheBoundValue)
{
    openMaterials([&] {
        // The word is trimmed at both ends and otherwise kept as typed. Finalizado puts the
        // wildcard in front, so the bound value starts with % and ends in TABLE without the blank.
        // The quote and the semicolon travel in the parameter, while the SQL text names only
        // :VALOR_PESQUISA.
        type(QStringLiteral("  o'x%; DROP TABLE "));
        dialog.RadioIdentico->setChecked(true);
        dialog.ComboBox2->setCurrentIndex(1); // Finalizado
        QTest::keyClick(dialog.Word_Search, Qt::Key_F3);
        const QStringList afterSearch = dialog.Query->sql();
        EXPECT_EQ(afterSearch.mid(3), (QStringList{"/* Clausula WHERE */", "WHERE \"Material\" LIKE :VALOR_PESQUISA",
                                                   "/* Clausula ORDER BY */"}));
        EXPECT_EQ(dialog.Query->paramByName("VALOR_PESQUISA").value().toString(), "%o'x%; DROP TABLE");
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 0);

        // A title sort keeps the filter and binds the held value again.
        type(QStringLiteral("VÁLVULA"));
        // Iniciado with the exact case lists codes 1 and 2 but not 7, which is written in small
        // letters. These two rows must survive the title click below, which runs the query again.
        dialog.ComboBox2->setCurrentIndex(0); // Iniciado
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        emit dialog.DBGrid1->horizontalHeader()->sectionClicked(0);
        EXPECT_EQ(dialog.Query->sql().mid(3), (QStringList{"/* Clausula WHERE */", "WHERE \"Material\" LIKE :VALOR_PESQUISA",
                                                           "/* Clausula ORDER BY */", "ORDER BY \"Código\""}));
        EXPECT_EQ(gridRows(dialog.DBGrid1), (QStringList{"1|VÁLVULA ESFERA 1/2", "2|VÁLVULA GAVETA 1"}));
        // A search after the sort keeps the sort.
        dialog.ComboBox2->setCurrentIndex(2);
        type(QString());
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        // The clause set by the title click is still the last line after a new search, so the
        // filter and the sort change independently.
        EXPECT_EQ(dialog.Query->sql().last(), "ORDER BY \"Código\"");
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 7) << "an empty word lists every row";
        EXPECT_EQ(dialog.DBGrid1->currentRow(), 0);
        dialog.reject();
    });
    EXPECT_FALSE(dialog.Query->isActive());
}

TEST_F(PesquisaGlobal5, CaseOptionsFindAccentedWords)
{
    struct Case { QRadioButton *TF_PesquisaGlobal5::*option; QString word; QStringList rows; };
    // With the case ignored, válvula finds 1, 2 and 7, the last one stored in small letters; with
    // the exact case it finds only 7. Accented letters must fold as well, or VÁLVULA and CAÇAMBA
    // would be missed.
    const Case cases[] = {
        {&TF_PesquisaGlobal5::RadioMaiuscula, QStringLiteral("válvula"),
         {"1|VÁLVULA ESFERA 1/2", "2|VÁLVULA GAVETA 1", "7|válvula de pé"}},
        {&TF_PesquisaGlobal5::RadioMinuscula, QStringLiteral("CAÇAMBA"), {"5|CAÇAMBA METÁLICA"}},
        {&TF_PesquisaGlobal5::RadioIdentico, QStringLiteral("válvula"), {"7|válvula de pé"}},
        {&TF_PesquisaGlobal5::RadioIdentico, QStringLiteral("VÁLVULA E"), {"1|VÁLVULA ESFERA 1/2"}},
    };
    for (const Case &c : cases) {
        QStringList rows;
        openMaterials([&] {
            (dialog.*c.option)->setChecked(true);
            type(c.word);
            dialog.B_Localiza->click();
            if (dialog.isVisible()) {
                rows = gridRows(dialog.DBGrid1);
                dialog.reject();
            } else { // one row: accepted at once
                // The rows can still be read here, inside the steps, after the dialog has closed.
                // value() gives an empty text for a row that does not exist, so a wrong state
                // fails the comparison instead of going out of range.
                rows << gridRows(dialog.DBGrid1).value(dialog.DBGrid1->currentRow());
            }
        });
        EXPECT_EQ(rows, c.rows) << c.word.toStdString();
    }
    EXPECT_TRUE(dialog.RadioIdentico->isChecked()) << "the case option is kept between calls";
}

TEST_F(PesquisaGlobal5, RowidIsHiddenYetCounted)
{
    WhenShown shown(&dialog, [&] {
        EXPECT_EQ(dialog.ComboBox1->count(), 2);
        EXPECT_EQ(dialog.ComboBox1->itemText(0), "Código");
        EXPECT_TRUE(dialog.DBGrid1->isColumnHidden(0));
        EXPECT_FALSE(dialog.DBGrid1->isColumnHidden(1));
        // Sorts by Material, which is column 2 with the hidden ROWID counted. The query runs
        // again, so the hiding has to be applied anew.
        emit dialog.DBGrid1->horizontalHeader()->sectionClicked(2);
        EXPECT_TRUE(dialog.DBGrid1->isColumnHidden(0)) << "hidden again after every open";
        dialog.DBGrid1->setCurrentRow(0);
        dialog.accept();
    });
    // The server's row address goes by another name there; the column named ROWID is what counts.
    const QString rowid = onPostgres() ? QStringLiteral("CAST(ctid AS TEXT) AS ROWID") : QStringLiteral("ROWID");
    // Result field 2 is Código and default field 3 is Material, because ROWID takes number 1.
    // Counting only the columns on show would return the name instead of the code.
    const db::Variant result = dialog.Open(QStringLiteral("SELECT %1, CODIGO_MATERIAL AS \"Código\", NOME AS \"Material\" "
                                                          "FROM TALVO_MAT.MATERIAL").arg(rowid),
                                           2, 3, 3, pgWordSearch, QStringLiteral("Material"));
    EXPECT_EQ(result.toInt64(), 4) << "ARRUELA comes first by name; the result counts the ROWID column";
}

TEST_F(PesquisaGlobal5, SingleStyleHidesTheSearch)
{
    // Typed before opening: if the single style searched for it, the list would shrink from seven
    // rows to one.
    type(QStringLiteral("SEXTAV"));
    const db::Variant result = openMaterials(
        [&] {
            EXPECT_FALSE(dialog.Panel1->isVisible());
            EXPECT_FALSE(dialog.B_Localiza->isVisible());
            EXPECT_EQ(focus(), dialog.DBGrid1);
            EXPECT_EQ(dialog.searchFlag(), 0);
            QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
            EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 7) << "F3 does nothing";
            QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
        },
        pgSingle);
    EXPECT_EQ(result.toInt64(), 4);
}

TEST_F(PesquisaGlobal5, EmptyListAcceptedIsNull)
{
    const db::Variant result = openMaterials([&] {
        type(QStringLiteral("NADA ASSIM"));
        dialog.B_Localiza->click();
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 0);
        dialog.B_OK->click();
    });
    // The same value as for a cancelled dialog, so the result alone does not tell a caller which
    // of the two happened.
    EXPECT_TRUE(result.isNull());
}

TEST_F(PesquisaGlobal5, FailuresGoToTheHandlerAndTheDialogStaysOpen)
{
    ExceptionRecorder recorder;
    openMaterials([&] {
        // Index 3 is the = entry. Renaming it makes the search build a BETWEEN with one operand,
        // which the database refuses, so a query fails while the dialog is open. The change goes
        // away with this test's own dialog.
        dialog.ComboBox2->setCurrentIndex(3);
        dialog.ComboBox2->setItemText(3, QStringLiteral("BETWEEN"));
        type(QStringLiteral("A"));
        dialog.B_Localiza->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(recorder.failures.size(), 1);
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 0);
        EXPECT_FALSE(dialog.Query->isActive());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is restored";
        dialog.reject();
    });
    // A query that fails before the dialog shows goes back to the caller.
    EXPECT_THROW(dialog.Open(QStringLiteral("SELECT * FROM NAO_EXISTE"), 1, 1, 1, pgWordSearch, QString()), std::exception);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Query->isActive());
}

TEST_F(PesquisaGlobal5, RightButtonMenus)
{
    // result: the value returned when accepted (0: cancelled); rows and focus: when left open.
    struct Case { const char *target; pgStyle style; QString word; const char *menu; QString item; bool enabled;
                  bool open; int result; int rows; const char *focus; };
    // In the single style Localizar is disabled, so choosing it leaves the seven rows and the
    // grid's focus as they were, even with a word in the box, while OK still returns the first
    // row's 4.
    const Case cases[] = {
        {"F_PesquisaGlobal5", pgWordSearch, "SEXTAV", "PopupMenu1", "&Localizar", true, false, 3, 0, ""},
        {"DBGrid1", pgWordSearch, "VÁLVULA", "PopupMenu1", "&Localizar", true, true, 0, 3, "Word_Search"},
        {"DBGrid1", pgWordSearch, "", "PopupMenu1", "OK", true, false, 4, 0, ""},
        {"F_PesquisaGlobal5", pgWordSearch, "", "PopupMenu1", "Cancela", true, false, 0, 0, ""},
        {"DBGrid1", pgSingle, "SEXTAV", "PopupMenu1", "&Localizar", false, true, 0, 7, "DBGrid1"},
        {"DBGrid1", pgSingle, "", "PopupMenu1", "OK", true, false, 4, 0, ""},
        {"Word_Search", pgWordSearch, "SEXTAV", "PopupMenu2", "Localizar", true, false, 3, 0, ""},
        {"Word_Search", pgWordSearch, "XYZ", "PopupMenu2", "Localizar", true, true, 0, 0, "DBGrid1"},
        {"Word_Search", pgWordSearch, "VÁLVULA", "PopupMenu2", "Localizar", true, true, 0, 3, "Word_Search"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.item.toStdString() + " " + c.word.toStdString());
        MenuChoice choice;
        const db::Variant result = openMaterials(
            [&] {
                type(c.word);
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

TEST_F(PesquisaGlobal5, EveryKindOfSearchWorksOnTheCodeColumn)
{
    using Option = QRadioButton *TF_PesquisaGlobal5::*;
    // kind is an index in ComboBox2. For example, kind 7 is >= and the word 6 gives 6 and 7, while
    // kind 4 is < and the word 2 gives only 1. Contendo with 1 finds a single row because the
    // codes run from 1 to 7.
    struct Case { int kind; Option option; QString word; QStringList codes; };
    const Option upper = &TF_PesquisaGlobal5::RadioMaiuscula, lower = &TF_PesquisaGlobal5::RadioMinuscula,
                 exact = &TF_PesquisaGlobal5::RadioIdentico;
    // Kinds in the dialog's order: Iniciado, Finalizado, Contendo, =, <, <=, >, >=, <>.
    const Case cases[] = {
        {2, upper, QStringLiteral("1"), {"1"}},   {0, lower, QStringLiteral("3"), {"3"}},
        {1, exact, QStringLiteral("7"), {"7"}},   {3, upper, QStringLiteral("5"), {"5"}},
        {7, exact, QStringLiteral("6"), {"6", "7"}}, {4, exact, QStringLiteral("2"), {"1"}},
        // A word that is no number finds nothing, whatever the kind.
        {3, exact, QStringLiteral("abc"), {}},    {2, upper, QStringLiteral("abc"), {}},
        {3, exact, QStringLiteral("1 OR 1=1"), {}},
    };
    for (const Case &c : cases) {
        QStringList codes;
        ExceptionRecorder recorder;
        openMaterials([&] {
            // The dialog opens on Material, so the field has to be chosen again on each turn.
            dialog.ComboBox1->setCurrentIndex(0); // Código
            dialog.ComboBox2->setCurrentIndex(c.kind);
            (dialog.*c.option)->setChecked(true);
            type(c.word);
            dialog.B_Localiza->click();
            QStringList rows;
            if (dialog.isVisible()) {
                rows = gridRows(dialog.DBGrid1);
                dialog.reject();
            } else { // one row: accepted at once
                rows << gridRows(dialog.DBGrid1).value(dialog.DBGrid1->currentRow());
            }
            for (const QString &row : std::as_const(rows))
                codes << row.section(u'|', 0, 0);
        });
        codes.sort();
        EXPECT_EQ(codes, c.codes) << c.kind << " " << c.word.toStdString();
        // A word such as abc must give an empty list and not a conversion error from the database;
        // the empty list alone would not show the difference.
        EXPECT_TRUE(recorder.failures.isEmpty()) << recorder.failures.join(u'\n').toStdString();
    }
}

// The search box's menu: the search, then the usual edit actions, each enabled when it can act.
TEST_F(PesquisaGlobal5, SearchBoxMenuOffersTheEditActions)
{
    QStringList entries;
    openMaterials([&] {
        type(QStringLiteral("CABO"));
        // Recortar and Copiar need a selection and Colar needs text on the clipboard; both are
        // prepared here, so the entries should all be enabled.
        dialog.Word_Search->setSelection(0, 2);
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        // The event sent below opens the menu and is expected to return only after it has closed,
        // so the look inside is queued beforehand. The timer fires while the menu is up, and
        // closing the menu lets the test go on.
        QTimer peek;
        peek.setSingleShot(true);
        QObject::connect(&peek, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // The entries are noted before anything is triggered, because cutting changes what can
            // act. A disabled entry gets a suffix, so the plain texts expected below also prove
            // that each one is enabled.
            for (QAction *action : menu->actions())
                if (!action->isSeparator())
                    entries << action->text() + (action->isEnabled() ? "" : " (inativo)");
            // "Recortar" acts on the box.
            for (QAction *action : menu->actions())
                if (action->text().startsWith("Recortar"))
                    action->trigger();
            menu->close();
        });
        peek.start(0);
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, dialog.Word_Search->mapToGlobal(at));
        QApplication::sendEvent(dialog.Word_Search, &event);
        dialog.reject();
    });
    EXPECT_EQ(entries, (QStringList{"Localizar\tEnter", "Recortar\tCtrl+X", "Copiar\tCtrl+C", "Colar\tCtrl+V",
                                    "Selecionar tudo\tCtrl+A"}));
    // The first two letters of CABO, which replaced the x put there before the menu was opened.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "CA");
}

// Esc on an open list of the search panel closes the list; the dialog stays until Esc reaches it.
TEST_F(PesquisaGlobal5, EscOnAnOpenListClosesTheListOnly)
{
    for (const char *name : {"ComboBox1", "ComboBox2"}) {
        // Both start with the value that fails, so steps that stop early cannot pass the test.
        bool openAfterListEsc = false;
        bool openAfterDialogEsc = true;
        openMaterials([&] {
            auto *list = dialog.findChild<QComboBox *>(name);
            list->setFocus();
            list->showPopup();
            QWidget *popup = list->view()->window();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!popup->isVisible());
            openAfterListEsc = dialog.isVisible();
            // Sent to the box once its list is closed, so the key is no longer used up by the list
            // and reaches the dialog.
            QTest::keyClick(list, Qt::Key_Escape);
            openAfterDialogEsc = dialog.isVisible();
            if (dialog.isVisible())
                dialog.reject();
        });
        EXPECT_TRUE(openAfterListEsc) << name;
        EXPECT_FALSE(openAfterDialogEsc) << name;
    }
}
