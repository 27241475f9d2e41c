/*
 * Checks what the user reads when an operation fails, and what is kept as the technical message. A
 * failure is wrapped in an exception and passed to the dialog's Translate, which normally asks the
 * server for a wording and then shows the dialog modally. While it is up, the watcher's timer
 * copies both texts into `shown` and closes it, which lets Translate return. The tests then
 * compare `shown` with the expected wording and `statements` with what was sent to the server.
 * Other cases cover a server that cannot answer, a lost connection, the keys that close the
 * dialog, dragging it and copying its texts.
 */
#include "ErrorsFixture.h"

#include <QAction>
#include <QClipboard>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Adds to the fixture a record of each appearance of the dialog. The watcher must be set before a
// test calls Translate, because the call blocks while the dialog is up.
struct TranslateTest : ErrorsFixture
{
    // What the dialog showed each time it came up.
    struct Shown
    {
        // The text the user reads, translated where a translation was found.
        QString memo;
        // The failure's own message, which must survive translation unchanged.
        QString tecnica;
    };
    QList<Shown> shown;
    ModalHandler watcher;
    // How the dialog is dismissed, by default with a click on its button. A test may replace it,
    // but the replacement has to leave the dialog closed, or Translate does not return.
    std::function<void(TF_Erro *)> close = [](TF_Erro *d) { d->SpeedButton1->click(); };

    TranslateTest()
    {
        // The texts are copied before `close` runs, while the dialog still holds them. A modal
        // window of another type gives a null cast and fails the assertion.
        watcher.onModal = [this](QWidget *modal) {
            auto *d = qobject_cast<TF_Erro *>(modal);
            ASSERT_EQ(d, dialog.get());
            shown << Shown{d->Memo1->toPlainText(), d->sMensagemTecnica};
            close(d);
        };
    }
    void translate(const QString &message) { dialog->Translate(nullptr, failure(message)); }
};

} // namespace

TEST_F(TranslateTest, ShowsTheServersTranslationAndKeepsTheMessage)
{
    const QString message = QStringLiteral("ORA-01722: número inválido: 'x1'");
    translate(message);
    // Exactly one statement is sent, with the whole message as its bound parameter, so the quotes
    // in 'x1' never become part of the SQL.
    EXPECT_EQ(statements, QStringList{statement::translation + QStringLiteral(" [1=%1]").arg(message)});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].memo, QStringLiteral("Número inválido."));
    EXPECT_EQ(shown[0].tecnica, message);
    EXPECT_FALSE(dialog->isVisible());

    // A failure the server does not know is shown as it is; the lower-case marker is no signal.
    translate(QStringLiteral("Falha ctb_online sem código"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].memo, QStringLiteral("Falha ctb_online sem código"));
    // One more failure means one more statement: the text without a known code was still offered
    // to the server before being shown as it is.
    EXPECT_EQ(statements.size(), 2);
    EXPECT_TRUE(statements[1].startsWith(statement::translation));
}

TEST_F(TranslateTest, EnterOkAndFecharCloseTheDialogEscDoesNot)
{
    // `closes` is what the action alone must achieve. Esc is the one case expected to leave the
    // dialog open.
    struct Case { const char *name; std::function<void(TF_Erro *)> act; bool closes; };
    const Case cases[] = {
        {"Enter", [](TF_Erro *d) { QTest::keyClick(d->Memo1, Qt::Key_Return); }, true},
        {"Enter do teclado numérico", [](TF_Erro *d) { QTest::keyClick(d->Memo1, Qt::Key_Enter, Qt::KeypadModifier); }, true},
        {"&OK", [](TF_Erro *d) { d->SpeedButton1->click(); }, true},
        {"Alt+O", [](TF_Erro *d) { QTest::keyClick(d->Memo1, Qt::Key_O, Qt::AltModifier); }, true},
        {"Fechar", [](TF_Erro *d) { d->Fechar1->trigger(); }, true},
        {"Esc", [](TF_Erro *d) { QTest::keyClick(d->Memo1, Qt::Key_Escape); }, false},
    };
    for (const Case &c : cases) {
        bool stillOpen = false;
        // The references to `c` and `stillOpen` are good because this runs inside translate()
        // below, within the same pass of the loop.
        close = [&](TF_Erro *d) {
            // Key events need an active window, and the keys are sent to the memo, so both
            // activation and focus are checked before acting.
            ASSERT_TRUE(QTest::qWaitForWindowActive(d)) << c.name;
            EXPECT_TRUE(d->Memo1->hasFocus()) << c.name;
            c.act(d);
            QTest::qWait(150); // an accelerator clicks its button after a short press

            // Noted before the fallback click. For Esc the dialog is still visible here, so it is
            // closed by the button and the loop can go on to its comparison.
            stillOpen = d->isVisible();
            if (stillOpen)
                d->SpeedButton1->click();
        };
        translate(QStringLiteral("database is locked"));
        EXPECT_EQ(stillOpen, !c.closes) << c.name;
    }
}

