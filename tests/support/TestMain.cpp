#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

// One QApplication for the whole test binary, offscreen and with the users' pt-BR formats.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
