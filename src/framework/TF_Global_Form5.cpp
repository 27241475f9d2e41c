#include "framework/TF_Global_Form5.h"

#include "framework/ToolBarStrip.h"

TF_Global_Form5::TF_Global_Form5(QWidget *parent)
    : LibraryForm(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    resize(398, 210);
    ToolBar1 = toolBarStrip()->toolBar();
    // The plain windows start their toolbar with a thin white gap; the print form has none.
    toolBarStrip()->addDivider(QStringLiteral("Panel_Separator_1"), 1);
}
