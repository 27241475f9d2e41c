#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The PostgreSQL run of a suite needs the throwaway cluster; without it every case is skipped.
class ServerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (qEnvironmentVariable("TALVO_TEST_SERVER") == QLatin1String("postgresql")
            && qEnvironmentVariableIsEmpty("TALVO_PG_TEST_CONNINFO"))
            GTEST_SKIP() << "TALVO_PG_TEST_CONNINFO não definido: casos do PostgreSQL ignorados";
    }
};
// Each case starts with nothing remembered by an earlier one of the same run.
class ForgetSettings : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Talvo"),
                  QStringLiteral("RConsumoObjetoCusto"))
            .clear();
    }
};
} // namespace

// One QApplication for the whole test binary, offscreen and with the users' pt-BR formats.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    // What the library remembers for the user (the last export folder) stays in this run.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    // "--servidor=postgresql" runs the suite on the PostgreSQL stand-in (see TestServer.h).
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--servidor=postgresql") == 0)
            qputenv("TALVO_TEST_SERVER", "postgresql");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ServerEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetSettings);
    return RUN_ALL_TESTS();
}
