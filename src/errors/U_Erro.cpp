#include "U_Erro.h"

#include "shared/U_TALVO.h"

#include "ErrorDialogArtwork.h"
#include "TechnicalInfoText.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "dataaccess/ConnectionLost.h"
#include "dataaccess/Query.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

TF_Erro *F_Erro = nullptr;

namespace {

const QColor Navy(0, 0, 128);

// The accounting blocks go to the server as one line each, their pieces joined as they are.
const QString RecordingBlock = QStringLiteral("BEGIN") + QStringLiteral("  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
                               + QStringLiteral("END;");
const QString ClearingBlock = QStringLiteral("BEGIN")
                              + QStringLiteral("  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
                              + QStringLiteral("  DELETE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");

void runBlock(const QString &block)
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.clearSql();
    q.addSql(block);
    q.execSQL();
}

QString withoutCarriageReturns(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
}

// What the handler needs of a database failure besides its text.
struct DatabaseFacts
{
    QString sqlState;
    bool connectionLost = false;
};

DatabaseFacts databaseFacts(const std::exception_ptr &failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const db::ConnectionLost &e) {
        return {e.sqlState(), true};
    } catch (const db::DatabaseError &e) {
        return {e.sqlState(), false};
    } catch (...) {
    }
    return {};
}

} // namespace

TF_Erro::TF_Erro(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(479, 208);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(QRect(QPoint(0, 0), ErrorDialogArtwork::frameSize()));
    Image1->setPixmap(ErrorDialogArtwork::frame(ratio));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(ErrorDialogArtwork::icon(ratio));
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image2->setAttribute(Qt::WA_TranslucentBackground);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    // Selectable for copying, and the focus for Enter, without a blinking caret in a text nobody edits.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Memo1->setFocusPolicy(Qt::StrongFocus);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Text, Navy);
    memoPalette.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoPalette);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setStyleSheet(QStringLiteral(
        "QToolButton { color: #000080; font-weight: bold; border: 1px solid #8fa8c8; border-radius: 3px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e2eaf5); }"
        "QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8fd, stop:1 #cddcf0);"
        " border-color: #5a7ba6; }"
        "QToolButton:pressed { background: #c3d4ec; }"));
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    // The key named as the user knows it, not as Qt's key list spells it ("Return").
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar\tEnter"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Enter closes the dialog while the memo has the focus, as the memo's menu promises.
    Fechar1->setShortcutContext(Qt::WidgetShortcut);
    Memo1->addAction(Fechar1);
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            [this] { Copiarinformaestcnicas1Click(Copiarinformaestcnicas1); });
    connect(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(Fechar1); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->exec(Memo1->viewport()->mapToGlobal(pos)); });

    Memo1->setFocus();
}

TF_Erro::~TF_Erro()
{
    // Destroyed with the application object when the host unloads without LibExit: the handler
    // must not reach it afterwards.
    if (F_Erro == this)
        F_Erro = nullptr;
}

LibraryApplication::ExceptionHandler TF_Erro::applicationHandler()
{
    return [](const std::exception_ptr &failure) {
        if (F_Erro)
            F_Erro->Translate(nullptr, failure);
        else
            LibraryApplication::showDefaultError(failure);
    };
}

void TF_Erro::Translate(QObject *, const std::exception_ptr &failure) noexcept
{
    const QString message = LibraryApplication::failureText(failure);
    try {
        if (isVisible()) {
            // A failure while the dialog is up (a timer of another window): it cannot show twice.
            LibraryApplication::showDefaultError(failure);
            return;
        }
        if (message.contains(QLatin1String("CTB_ONLINE"))) {
            processAccountingInconsistencies(message);
            return;
        }
        sMensagemTecnica = message;
        const DatabaseFacts facts = databaseFacts(failure);
        // The server is gone: its translation cannot be asked for, the library says it in its words.
        Memo1->setPlainText(facts.connectionLost ? db::ConnectionLost::userText()
                                                 : translated(message, facts.sqlState));
    } catch (...) {
        // The server could not translate (or record) it: the user still sees what happened, in the
        // server's own words.
        sMensagemTecnica = message;
        Memo1->setPlainText(withoutCarriageReturns(message));
    }
    try {
        showMessage();
    } catch (...) {
    }
}

QString TF_Erro::translated(const QString &message, const QString &sqlState)
{
    return withoutCarriageReturns(serverErrorText(message, sqlState));
}

void TF_Erro::processAccountingInconsistencies(const QString &message)
{
    runBlock(RecordingBlock);

    std::exception_ptr viewingFailure;
    try {
        auto *viewer = new TF_ProcessarContabilizacaoInconsistencia;
        F_ProcessarContabilizacaoInconsistencia = viewer;
        if (LibraryApplication *application = LibraryApplication::instance())
            application->adopt(viewer);
        viewer->setRefusal(message);
        viewer->Q_Inconsistencia->close();
        viewer->Q_Inconsistencia->open();
        if (!viewer->Q_Inconsistencia->isEmpty())
            viewer->ShowModal();
    } catch (...) {
        viewingFailure = std::current_exception();
    }
    LibraryApplication::release(F_ProcessarContabilizacaoInconsistencia);
    F_ProcessarContabilizacaoInconsistencia = nullptr;
    runBlock(ClearingBlock);
    if (viewingFailure)
        std::rethrow_exception(viewingFailure);
}

void TF_Erro::showMessage()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->setFocus();
    exec();
}

void TF_Erro::SpeedButton1Click(QObject *)
{
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject *)
{
    QGuiApplication::clipboard()->setText(technicalInfoText(Memo1->toPlainText(), sMensagemTecnica));
}

void TF_Erro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shown again for the next failure, the borderless window still takes the keyboard, so that
    // Enter closes it; asked once the window is on screen, where the request counts.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        activateWindow();
        Memo1->setFocus();
    });
}

// Without a frame there is no title bar: the window is dragged by its body (the artwork and the
// margins; the text keeps its mouse for selecting).
void TF_Erro::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragFrom = event->globalPosition().toPoint() - frameGeometry().topLeft();
        m_dragging = true;
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void TF_Erro::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragFrom);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void TF_Erro::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void TF_Erro::keyPressEvent(QKeyEvent *event)
{
    // Esc does nothing: the dialog closes only through "&OK", Enter or "Fechar".
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
