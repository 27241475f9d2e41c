/*
 * Shows a modal box with a Portuguese title chosen from the icon, and returns once the user has
 * dismissed it.
 */
#include "framework/OkMessage.h"

namespace {
QString titleFor(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Information:
        return QStringLiteral("Informação");
    case QMessageBox::Warning:
        return QStringLiteral("Aviso");
    case QMessageBox::Critical:
        return QStringLiteral("Erro");
    case QMessageBox::Question:
        return QStringLiteral("Confirmação");
    default:
        return QStringLiteral("Mensagem");
    }
}
} // namespace

void showOkMessage(QMessageBox::Icon icon, const QString &text, QWidget *parent)
{
    // exec() blocks until the box closes, so the box can live on the stack.
    QMessageBox box(icon, titleFor(icon), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("OkMessage"));
    box.exec();
}
