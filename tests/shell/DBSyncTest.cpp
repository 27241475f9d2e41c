/*
 * Drives the library through its entry points on a database session that the test opens and owns.
 * Loading creates the data module and the error dialog; dbSync then adopts the session's handle
 * and takes the marked rows as connection parameters, from which the language is set. libExit
 * releases the module and the dialog but leaves the session open. A test that needs marked rows
 * must write them before dbSync, because binding consumes them.
 */
#include "shell/LibraryMain.h"
#include "shell/U_Datamodule_Library.h"

#include "dataaccess/DatabaseError.h"
#include "errors/U_Erro.h"
#include "framework/LibraryApplication.h"
#include "framework/ModalWatcher.h"
#include "support/HostDbFixture.h"

#include <QPlainTextEdit>
#include <QToolButton>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

namespace {

// The library as the host sees it after loading: its own connection, not yet bound.
struct Binding : ::testing::Test
{
    TempDir dir;
    sqlite3 *host = nullptr;
    // The schema must exist before a session can open on it. dbSync is left to each test, so that
    // rows can be written first.
    Binding()
    {
        hostdb::createSchema(dir.path());
        host = hostdb::openSession(dir.path(), QStringLiteral("ANA.SILVA"));
        LibraryMain::load();
    }
    // The library lets go of the handle before the session closes. Some tests have already called
    // libExit, so this second call must do no harm.
    ~Binding() override
    {
        LibraryMain::libExit();
        LibraryMain::unload();
        hostdb::closeSession(host);
    }
    void writeRows(const QString &values)
    {
        // Goes through the host's own handle, so it works before the library is bound.
        HostDbFixture::execOn(host, QStringLiteral("INSERT INTO TALVO.talvo_session (name, c_value, n_value) VALUES ") + values);
    }
    QString scalar(const QString &sql) { return HostDbFixture::scalarOn(host, sql); }
    // This and language() follow the global module pointer, which is null after libExit; call them
    // only before that.
    db::Database *database() { return DataModule_Library->Database1; }
    int language() { return DataModule_Library->siLangDispatcher_Main->activeLanguage(); }
};

} // namespace

TEST_F(Binding, TakesOverTheMarkedRowsAndTheLanguage)
{
    writeRows(QStringLiteral("('*BDE*LANGUAGE', '2', 2), ('*BDE*DEFAULT COMPANY', '3', 1), ('DO_ERP', 'x', 3)"));
    LibraryMain::dbSync(host);
    EXPECT_EQ(database()->state(), db::Database::State::Adopted);
    EXPECT_EQ(database()->handle(), host);
    // The order follows n_value, 1 then 2, and not the order of insertion.
    EXPECT_EQ(database()->params().lines(), (QStringList{"DEFAULT COMPANY=3", "LANGUAGE=2"}));
    EXPECT_EQ(language(), 2);
    EXPECT_EQ(scalar("SELECT group_concat(name) FROM TALVO.talvo_session"), "DO_ERP");

    // A second binding finds no rows (the first took them): empty parameters, language 1.
    LibraryMain::dbSync(host);
    EXPECT_TRUE(database()->params().isEmpty());
    EXPECT_EQ(language(), 1);
    EXPECT_EQ(database()->state(), db::Database::State::Adopted);
}

TEST_F(Binding, LanguageThatIsNotANumberIsOne)
{
    writeRows(QStringLiteral("('*BDE*LANGUAGE', 'Português', 1)"));
    LibraryMain::dbSync(host);
    EXPECT_EQ(language(), 1);
}

TEST_F(Binding, ExitDropsTheHandleAndLeavesTheHostSessionWorking)
{
    LibraryMain::dbSync(host);
    LibraryMain::libExit();
    EXPECT_EQ(DataModule_Library, nullptr);
    // With a null second argument SQLite returns the connection's first prepared statement, so
    // null means the library left none unfinalized on the host's handle.
    EXPECT_EQ(sqlite3_next_stmt(host, nullptr), nullptr);
    EXPECT_EQ(scalar("SELECT DUMMY FROM TALVO.DUAL"), "X");
}

TEST_F(Binding, ReportRequestWithoutTheModalByteNeitherWaitsNorWarns)
{
    LibraryMain::dbSync(host);
    int dialogs = 0;
    QTimer watchdog;
    // A modal window runs its own event loop, in which this timer still fires; closing the window
    // lets the export return. Only message boxes are counted, since the report screen itself is
    // expected.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            if (qobject_cast<QMessageBox *>(w))
                ++dialogs;
            w->close();
        }
    });
    watchdog.start(50);
    // 0x100 has a lowest byte of 0 and 0x101 has 1, so only the second asks for a modal screen.
    LibraryMain::exFRConsumoObjetoCusto(0x100); // only the lowest byte counts
    LibraryMain::exFRConsumoObjetoCusto(0x101); // clocks agree: the screen, no warning
    EXPECT_EQ(dialogs, 0);
}

TEST_F(Binding, ErrorDialogLivesFromLoadToLibExitAndHandlesFailuresOnceBound)
{
    ASSERT_NE(F_Erro, nullptr);
    QStringList shown;
    ModalWatcher watcher;
    // Each dialog is dismissed as well as recorded, or handleException would not return. The
    // prefix keeps apart which kind was shown, and the list keeps the order.
    watcher.onModal = [&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            shown << QStringLiteral("caixa: ") + box->text();
            box->accept();
        } else if (auto *dialog = qobject_cast<TF_Erro *>(modal)) {
            shown << QStringLiteral("F_Erro: ") + dialog->Memo1->toPlainText();
            dialog->SpeedButton1->click();
        }
    };
    const auto fail = [] {
        LibraryApplication::handleException(std::make_exception_ptr(db::DatabaseError(QStringLiteral("ORA-01722: invalid number"))));
    };
    fail(); // not bound yet: the plain message
    LibraryMain::dbSync(host);
    fail(); // bound: the error dialog with the server's words
    LibraryMain::libExit();
    EXPECT_EQ(F_Erro, nullptr);
    fail(); // released: the plain message again, never a destroyed dialog
    EXPECT_EQ(shown, (QStringList{"caixa: ORA-01722: invalid number", "F_Erro: Número inválido.",
                                  "caixa: ORA-01722: invalid number"}));
}
