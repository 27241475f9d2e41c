#pragma once

#include "framework/LibraryForm.h"

class QToolBar;

// The plain base window: the white toolbar strip and nothing else.
class TF_Global_Form5 : public LibraryForm
{
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

protected:
    QToolBar *ToolBar1;
};
