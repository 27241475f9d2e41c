#pragma once

#include "framework/EnterAsTab.h"

#include <QDialog>

class QMenu;
class ToolBarStrip;

// What every window of the library shares: the font, the white toolbar strip above a client area,
// the window's context menu whose entries' shortcuts work wherever the focus is, the optional Enter
// key preview, and the show step `FormShow` that derived windows extend.
class LibraryForm : public QDialog
{
    Q_OBJECT

public:
    // Runs `FormShow` and then the window modally. A failure of `FormShow` goes back to the caller
    // and the window is not shown.
    int ShowModal();

    // Where a derived window places its controls, below the toolbar strip.
    QWidget *clientArea() const { return m_clientArea; }

    void setVisible(bool visible) override;

protected:
    explicit LibraryForm(QWidget *parent);

    // Each showing of the window. A derived window calls the base step first.
    virtual void FormShow() {}

    ToolBarStrip *toolBarStrip() const { return m_strip; }
    void setPopupMenu(QMenu *menu);
    void setKeyPreview(EnterAsTab::MemoRule memoRule);
    // A fixed border keeps the size the window has when it is first shown.
    void setFixedBorder(bool fixed) { m_fixedBorder = fixed; }
    static void processPendingMessages();
    // Gives `control` the focus as the Tab key would, so that it shows it has it (a focus set in
    // code alone draws no focus frame until the first key press).
    void focusVisibly(QWidget *control);

    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ToolBarStrip *m_strip;
    QWidget *m_clientArea;
    QMenu *m_popupMenu = nullptr;
    bool m_fixedBorder = true;
    bool m_formShowDone = false;
};
