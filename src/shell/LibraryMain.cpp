#include "LibraryMain.h"

#include "ClockCheck.h"
#include "U_Datamodule_Library.h"

#include "dataaccess/ParamList.h"
#include "shared/U_TALVO.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

TDataModule_Library *DataModule_Library = nullptr;
QPointer<QWidget> F_RConsumoObjetoCusto;

namespace {

QObject *g_application = nullptr;
QApplication *g_ownApplication = nullptr;

// Hosts without a Qt application of their own still get one for the library's windows.
void ensureQtApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "talvo-plugin";
    static char *argv[] = {name, nullptr};
    g_ownApplication = new QApplication(argc, argv);
}

void showFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Erro"), QString::fromUtf8(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Erro"), QStringLiteral("Erro desconhecido."));
    }
}

template<typename T>
void release(T *&reference)
{
    T *object = reference;
    reference = nullptr;
    delete object;
}

} // namespace

namespace LibraryMain {

QObject *application()
{
    return g_application;
}

void load()
{
    ensureQtApplication();
    g_application = new QObject;
    g_application->setObjectName(QStringLiteral("LibraryApplication"));
    DataModule_Library = new TDataModule_Library(g_application, showFailure);
}

void unload()
{
    // Whatever the application object still owns (screens shown without waiting) goes with it.
    delete g_application;
    g_application = nullptr;
    DataModule_Library = nullptr;
    delete g_ownApplication;
    g_ownApplication = nullptr;
}

void dbSync(sqlite3 *hostConnection)
{
    if (!DataModule_Library)
        throw std::runtime_error("A biblioteca já foi encerrada.");
    db::Database *database = DataModule_Library->Database1;
    database->close();
    database->adoptHandle(hostConnection);
    const QString parametros = LeParametrosSessao();
    // The parameter list can change only while the connection is closed.
    database->close();
    database->setParams(db::ParamList::fromText(parametros));
    database->adoptHandle(hostConnection);

    bool ok = false;
    int language = database->params().valueOr(QStringLiteral("LANGUAGE"), {}).trimmed().toInt(&ok);
    if (!ok)
        language = 1;
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
}

void exFRConsumoObjetoCusto(std::uintptr_t modal)
{
    if (!DataModule_Library)
        throw std::runtime_error("A biblioteca já foi encerrada.");
    const bool isModal = (modal & 0xFF) != 0;
    const QDateTime server = GetDataServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!isModal)
        return;
    if (!clocksAgree(server, local)) {
        QMessageBox::warning(nullptr, QStringLiteral("Aviso"),
                             QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                             QMessageBox::Ok);
        return;
    }
}

void libExit()
{
    release(DataModule_Library);
}

} // namespace LibraryMain
