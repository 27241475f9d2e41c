/*
 * Checks how failures travel from guarded code to the user, and what the library's application
 * object sets up and takes down. A guarded call swallows EAbort and passes other exceptions to the
 * application-wide handler, or to a message box when none is installed. That handler is global
 * state, so the tests that replace it also put it back. The remaining tests open and close a
 * LibraryApplication inside a scope and compare the state before and after.
 */
#include "ExceptionRecorder.h"
#include "ModalWatcher.h"

#include "framework/EAbort.h"
#include "framework/Guard.h"
#include "framework/LibraryApplication.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Guard, SilentAbortShowsNothing)
{
    ExceptionRecorder recorder;
    runGuarded([] { throw EAbort(); });
    EXPECT_TRUE(recorder.failures.isEmpty());

    // Without a handler installed, nothing comes up either.
    LibraryApplication::setOnException({});
    ModalWatcher watcher;
    runGuarded([] { throw EAbort(); });
    // The watcher looks every 10 ms, so 50 ms gives a late message box time to be noticed.
    QTest::qWait(50);
    EXPECT_TRUE(watcher.messages.isEmpty());
}

TEST(Guard, OtherFailuresReachTheApplicationHandler)
{
    ExceptionRecorder recorder;
    QToolButton button;
    guardedConnect(&button, &QToolButton::clicked, &button, [] { throw std::runtime_error("ORA-00942: tabela ou visão inexistente"); });
    button.click();
    // An ASSERT, because first() must not be called on an empty list.
    ASSERT_EQ(recorder.failures.size(), 1);
    EXPECT_EQ(recorder.failures.first(), QString::fromUtf8("ORA-00942: tabela ou visão inexistente"));
}

TEST(Guard, DefaultHandlerShowsTheFailureText)
{
    LibraryApplication::setOnException({});
    ModalWatcher watcher;
    runGuarded([] { throw std::runtime_error("falhou"); });
    // The box blocks the guarded call until the watcher closes it, so the text is there without
    // waiting.
    EXPECT_EQ(watcher.messages, QStringList{"falhou"});
}

TEST(Guard, AFailingHandlerFallsBackToThePlainMessage)
{
    // The handler itself fails; the user must still get to read the first failure and not the
    // handler's.
    LibraryApplication::setOnException([](const std::exception_ptr &) { throw std::runtime_error("sem conexão"); });
    ModalWatcher watcher;
    runGuarded([] { throw std::runtime_error("original"); });
    LibraryApplication::setOnException({});
    EXPECT_EQ(watcher.messages, QStringList{"original"});
}

TEST(LibraryApplication, OwnsWindowsUntilItEnds)
{
    // A QPointer turns null when its widget is deleted, which makes the deletions visible below.
    QPointer<QWidget> kept = new QWidget;
    QPointer<QWidget> released = new QWidget;
    {
        LibraryApplication application; // a Qt application already exists: it is reused
        EXPECT_EQ(LibraryApplication::instance(), &application);
        application.adopt(kept);
        application.adopt(released);
        LibraryApplication::release(released);
        EXPECT_TRUE(released); // deferred
        // Deferred deletions wait for the event loop; this carries them out at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(released);
        EXPECT_EQ(application.ownedWindowCount(), 1);
    }
    EXPECT_FALSE(kept);
    EXPECT_EQ(LibraryApplication::instance(), nullptr);
    // The Qt application was there first, so it outlives the library.
    EXPECT_NE(QApplication::instance(), nullptr);
}

// A host that translates Qt's texts itself, here only the standard button "Cancel".
class HostTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // A null string tells Qt that this translator has no entry, and it goes on to the next
        // one.
        return QByteArray(context) == "QPlatformTheme" && QByteArray(source) == "Cancel" ? QStringLiteral("Desistir")
                                                                                       : QString();
    }
};

// Qt's standard texts speak Portuguese while the library is loaded, unless the host already
// translates them; unloading takes the library's translation away again.
TEST(LibraryApplication, TranslatesQtsOwnTextsUnlessTheHostDoes)
{
    const auto buttonTexts = [] {
        // Built anew on each call, because the button texts are fetched when the buttons are
        // created.
        QMessageBox box(QMessageBox::Question, QStringLiteral("Relatório"), QStringLiteral("Imprimir?"),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
        return QStringList{box.button(QMessageBox::Cancel)->text(), box.button(QMessageBox::Yes)->text(),
                           box.button(QMessageBox::No)->text()};
    };
    {
        LibraryApplication application;
        EXPECT_EQ(buttonTexts(), (QStringList{"Cancelar", "&Sim", "&Não"}));
        EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"), "Selecionar tudo");
    }
    EXPECT_EQ(buttonTexts()[0], "Cancel");

    HostTranslator host;
    // Qt asks the translator installed last first. The library comes after the host here, so it
    // has to hold back its own text for the host's to win.
    QCoreApplication::installTranslator(&host);
    {
        LibraryApplication application;
        EXPECT_EQ(buttonTexts()[0], "Desistir") << "the host's translation stays in force";
    }
    QCoreApplication::removeTranslator(&host);
}
