/*
 * Calls the library as its host does: load, hand over the database session, request the screen,
 * then exit and unload. The tests follow how long a requested screen lives, when the clocks of
 * server and workstation are compared, and where a failure ends up. They share the global
 * reference F_RConsumoObjetoCusto, which names the latest screen and clears itself when that
 * screen is destroyed. A modal request does not return until its window closes, so a timer started
 * beforehand watches and closes the window from inside the call.
 */
#include "shell/LibraryMain.h"

#include "framework/LibraryApplication.h"
#include "report/screen/U_RConsumoObjetoCusto.h"
#include "support/HostDbFixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

// The server's clock of the stand-in, put the given number of hours ahead of the workstation's.
void skewedSysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    // The offset is read through the pointer given at registration, each time the function is
    // called.
    const int hours = *static_cast<const int *>(sqlite3_user_data(ctx));
    const QByteArray text =
        QDateTime::currentDateTime().addSecs(hours * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the byte array ends
    // with this function.
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// The host's request for the screen, through the library's steps behind the export.
struct ScreenRequest : ::testing::Test
{
    TempDir dir;
    sqlite3 *host = nullptr;
    QStringList failures; // what reached the application-wide handler
    ScreenRequest()
    {
        // The schema must exist before a session opens on it, and the library must be loaded
        // before it receives that session.
        hostdb::createSchema(dir.path());
        host = hostdb::openSession(dir.path(), QStringLiteral("ANA.SILVA"));
        LibraryMain::load();
        LibraryMain::dbSync(host);
        LibraryApplication::setOnException([this](const std::exception_ptr &failure) {
            failures << LibraryApplication::failureText(failure);
        });
    }
    ~ScreenRequest() override
    {
        // The handler captures this fixture, so it goes first. The session is closed last, after
        // the library that was given it has been unloaded.
        LibraryApplication::setOnException({});
        LibraryMain::libExit();
        LibraryMain::unload();
        hostdb::closeSession(host);
    }
};

TEST_F(ScreenRequest, ModalScreenIsShownThenDestroyedAndItsReferenceCleared)
{
    QPointer<QWidget> shown;
    bool referenceWasTheScreen = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shown = modal;
            // Noted while the screen is up, because the reference is already empty again when the
            // call returns.
            referenceWasTheScreen = F_RConsumoObjetoCusto == modal;
            modal->close();
        }
    });
    closer.start(20);
    LibraryMain::exFRConsumoObjetoCusto(1);
    ASSERT_TRUE(referenceWasTheScreen);
    EXPECT_TRUE(shown.isNull()) << "destroyed before the call returned";
    EXPECT_TRUE(F_RConsumoObjetoCusto.isNull()) << "no reference to a destroyed screen";
}

TEST_F(ScreenRequest, ScreenWithoutTheModalByteStaysUntilUnload)
{
    // Only the lowest byte decides whether the request is modal. 0x100 is not zero, but its low
    // byte is, so the call returns with the screen still open.
    LibraryMain::exFRConsumoObjetoCusto(0x100);
    QPointer<QWidget> first = F_RConsumoObjetoCusto;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(qobject_cast<TF_RConsumoObjetoCusto *>(first.data()));
    first->close();
    EXPECT_FALSE(first.isNull()) << "closing only hides it";
    LibraryMain::exFRConsumoObjetoCusto(0);
    // The first screen is only hidden and still exists, so its address cannot have been reused and
    // a different pointer proves a second screen.
    EXPECT_NE(F_RConsumoObjetoCusto.data(), first.data()) << "each request creates a new screen";
    QPointer<QWidget> second = F_RConsumoObjetoCusto;
    // The global reference holds only the second screen, yet exit and unload must destroy the
    // first one too.
    LibraryMain::libExit();
    LibraryMain::unload();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    LibraryMain::load(); // for the fixture's own release
}

TEST_F(ScreenRequest, ModalRequestComparesTheClocksFirst)
{
    struct Case
    {
        std::uintptr_t modal;
        int serverAheadHours;
        bool warned, shown;
    };
    // A difference of 4 hours is too much in either direction and 2 hours is accepted. In a
    // refused modal request the warning takes the place of the screen.
    const Case cases[] = {
        {1, 4, true, false},
        {1, -4, true, false},
        {1, 2, false, true},
        {0, 4, false, true}, // without waiting, the screen comes up whatever the clocks say
    };
    for (const Case &c : cases) {
        int hours = c.serverAheadHours;
        // Registering the same name and argument count again replaces the earlier function, so
        // each case runs with its own offset.
        ASSERT_EQ(sqlite3_create_function_v2(host, "SYSDATE", 0, SQLITE_UTF8, &hours, skewedSysdate, nullptr, nullptr,
                                             nullptr),
                  SQLITE_OK);
        QStringList warnings;
        bool shown = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            // A message box is an active modal widget as well, so it is tested before the screen.
            // Boxes of other kinds are closed too, or the call would never return, but only
            // warnings are recorded.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                if (box->icon() == QMessageBox::Warning)
                    warnings << box->text();
                box->close();
            } else if (QWidget *modal = QApplication::activeModalWidget(); modal && modal == F_RConsumoObjetoCusto) {
                shown = true;
                modal->close();
            }
        });
        closer.start(20);
        LibraryMain::exFRConsumoObjetoCusto(c.modal);
        // A non-modal screen is never the active modal widget, so the timer cannot see it; it is
        // looked at once the call has returned.
        if (c.modal == 0)
            shown = F_RConsumoObjetoCusto && F_RConsumoObjetoCusto->isVisible();
        const std::string label = std::to_string(c.modal) + " " + std::to_string(c.serverAheadHours);
        EXPECT_EQ(warnings, c.warned ? QStringList{"Data/hora do servidor é muito diferente do computador local."}
                                     : QStringList{})
            << label;
        EXPECT_EQ(shown, c.shown) << label;
        if (c.modal) {
            EXPECT_TRUE(F_RConsumoObjetoCusto.isNull()) << "destroyed before the call returned: " << label;
        }
    }
}

TEST_F(ScreenRequest, FailureWhileShowingGoesBackToTheCallAndTakesTheScreen)
{
    // The company list cannot be read.
    HostDbFixture::execOn(host, QStringLiteral("DROP TABLE TALVO_FIS.EMPRESA"));
    // Both kinds of request are tried, since each must pass the exception on to its caller and
    // drop the screen it had begun.
    for (const std::uintptr_t modal : {std::uintptr_t(1), std::uintptr_t(0)}) {
        EXPECT_ANY_THROW(LibraryMain::exFRConsumoObjetoCusto(modal)) << modal;
        EXPECT_TRUE(F_RConsumoObjetoCusto.isNull()) << "no half-filled screen is left: " << modal;
    }
    EXPECT_TRUE(failures.isEmpty()) << "the call reports it, not the error dialog: " << failures.join('\n').toStdString();
}

} // namespace
