#include "framework/LibraryApplication.h"

#include "framework/DropDownEscape.h"
#include "framework/OkMessage.h"
#include "framework/PlatformChoice.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>
#include <stdexcept>
#include <string>

namespace {
LibraryApplication *current = nullptr;

LibraryApplication::ExceptionHandler &exceptionHandler()
{
    static LibraryApplication::ExceptionHandler handler;
    return handler;
}

// QApplication keeps references to its arguments for its whole life.
int applicationArgc = 3;
char applicationName[] = "talvo";
char platformOption[] = "-platform";
QByteArray platformList;
char *applicationArgv[] = {applicationName, platformOption, nullptr, nullptr};
} // namespace

LibraryApplication::LibraryApplication()
{
    if (!QCoreApplication::instance()) {
        // Our own choice of platforms (-platform wins over QT_QPA_PLATFORM): whatever the
        // environment names, one that cannot start must not abort the host.
        const PlatformChoice platforms = PlatformChoice::fromEnvironment();
        platformList = platforms.platformList();
        applicationArgv[2] = platformList.data();
        applicationArgc = 3;
        // Qt's application object sets every C locale category from the environment (LANG), and
        // the host's printf would then write "0,229": the host gets its own locale back.
        const std::string hostLocale = setlocale(LC_ALL, nullptr);
        m_ownApplication = std::make_unique<QApplication>(applicationArgc, applicationArgv);
        setlocale(LC_ALL, hostLocale.c_str());
        m_ownApplicationOffscreen = platforms.isFallback(QGuiApplication::platformName());
    }
    m_application = QCoreApplication::instance();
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
    // A host that made an application of its own after loading us has replaced ours in Qt's
    // globals: destroying ours would tear down the host's (its platform, its screens), and the host
    // would crash at its exit. Ours is left to the ending process then.
    if (m_ownApplication && QCoreApplication::instance() != m_ownApplication.get())
        (void)m_ownApplication.release();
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

void LibraryApplication::requireApplicationUnchanged()
{
    if (current && QCoreApplication::instance() != current->m_application)
        throw std::runtime_error("O programa hospedeiro criou a sua aplicação Qt depois de carregar a biblioteca, e "
                                 "duas aplicações Qt não convivem num processo: crie a QApplication antes de "
                                 "carregar a biblioteca.");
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