// The frameless dialog moves with its body dragged; its menu names the key in Portuguese.
TEST_F(TranslateTest, DraggedByItsBodyAndItsMenuSaysEnter)
{
    QPoint before, after;
    close = [&](TF_Erro *d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        before = d->pos();
        const QPoint grab(20, 20); // the artwork, beside the text
        ASSERT_EQ(d->childAt(grab), d->Image1);
        // As the pointer sends them: the window moves under it, so each position is taken anew.
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            // The global position is worked out from where the window is at this moment, so the
            // same local point maps elsewhere once the window has moved.
            QMouseEvent event(type, at, d->Image1->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(d->Image1, &event);
        };
        send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
        send(QEvent::MouseMove, grab + QPoint(40, 25), Qt::LeftButton);
        // Press at (20, 20) and move to (60, 45) shift the window by (40, 25). The pointer has not
        // moved on screen since, so in the shifted window it is at (20, 20) again, which is what
        // the subtraction gives.
        send(QEvent::MouseButtonRelease, grab + QPoint(40, 25) - QPoint(40, 25), Qt::NoButton);
        after = d->pos();
        d->SpeedButton1->click();
    };
    translate(QStringLiteral("database is locked"));
    EXPECT_EQ(after - before, QPoint(40, 25));
    EXPECT_EQ(dialog->Fechar1->text(), QStringLiteral("Fechar\tEnter"));
}

TEST_F(TranslateTest, CopyGivesBothMessagesOfTheLastFailureWithCrLfLines)
{
    // The stored message holds a bare line feed, so the copied text shows whether line ends are
    // converted to CR LF.
    exec(QStringLiteral("INSERT INTO TALVO.MENSAGEM_ERRO (CODIGO_ERRO, MENSAGEM) VALUES "
                        "('ORA-00060', 'Outro usuário bloqueou o registro.\nTente novamente.')"));
    translate(QStringLiteral("ORA-01722: número inválido"));
    // The second failure replaces the first: nothing of ORA-01722 may be left in the copied text.
    translate(QStringLiteral("ORA-00060: deadlock detected"));
    dialog->Copiarinformaestcnicas1Click(dialog->Copiarinformaestcnicas1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\r\n"
                             "Outro usuário bloqueou o registro.\r\n"
                             "Tente novamente.\r\n"
                             "\r\n"
                             "****** Mensagem Técnica ******\r\n"
                             "ORA-00060: deadlock detected\r\n"));
}

TEST_F(TranslateTest, ServerThatCannotTranslateStillLetsTheUserSeeTheMessage)
{
    // A first translation that works shows that the next result comes from the failing statement
    // alone. The hook then throws at the first match, since `failAtOccurrence` is still 1.
    translate(QStringLiteral("ORA-01722: número inválido"));
    // The connection the handler needs is the one that failed: the translation itself fails.
    failingStatement = statement::translation;
    const QString message = QStringLiteral("disk I/O error");
    translate(message);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].memo, message);
    EXPECT_EQ(shown[1].tecnica, message);

    // Without any connection at all, the same.
    database.close();
    // With the connection closed, a new login ends in this exception. The user must still see the
    // original failure, not the login's.
    database.setLoginHandler([](const db::ParamList &) -> sqlite3 * {
        throw db::DatabaseError(QStringLiteral("ORA-12541: TNS:no listener"));
    });
    translate(QStringLiteral("ORA-03113: end-of-file on communication channel"));
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[2].memo, QStringLiteral("ORA-03113: end-of-file on communication channel"));
}

