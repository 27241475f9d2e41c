/*
 * Checks the life of the four lookup dialogs: load creates them hidden and without a parent, and
 * libExit destroys them and nulls their global pointers. The application object is queried once
 * more after libExit, so unload comes last.
 */
#include "shell/LibraryMain.h"

#include "framework/LibraryApplication.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"

#include <QPointer>

#include <gtest/gtest.h>

TEST(LookupDialogsLifecycle, LoadCreatesThemAndLibExitReleasesThem)
{
    LibraryMain::load();
    // A QPointer turns null when its widget is destroyed, so these copies tell a destroyed dialog
    // from a global that was merely reset.
    const QList<QPointer<QWidget>> dialogs{F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report};
    for (const QPointer<QWidget> &dialog : dialogs) {
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->parent(), nullptr);
    }
    EXPECT_EQ(F_PesquisaGlobal5->objectName(), "F_PesquisaGlobal5");
    EXPECT_GE(LibraryMain::application()->ownedWindowCount(), 4) << "owned by the application object";

    LibraryMain::libExit();
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5Report, nullptr);
    for (const QPointer<QWidget> &dialog : dialogs)
        EXPECT_FALSE(dialog) << "destroyed";
    EXPECT_EQ(LibraryMain::application()->ownedWindowCount(), 0);
    LibraryMain::unload();
}
