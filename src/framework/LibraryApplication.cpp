#include "framework/LibraryApplication.h"

#include "framework/DropDownEscape.h"
#include "framework/OkMessage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <stdexcept>

namespace {
LibraryApplication *current = nullptr;

LibraryApplication::ExceptionHandler &exceptionHandler()
{
    static LibraryApplication::ExceptionHandler handler;
    return handler;
}

// QApplication keeps references to its arguments for its whole life.
int applicationArgc = 1;
char applicationName[] = "talvo";
char platformOption[] = "-platform";
char platformList[64];
char *applicationArgv[] = {applicationName, platformOption, platformList, nullptr};

bool environmentSet(const char *name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

// The platforms to try, in order, when the host left the choice to us: the displays the environment
// names, then offscreen, so that a missing or unreachable display never aborts the host.
QByteArray ownPlatforms()
{
    QByteArray list;
    if (environmentSet("WAYLAND_DISPLAY"))
        list += "wayland;";
    if (environmentSet("DISPLAY"))
        list += "xcb;";
    return list + "offscreen";
}
} // namespace

LibraryApplication::LibraryApplication()
{
    if (!QCoreApplication::instance()) {
        // Unless the host's environment chose the platform, we choose it. (Qt takes the options it
        // reads out of the arguments, so the count tells nothing afterwards.)
        const bool ownChoice = !environmentSet("QT_QPA_PLATFORM");
        applicationArgc = 1;
        if (ownChoice) {
            qstrncpy(platformList, ownPlatforms().constData(), sizeof platformList);
            applicationArgc = 3;
        }
        m_ownApplication = std::make_unique<QApplication>(applicationArgc, applicationArgv);
        m_ownApplicationOffscreen = ownChoice && QGuiApplication::platformName() == QLatin1String("offscreen");
    }
    installQtTranslation();
    current = this;
}

LibraryApplication::~LibraryApplication()
{
    DropDownEscape::uninstall();
    for (const QPointer<QWidget> &window : std::as_const(m_windows))
        delete window.data();
    m_windows.clear();
    if (current == this)
        current = nullptr;
    m_qtTranslator.reset();
    m_ownApplication.reset();
}

void LibraryApplication::installQtTranslation()
{
    // The translator installed last is asked first, so ours would override the host's: a host that
    // already translates Qt's texts keeps its own.
    const QString cancel = QStringLiteral("Cancel");
    if (QCoreApplication::translate("QPlatformTheme", "Cancel") != cancel)
        return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return; // without the translations package Qt's texts stay in English; nothing else depends on them
    if (QCoreApplication::installTranslator(translator.get()))
        m_qtTranslator = std::move(translator);
}

LibraryApplication *LibraryApplication::instance()
{
    return current;
}

bool LibraryApplication::widgetsAvailable()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

bool LibraryApplication::screenAvailable()
{
    return widgetsAvailable() && !(current && current->m_ownApplicationOffscreen);
}

void LibraryApplication::requireWidgets()
{
    if (!widgetsAvailable())
        throw std::runtime_error("O programa hospedeiro não permite janelas: ele executa uma aplicação Qt sem "
                                 "interface gráfica (QCoreApplication).");
}

void LibraryApplication::requireScreen()
{
    requireWidgets();
    if (!screenAvailable())
        throw std::runtime_error("Não há tela disponível para mostrar a janela.");
}

void LibraryApplication::adopt(QWidget *window)
{
    m_windows.removeAll(nullptr);
    m_windows.append(window);
}

int LibraryApplication::ownedWindowCount() const
{
    int count = 0;
    for (const QPointer<QWidget> &window : m_windows)
        if (window)
            ++count;
    return count;
}

void LibraryApplication::release(QWidget *window)
{
    if (!window)
        return;
    window->hide();
    window->deleteLater();
}

void LibraryApplication::setOnException(ExceptionHandler handler)
{
    exceptionHandler() = std::move(handler);
}

void LibraryApplication::handleException(const std::exception_ptr &failure) noexcept
{
    // Without a screen nobody could close a window about it, and the host would wait for ever.
    if (!screenAvailable())
        return;
    try {
        if (exceptionHandler()) {
            exceptionHandler()(failure);
            return;
        }
    } catch (...) {
        // The handler could not report it (typically the connection it needs is the one that
        // failed): the user still sees the original failure.
    }
    try {
        showDefaultError(failure);
    } catch (...) {
    }
}

void LibraryApplication::showDefaultError(const std::exception_ptr &failure)
{
    showOkMessage(QMessageBox::Critical, failureText(failure));
}

QString LibraryApplication::failureText(const std::exception_ptr &failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return QStringLiteral("Erro desconhecido.");
}
