#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

class QApplication;
class QCoreApplication;
class QTranslator;

// The library's application object: the hidden owner of its long-lived windows and the holder of the
// application-wide exception event. Inside a host that runs no Qt application of its own it creates
// one (on a platform that can start, offscreen at worst; the host's C locale left as it was), and
// destroys it again last. Qt's own texts (standard buttons, the print dialog, the edit
// menu of every field) speak Brazilian Portuguese unless the host already translates them.
class LibraryApplication
{
public:
    using ExceptionHandler = std::function<void(const std::exception_ptr &failure)>;

    LibraryApplication();
    ~LibraryApplication(); // destroys the windows it still owns, then the Qt application it created
    LibraryApplication(const LibraryApplication &) = delete;
    LibraryApplication &operator=(const LibraryApplication &) = delete;

    // The object of the loaded library; null before load and after unload.
    static LibraryApplication *instance();

    // Whether windows can be created at all: false inside a host that runs a Qt application without
    // widgets (a QCoreApplication), where creating one would abort the host.
    static bool widgetsAvailable();
    // Whether a window can be shown to a user: false as well when the library had to create its own
    // Qt application and found no display, and so runs it on the offscreen platform (the batch
    // report still works there; nobody could answer a window).
    static bool screenAvailable();
    // Throws a failure for the host's call unless a window can be shown.
    static void requireScreen();
    // Throws a failure for the host's call unless windows can be created (shown or not).
    static void requireWidgets();
    // Throws a failure for the host's call when the Qt application is no longer the one the library
    // found or created at load: the host created its own after loading the library.
    static void requireApplicationUnchanged();

    // The window stays a top-level window and is destroyed with the application object unless it
    // has been destroyed earlier.
    void adopt(QWidget *window);
    int ownedWindowCount() const;

    // Releases a window for one use: it is destroyed once the pending events have been handled, so
    // that a handler of the window itself can release it.
    static void release(QWidget *window);

    // The application-wide exception event. An empty handler restores the default one, a plain
    // error message with the failure's text.
    static void setOnException(ExceptionHandler handler);
    // Passes one failure to the handler. Never throws: a failure of the handler itself falls back to
    // the plain message with the original failure's text.
    static void handleException(const std::exception_ptr &failure) noexcept;
    static void showDefaultError(const std::exception_ptr &failure);
    static QString failureText(const std::exception_ptr &failure);

private:
    void installQtTranslation();

    std::unique_ptr<QApplication> m_ownApplication;
    QCoreApplication *m_application = nullptr; // the host's or ours, as found at load
    bool m_ownApplicationOffscreen = false;
    std::unique_ptr<QTranslator> m_qtTranslator; // removed from the application when destroyed
    QList<QPointer<QWidget>> m_windows;
};
