// A small stand-in for the ERP: opens its database as a login, passes its connection parameters and
// its connection handle to the report library, and offers the report from a menu.

#include "HostBatch.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "HostWindow.h"
#include "PluginLibrary.h"

#include "hostdb/DemoData.h"
#include "hostdb/HostDatabase.h"
#include "hostpg/PgDemoData.h"
#include "hostpg/PgHostDatabase.h"

#include "framework/PlatformChoice.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

int createDatabase(const HostOptions &o)
{
    const bool demo = !o.demoDb.isEmpty();
    const QString dir = demo ? o.demoDb : o.initDb;
    if (!o.pg.isEmpty()) {
        // The server gets the same rows as the SQLite demo in the folder, generated there first
        // when the folder has none.
        if (demo)
            hostpg::createDemoDatabase(o.pg, o.escala, dir);
        else
            hostpg::createSchema(o.pg);
        out() << (demo ? "Banco de demonstração criado no servidor PostgreSQL (linhas geradas em " + dir + ")"
                       : QStringLiteral("Esquema vazio criado no servidor PostgreSQL"))
              << Qt::endl;
        return 0;
    }
    if (demo)
        hostdb::createDemoDatabase(dir, o.escala);
    else
        hostdb::createSchema(dir);
    out() << (demo ? "Banco de demonstração criado em " : "Esquema vazio criado em ") << dir << Qt::endl;
    return 0;
}

// The host's version and the one the plug-in it would load reports, with where it lies.
int printVersions(const HostOptions &o)
{
    out() << "ERP de demonstração " << TALVO_VERSION << Qt::endl;
    const QString path = o.plugin.isEmpty() ? PluginLibrary::defaultPath() : o.plugin;
    PluginLibrary library(path);
    out() << "Biblioteca Consumo por Objeto de Custo " << library.version() << " (" << path << ")" << Qt::endl;
    library.libExit(nullptr);
    library.unload();
    return 0;
}

int runHost(const HostOptions &o)
{
    HostSession session(o.db, o.usuario, o.empresa, o.pg);
    session.writeParameterRows();
    PluginLibrary library(o.plugin.isEmpty() ? PluginLibrary::defaultPath() : o.plugin);
    QString error;
    const db::Connection handle = session.handle();
    const bool synced = handle.postgres() ? library.dbSyncPg(handle.postgres(), &error)
                                          : library.dbSync(handle.sqlite(), &error);
    if (!synced) {
        err() << "DBSync falhou: " << error << Qt::endl;
        return 1;
    }
    int status = 0;
    if (o.batch()) {
        status = runReportBatch(library, o);
    } else if (o.check) {
        const bool ok = library.exFRConsumoObjetoCusto(false, &error);
        out() << "Biblioteca carregada e vinculada à sessão de " << o.usuario << " em "
              << (o.pg.isEmpty() ? o.db : QStringLiteral("PostgreSQL")) << "; "
              << (ok ? "o relatório foi pedido sem espera." : "o pedido do relatório falhou: " + error) << Qt::endl;
        out() << "Sem tela, --relatorio-pdf grava o relatório em PDF; com uma tela, o menu Relatórios abre o "
                 "relatório."
              << Qt::endl;
        status = ok ? 0 : 1;
    } else {
        HostWindow window(library, QStringLiteral("ERP de demonstração — %1").arg(o.usuario));
        window.show();
        status = QApplication::exec();
    }
    if (!library.libExit(&error)) {
        err() << "LibExit falhou: " << error << Qt::endl;
        status = 1;
    }
    library.unload();
    return status;
}

// Qt's own diagnostics are English and speak to developers (no runtime folder, an offscreen
// platform's limits): the host's output stays Portuguese and its own. A critical one still reaches
// standard error, marked as Qt's; QT_LOGGING_RULES (a developer asking for them) brings all back.
void keepQtDiagnosticsAside()
{
    if (!qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        return;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "Falha interna do Qt: %s\n", message.toLocal8Bit().constData());
    });
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString program = QFileInfo(arguments.value(0, QStringLiteral("demo_host"))).fileName();
    const HostOptions options = HostOptions::parse(arguments);
    // Neither the usage nor a wrong command line needs a display (nor Qt's application).
    if (options.help) {
        out() << HostOptions::usage(program);
        out().flush();
        return 0;
    }
    if (!options.error.isEmpty()) {
        err() << options.error << "\n" << HostOptions::usage(program);
        err().flush();
        return 2;
    }
    keepQtDiagnosticsAside();
    // Work without a window needs no display; the window needs one, and without it Qt would abort:
    // offscreen closes the list of platforms to try, and ending there means there is no display.
    const bool windowless = options.version || options.check || options.batch() || !options.initDb.isEmpty()
                            || !options.demoDb.isEmpty();
    if (windowless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const PlatformChoice platforms = PlatformChoice::fromEnvironment();
    // Qt reads only the platform from these: the host's own options ("--plugin" among them) are
    // not Qt's.
    QByteArray platformList = platforms.platformList();
    char platformOption[] = "-platform";
    int qtArgc = 3;
    char *qtArgv[] = {argv[0], platformOption, platformList.data(), nullptr};
    QApplication app(qtArgc, qtArgv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (!windowless && platforms.isFallback(QGuiApplication::platformName())) {
        err() << "Não há tela disponível para abrir a janela do ERP de demonstração (defina DISPLAY ou "
                 "WAYLAND_DISPLAY). Sem tela, --relatorio-pdf ou --relatorio-xlsx gravam o relatório em arquivo."
              << Qt::endl;
        return 1;
    }
    try {
        if (options.version)
            return printVersions(options);
        if (!options.initDb.isEmpty() || !options.demoDb.isEmpty())
            return createDatabase(options);
        return runHost(options);
    } catch (const hostdb::HostDbError &e) {
        err() << e.message() << Qt::endl;
    } catch (const std::exception &e) {
        err() << QString::fromUtf8(e.what()) << Qt::endl;
    }
    return 1;
}
