/*
 * Builds a main window whose menu actions ask the library for the report, modal or not, and shows
 * the library's message when it fails. The window keeps a reference to the library, which must
 * therefore outlive it.
 */
#include "HostWindow.h"

#include "PluginLibrary.h"

#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>

HostWindow::HostWindow(PluginLibrary &library, const QString &title, QWidget *parent)
    : QMainWindow(parent), m_library(library)
{
    setWindowTitle(title);
    QMenu *relatorios = menuBar()->addMenu(QStringLiteral("&Relatórios"));
    relatorios->addAction(QStringLiteral("Consumo por Objeto de Custo..."), this, [this] { openReport(true); });
    relatorios->addAction(QStringLiteral("Consumo por Objeto de Custo (não modal)"), this, [this] { openReport(false); });
    QMenu *arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    arquivo->addAction(QStringLiteral("&Sair"), this, &QWidget::close);
    auto *label = new QLabel(QStringLiteral("Escolha um relatório no menu Relatórios."), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(800, 500);
}

// Both menu entries end here; the error text is filled in only when the call returns false.
void HostWindow::openReport(bool modal)
{
    QString error;
    if (!m_library.exFRConsumoObjetoCusto(modal, &error))
        QMessageBox::critical(this, windowTitle(), error);
}