TEST_F(TranslateTest, ServerFailuresAreTranslatedByTheirClassAndTheRestStillInPortuguese)
{
    struct Case { const char *message; const char *sqlState; const char *onPostgres; };
    const Case cases[] = {
        {"canceling statement due to lock timeout", "55P03",
         "O registro está em uso por outro usuário. Aguarde alguns instantes e tente novamente."},
        {"could not serialize access due to concurrent update", "40001",
         "O registro foi alterado por outro usuário. Tente novamente."},
        {"permission denied for table material", "42501", "Seu usuário não tem privilégio para esta operação."},
        {"value \"99999999999\" is out of range for type integer", "22003",
         "Um valor numérico está fora dos limites aceitos pelo banco de dados."},
        {"cannot execute UPDATE in a read-only transaction", "25006",
         "O banco de dados está disponível somente para leitura; nada foi gravado. Procure o administrador do sistema."},
        {"could not extend file \"base/1/2\": No space left on device", "53100",
         "Não há espaço livre no disco do banco de dados; a operação não foi concluída. Procure o administrador do sistema."},
        {"operator does not exist: integer ~~ text", "42883",
         "Uma rotina do servidor não existe ou foi chamada com argumentos errados."},
        {"column \"x\" is of type integer but expression is of type text", "42804",
         "O servidor de banco de dados recusou a operação: column \"x\" is of type integer but expression is of type text"},
    };
    // The SQLite stand-in translates by wording alone: a class it gives back untranslated still
    // reaches the user in the library's words, the same as the server's where both have them.
    const char *const onSqlite[] = {
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        "O comando enviado não é aceito por este banco de dados. Procure o administrador do sistema."};
    // The index ties both tables together: a null entry in `onSqlite` means the SQLite wording
    // equals the server's. Only the last case, 42804, differs there.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        const QString message = QString::fromUtf8(c.message);
        shown.clear();
        // Built here rather than through translate(), because that helper passes no SQLSTATE and
        // these wordings depend on the class.
        dialog->Translate(nullptr, std::make_exception_ptr(db::DatabaseError(message, QString::fromLatin1(c.sqlState))));
        ASSERT_EQ(shown.size(), 1) << c.message;
        EXPECT_EQ(shown[0].memo.toStdString(),
                  onPostgres() || !onSqlite[i] ? std::string(c.onPostgres) : std::string(onSqlite[i]));
        EXPECT_EQ(shown[0].tecnica, message);
    }
}

TEST_F(TranslateTest, ALostConnectionIsToldWithoutAskingTheServer)
{
    const QString original = QStringLiteral("terminating connection due to administrator command\n"
                                            "server closed the connection unexpectedly");
    // The exception's type alone decides the text. The recorded statements must stay empty, as a
    // question sent over a dead connection could not be answered.
    dialog->Translate(nullptr, std::make_exception_ptr(db::ConnectionLost(original, QStringLiteral("57P01"))));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].memo, QStringLiteral("A conexão com o banco de dados foi interrompida. Saia do sistema e entre "
                                            "novamente."));
    EXPECT_EQ(shown[0].tecnica, original);
    EXPECT_TRUE(statements.isEmpty()) << statements.join(u'\n').toStdString();
}

TEST_F(TranslateTest, ASessionEndedByTheServerReachesTheUserInPortuguese)
{
    if (!onPostgres())
        GTEST_SKIP() << "only a server ends a session";
    // A second connection is needed to end the session under test, which is picked by its
    // backend's process id. Result and connection are released by hand, as libpq requires.
    PGconn *admin = PQconnectdb(server.location().toUtf8().constData());
    PGresult *r = PQexec(admin, QByteArray("SELECT pg_terminate_backend(" + QByteArray::number(PQbackendPID(host.postgres()))
                                           + ")").constData());
    PQclear(r);
    PQfinish(admin);
    // The handler's own statements would fail too: every failure from now on reads the same.
    for (int i = 0; i < 2; ++i) {
        // The query must throw; if it returns, ADD_FAILURE marks the test as failed. The exception
        // is handed on from inside the catch block, where current_exception() still refers to it.
        try {
            run(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
            ADD_FAILURE() << "the query ran";
        } catch (...) {
            dialog->Translate(nullptr, std::current_exception());
        }
    }
    ASSERT_EQ(shown.size(), 2);
    for (const Shown &s : shown) {
        EXPECT_EQ(s.memo, db::ConnectionLost::userText());
        EXPECT_FALSE(s.tecnica.isEmpty());
        // The technical text differs from the shown one, so the cause is still there to be copied.
        EXPECT_NE(s.tecnica, s.memo);
    }
}
