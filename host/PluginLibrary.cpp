/*
 * Loads the plug-in at run time and wraps its C functions in methods with Qt types. The
 * constructor resolves the functions up front, so the methods call them unchecked. Most calls
 * return a status, and on failure the text is fetched from the library's last-error function right
 * afterwards.
 */
#include "PluginLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <stdexcept>

PluginLibrary::PluginLibrary(const QString &path)
{
    // RTLD_NOW makes an unresolved function fail here instead of in the middle of a report;
    // RTLD_LOCAL keeps the plug-in's symbols from serving libraries loaded later.
    m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw std::runtime_error(std::string("Não foi possível carregar a biblioteca: ") + dlerror());
    auto symbol = [&](const char *name) {
        void *s = dlsym(m_handle, name);
        if (!s)
            throw std::runtime_error(std::string("A biblioteca não exporta ") + name);
        return s;
    };
    m_dbSync = reinterpret_cast<DBSyncFn>(symbol(plugin::DBSyncName));
    m_dbSyncPg = reinterpret_cast<DBSyncFn>(symbol(plugin::DBSyncPgName));
    m_exReport = reinterpret_cast<ExFRConsumoObjetoCustoFn>(symbol(plugin::ExFRConsumoObjetoCustoName));
    m_libExit = reinterpret_cast<LibExitFn>(symbol(plugin::LibExitName));
    m_lastError = reinterpret_cast<LibUltimoErroFn>(symbol(plugin::LibUltimoErroName));
    m_exReportFile = reinterpret_cast<ExRConsumoObjetoCustoArquivosFn>(symbol(plugin::ExRConsumoObjetoCustoArquivosName));
    m_cancel = reinterpret_cast<LibCancelaFn>(symbol(plugin::LibCancelaName));
    m_version = reinterpret_cast<LibVersaoFn>(symbol(plugin::LibVersaoName));
}

PluginLibrary::~PluginLibrary()
{
    unload();
}

// May be called early and again by the destructor, since the handle is cleared. The function
// pointers are not, so no other method may be called afterwards.
void PluginLibrary::unload()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

QString PluginLibrary::defaultPath()
{
    // Installed, the plug-in lies in its own folder under the library folder; in the build tree, in
    // lib/ beside the host's folder.
    const QDir hostDir(QCoreApplication::applicationDirPath());
    const QString installed = QDir::cleanPath(hostDir.filePath(QStringLiteral(TALVO_INSTALLED_PLUGIN)));
    if (QFileInfo::exists(installed))
        return installed;
    // A host in /x/bin looks for /x/lib/librconsumoobjetocusto.so.
    return QDir::cleanPath(hostDir.filePath(QStringLiteral("../lib/librconsumoobjetocusto.so")));
}

QString PluginLibrary::version() const
{
    return QString::fromUtf8(m_version());
}

// The caller's argument runs the library function first, so m_lastError is read after it. On
// success the error text stays untouched, and a null pointer means the caller does not want it.
bool PluginLibrary::check(int status, QString *error) const
{
    if (status != plugin::Ok && error)
        *error = QString::fromUtf8(m_lastError());
    return status == plugin::Ok;
}

bool PluginLibrary::dbSync(void *connection, QString *error)
{
    return check(m_dbSync(0, reinterpret_cast<std::uintptr_t>(connection), 0), error);
}

bool PluginLibrary::dbSyncPg(void *connection, QString *error)
{
    return check(m_dbSyncPg(0, reinterpret_cast<std::uintptr_t>(connection), 0), error);
}

bool PluginLibrary::exFRConsumoObjetoCusto(bool modal, QString *error)
{
    return check(m_exReport(0, modal ? 1 : 0), error);
}

int PluginLibrary::exRConsumoObjetoCustoArquivo(const QStringList &filtros, const QString &pdfFile,
                                                const QString &csvFile, const QString &xlsxFile, QString *message)
{
    // Filters travel as one text with a line each, such as "empresa=3" and "familia=7", which is
    // why HostOptions::parse refuses line breaks in values. The UTF-8 buffers last until this call
    // returns. The raw status goes back so that the caller can tell a refusal from other failures.
    const int status = m_exReportFile(filtros.join(QLatin1Char('\n')).toUtf8().constData(),
                                      pdfFile.toUtf8().constData(), csvFile.toUtf8().constData(),
                                      xlsxFile.toUtf8().constData());
    if (status != plugin::Ok && message)
        *message = QString::fromUtf8(m_lastError());
    return status;
}

bool PluginLibrary::libExit(QString *error)
{
    return check(m_libExit(), error);
}
