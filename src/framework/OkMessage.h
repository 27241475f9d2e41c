#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// A modal message box with a single OK button and the platform's default title for its icon.
void showOkMessage(QMessageBox::Icon icon, const QString &text, QWidget *parent = nullptr);
