/*
 * Drives the built shared object through dlopen and dlsym instead of linking to it, so the tests
 * see what a host sees. One test walks a session through a failed bind, a good bind, a report and
 * the release, checking status and message along the way. The other compares the symbols nm finds
 * with plugin::ExportNames, then resolves each name in the loaded library.
 */
#include "shell/PluginExports.h"

#include "support/HostDbFixture.h"

#include <QProcess>

#include <dlfcn.h>

// The real shared object, loaded the way the host loads it.
TEST(PluginExports, FailuresComeBackAsAStatusWithTheirMessage)
{
    void *library = dlopen(PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, plugin::DBSyncName));
    auto report = reinterpret_cast<ExFRConsumoObjetoCustoFn>(dlsym(library, plugin::ExFRConsumoObjetoCustoName));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, plugin::LibExitName));
    auto lastError = reinterpret_cast<LibUltimoErroFn>(dlsym(library, plugin::LibUltimoErroName));
    ASSERT_TRUE(dbSync && report && libExit && lastError);

    // A connection without the host's schemas: the session table is missing.
    sqlite3 *bare = nullptr;
    sqlite3_open(":memory:", &bare);
    EXPECT_EQ(dbSync(0, reinterpret_cast<std::uintptr_t>(bare), 0), plugin::Failed);
    EXPECT_NE(QString::fromUtf8(lastError()).indexOf(QStringLiteral("talvo_session"), 0, Qt::CaseInsensitive), -1)
        << lastError();

    TempDir dir;
    hostdb::createSchema(dir.path());
    sqlite3 *host = hostdb::openSession(dir.path(), QStringLiteral("ANA.SILVA"));
    // The same loaded library takes a second bind after the failed one, with no reload in between.
    EXPECT_EQ(dbSync(0, reinterpret_cast<std::uintptr_t>(host), 0), plugin::Ok);
    // A success empties the message that the failed bind left.
    EXPECT_STREQ(lastError(), "");
    EXPECT_EQ(report(0, 0), plugin::Ok);
    EXPECT_EQ(libExit(), plugin::Ok);
    EXPECT_EQ(report(0, 0), plugin::Failed) << "released: the export refuses instead of crashing";
    // Wrapped in std::string to compare the characters; two plain char pointers would be compared
    // by address.
    EXPECT_NE(std::string(lastError()), "");
    dlclose(library);

    // Queried after libExit and dlclose, so it shows that neither closes the connection, which the
    // host still has to close itself.
    EXPECT_EQ(HostDbFixture::scalarOn(host, QStringLiteral("SELECT DUMMY FROM DUAL")), "X") << "host session intact";
    hostdb::closeSession(host);
    sqlite3_close(bare);
}

// The dynamic symbol table is the plug-in's whole interface: the exports the public header lists,
// nothing of the static layers or of the compiled-in resources, and each one resolvable.
TEST(PluginExports, DynamicSymbolTableHoldsTheHeadersExportsAlone)
{
    QProcess nm;
    // --defined-only drops the symbols the library merely imports, such as those of Qt.
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(PLUGIN_PATH)});
    ASSERT_TRUE(nm.waitForFinished(30000)) << "nm did not run";
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().constData();
    QStringList defined;
    for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A defined symbol prints as address, type and name, so the name is field 2; the empty
        // piece after the last line break has a single field and is passed over.
        if (fields.size() == 3)
            defined << QString::fromLatin1(fields[2]);
    }
    QStringList documented;
    for (const char *name : plugin::ExportNames)
        documented << QString::fromLatin1(name);
    // Sorting both lists leaves only their content to compare: a missing, extra or repeated name
    // fails.
    defined.sort();
    documented.sort();
    EXPECT_EQ(defined, documented);

    void *library = dlopen(PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char *name : plugin::ExportNames)
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    auto version = reinterpret_cast<LibVersaoFn>(dlsym(library, plugin::LibVersaoName));
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version(), PROJECT_VERSION);
    dlclose(library);
}
