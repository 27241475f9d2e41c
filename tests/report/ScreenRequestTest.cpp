#include "shell/LibraryMain.h"

#include "report/screen/U_RConsumoObjetoCusto.h"
#include "support/HostDbFixture.h"

#include <QApplication>
#include <QTimer>

namespace {

// The host's request for the screen, through the library's steps behind the export.
struct ScreenRequest : ::testing::Test
{
    TempDir dir;
    sqlite3 *host = nullptr;
    ScreenRequest()
    {
        hostdb::createSchema(dir.path());
        host = hostdb::openSession(dir.path(), QStringLiteral("ANA.SILVA"));
        LibraryMain::load();
        LibraryMain::dbSync(host);
    }
    ~ScreenRequest() override
    {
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
    LibraryMain::exFRConsumoObjetoCusto(0x100);
    QPointer<QWidget> first = F_RConsumoObjetoCusto;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(qobject_cast<TF_RConsumoObjetoCusto *>(first.data()));
    first->close();
    EXPECT_FALSE(first.isNull()) << "closing only hides it";
    LibraryMain::exFRConsumoObjetoCusto(0);
    EXPECT_NE(F_RConsumoObjetoCusto.data(), first.data()) << "each request creates a new screen";
    QPointer<QWidget> second = F_RConsumoObjetoCusto;
    LibraryMain::libExit();
    LibraryMain::unload();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    LibraryMain::load(); // for the fixture's own release
}

} // namespace
