#include "LibraryMain.h"

#include "ClockCheck.h"
#include "U_Datamodule_Library.h"

#include "dataaccess/ParamList.h"
#include "errors/U_Erro.h"
#include "framework/FailureCapture.h"
#include "framework/LibraryApplication.h"
#include "framework/OkMessage.h"
#include "framework/ScreenPermission.h"
#include "framework/WindowCascade.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "report/screen/ReportBatch.h"
#include "report/screen/U_RConsumoObjetoCusto.h"
#include "shared/U_TALVO.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <memory>
#include <utility>

TDataModule_Library *DataModule_Library = nullptr;
QPointer<QWidget> F_RConsumoObjetoCusto;

namespace {

// Raw pointers on purpose: the load step runs before, and the unload step after, the C++ statics.
LibraryApplication *g_application = nullptr;
QObject *g_moduleOwner = nullptr;
// A failure of the load step that does not stop the library, not yet shown.
std::exception_ptr g_loadNotice;

template<typename T>
void release(T *&reference)
{
    T *object = reference;
    reference = nullptr;
    delete object;
}

// --- Lookup dialogs: created at load, owned by the application object, released by LibExit. ---
template<typename T>
void createOwned(T *&reference)
{
    reference = new T;
    g_application->adopt(reference);
}

void createLookupDialogs()
{
    // Inside a host whose Qt application has no widgets, creating one would abort the host: the
    // references stay empty and every export that needs a window refuses with a status.
    if (!LibraryApplication::widgetsAvailable())
        return;
    createOwned(F_PesquisaGlobal);
    createOwned(F_PesquisaGlobal2);
    createOwned(F_PesquisaGlobal5);
    createOwned(F_PesquisaGlobal5Report);
}

void releaseLookupDialogs()
{
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_PesquisaGlobal5Report);
}
// --- end of the lookup dialogs ---

} // namespace

namespace LibraryMain {

LibraryApplication *application()
{
    return g_application;
}

void load()
{
    // The application object comes first: it provides a Qt application to hosts that run none.
    g_application = new LibraryApplication;
    ScreenPermission::setCheck(&TemPermissao);
    createLookupDialogs();
    // Error dialog: created after the lookup dialogs and before the data module, reused for every
    // failure, destroyed by LibExit. (Without widgets there is none, as there are no lookup dialogs.)
    if (LibraryApplication::widgetsAvailable()) {
        F_Erro = new TF_Erro;
        g_application->adopt(F_Erro);
    }
    g_moduleOwner = new QObject;
    // No window may open while the loader is still loading the library: a failure of the data
    // module's creation (an unreadable translation file) waits for the first request of a window.
    DataModule_Library = new TDataModule_Library(g_moduleOwner, [](const std::exception_ptr &failure) {
        if (!g_loadNotice)
            g_loadNotice = failure;
    });
}

void unload()
{
    delete g_moduleOwner;
    g_moduleOwner = nullptr;
    DataModule_Library = nullptr;
    // Whatever the application object still owns (screens shown without waiting) goes with it.
    delete g_application;
    g_application = nullptr;
}

void dbSync(db::Connection hostConnection)
{
    if (!DataModule_Library)
        throw std::runtime_error("A biblioteca já foi encerrada.");
    // From now on every failure of a window of the library reaches the error dialog.
    LibraryApplication::setOnException(TF_Erro::applicationHandler());
    db::Database *database = DataModule_Library->Database1;
    database->close();
    database->adoptHandle(hostConnection);
    // A PostgreSQL session that names no user of the system (a setting the host makes, unlike a
    // SQLite session, whose routines carry their login) would give reports that every permission
    // check leaves empty, and say nothing: refused, and the handle dropped, so nothing runs on it.
    if (hostConnection.postgres() && GetUsuario().trimmed().isEmpty()) {
        database->close();
        throw std::runtime_error(
            "A sessão do PostgreSQL não informa o usuário do sistema: antes de DBSyncPg, a sessão deve "
            "definir talvo.usuario com o login do usuário (set_config('talvo.usuario', login, false)).");
    }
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
    LibraryApplication::requireScreen();
    if (g_loadNotice)
        LibraryApplication::handleException(std::exchange(g_loadNotice, nullptr));
    const bool isModal = (modal & 0xFF) != 0;
    auto *screen = new TF_RConsumoObjetoCusto;
    g_application->adopt(screen);
    F_RConsumoObjetoCusto = screen;
    // A modal screen lives for this call only, and a failure before showing destroys it too; the
    // reference follows the screen (a QPointer), so nothing is left pointing at a destroyed one.
    std::unique_ptr<TF_RConsumoObjetoCusto> destroyOnReturn(screen);
    const QDateTime server = GetDataServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!isModal) {
        // As in modal mode, a failure while the screen is being shown (company list, configuration)
        // goes back to the host's call, and the half-filled screen goes with it.
        FailureCapture capture;
        screen->show();
        capture.rethrowIfFailed();
        // A second screen of the same report opens beside the first rather than hiding it.
        QList<QRect> others;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != screen && w->isVisible() && qobject_cast<TF_RConsumoObjetoCusto *>(w))
                others << w->frameGeometry();
        const QRect available = screen->screen() ? screen->screen()->availableGeometry() : QRect();
        screen->move(cascadedPosition(screen->frameGeometry(), others, available));
        destroyOnReturn.release(); // the application object destroys it at unload
        return;
    }
    if (!clocksAgree(server, local)) {
        showOkMessage(QMessageBox::Warning, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    screen->ShowModal();
}

QString exRConsumoObjetoCustoArquivo(const QString &filtros, const QString &pdfFile, const QString &csvFile,
                                     const QString &xlsxFile)
{
    if (!DataModule_Library)
        throw std::runtime_error("A biblioteca já foi encerrada.");
    LibraryApplication::requireWidgets(); // the screen is filled, though never shown
    const report::ReportRunResult result =
        report::ReportBatch::run(report::ReportBatchFilters::parse(filtros), pdfFile, csvFile, xlsxFile);
    if (result.status == report::ReportRunResult::Status::Failed)
        throw std::runtime_error(result.message.toStdString());
    return result.status == report::ReportRunResult::Status::Refused ? result.message : QString();
}

void libExit()
{
    releaseLookupDialogs();
    // Error dialog: the handler goes first, so that no failure reaches a destroyed dialog.
    LibraryApplication::setOnException({});
    release(F_Erro);
    release(DataModule_Library);
}

} // namespace LibraryMain
