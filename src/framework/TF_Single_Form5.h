#pragma once

#include "framework/TF_Global_Form5.h"

class QAction;
class QMenu;
class QToolButton;

// The base of ordinary single windows: "&Sair", Esc to close and Enter as Tab (a memo keeps its
// Enter for a new line).
class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);

protected:
    virtual void B_SairClick(QObject *sender);
    void Sair1Click(QObject *sender);

    QToolButton *B_Sair;
    QMenu *PopupMenu3;
    QAction *Sair1;
};
