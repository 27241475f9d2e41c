#pragma once

#include <QMainWindow>

class PluginLibrary;

// The ERP's main window as far as the demo needs it: a menu that asks the library for its report.
class HostWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit HostWindow(PluginLibrary &library, const QString &title, QWidget *parent = nullptr);

private:
    void openReport(bool modal);

    PluginLibrary &m_library;
};
