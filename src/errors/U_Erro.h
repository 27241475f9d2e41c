#pragma once

#include "framework/LibraryApplication.h"

#include <QDialog>
#include <QString>

#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The error dialog and the library's one application-wide exception handler, `Translate`.
//
// A failure whose message carries "CTB_ONLINE" is the server refusing an operation for pending
// accounting: the server records the inconsistencies, the viewer lists them (when there are any)
// and the server's inconsistency state is cleared whatever happened. Any other failure is translated
// by the server into the user's words (by its SQLSTATE when it has one) and shown here, with the
// untranslated text kept for copying; a broken connection (db::ConnectionLost) is told in the
// library's own words without asking the server.
// When the handler's own server work fails (typically because the failure being reported is a lost
// or locked connection), the dialog still comes up with the untranslated text: the user always
// learns what happened, and nothing ever leaves the handler.
class TF_Erro : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Erro(QWidget *parent = nullptr);
    ~TF_Erro() override;

    // The application-wide exception handler; the sender is not used. Never throws.
    void Translate(QObject *sender, const std::exception_ptr &failure) noexcept;
    // `Translate` of the library-wide instance `F_Erro`, as the application object calls it.
    static LibraryApplication::ExceptionHandler applicationHandler();

    // The untranslated message of the last failure shown.
    QString sMensagemTecnica;

    QLabel *Image1;
    QLabel *Image2;
    QPlainTextEdit *Memo1;
    QToolButton *SpeedButton1;
    QMenu *PopupMenu1;
    QAction *Copiarinformaestcnicas1;
    QAction *Fechar1;

    void SpeedButton1Click(QObject *sender);
    void Copiarinformaestcnicas1Click(QObject *sender);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString translated(const QString &message, const QString &sqlState);
    void processAccountingInconsistencies(const QString &message);
    void showMessage();

    QPoint m_dragFrom; // where the body was grabbed, from the window's corner
    bool m_dragging = false;
};

// The library-wide instance, created at load and destroyed by LibExit.
extern TF_Erro *F_Erro;
