/*
 * Builds the search box and turns what the user does in it into signals: Enter and the buttons ask
 * for a step, a stop or a close, and typing reports that the text changed. Nothing here searches;
 * whoever listens does the work and reports back through setSearching. That flag decides whether
 * the stop button shows and whether Esc asks for a stop or for closing the bar.
 */
#include "SearchBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace preview {

namespace {

QToolButton *barButton(QWidget *parent, const char *name, const QString &text, const QString &hint,
                       QStyle::StandardPixmap glyph)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // A click leaves the focus in the text box, so the user can go on typing after stepping to an
    // occurrence.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

SearchBar::SearchBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("SearchBar"));
    setFrameShape(QFrame::StyledPanel);
    auto *label = new QLabel(QStringLiteral("Localizar:"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("SearchText"));
    m_edit->setPlaceholderText(QStringLiteral("Texto a localizar no relatório"));
    m_edit->setFixedWidth(260);
    m_edit->setClearButtonEnabled(true);
    m_previous = barButton(this, "SearchPrevious", QStringLiteral("Anterior"),
                           QStringLiteral("Ocorrência anterior (Shift+F3)"), QStyle::SP_ArrowUp);
    m_next = barButton(this, "SearchNext", QStringLiteral("Próxima"), QStringLiteral("Próxima ocorrência (F3)"),
                       QStyle::SP_ArrowDown);
    m_stop = barButton(this, "SearchStop", QStringLiteral("Parar"), QStringLiteral("Parar a busca (Esc)"),
                       QStyle::SP_BrowserStop);
    m_stop->hide();
    m_close = barButton(this, "SearchClose", QString(), QStringLiteral("Fechar a busca"),
                        QStyle::SP_TitleBarCloseButton);
    m_close->setToolButtonStyle(Qt::ToolButtonIconOnly);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(label);
    row->addWidget(m_edit);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addWidget(m_stop);
    row->addStretch(1);
    row->addWidget(m_close);

    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::returnPressed, this, &SearchBar::findNext);
    connect(m_next, &QToolButton::clicked, this, &SearchBar::findNext);
    connect(m_previous, &QToolButton::clicked, this, &SearchBar::findPrevious);
    connect(m_stop, &QToolButton::clicked, this, &SearchBar::stopRequested);
    connect(m_close, &QToolButton::clicked, this, &SearchBar::closeRequested);
    // textEdited fires for the user's own edits and not for setText, so text set in code is not
    // reported as a change.
    connect(m_edit, &QLineEdit::textEdited, this, &SearchBar::textEdited);
}

QString SearchBar::text() const
{
    return m_edit->text();
}

bool SearchBar::eventFilter(QObject *watched, QEvent *event)
{
    // Esc in the box closes the box only: the window's own Esc (closing the preview) would throw the
    // generated report away.
    if (watched == m_edit && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)) {
        // Qt sends ShortcutOverride first; accepting it makes the key arrive as an ordinary
        // KeyPress instead of firing a shortcut. Just the KeyPress emits, or one Esc would ask
        // twice.
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            if (m_searching)
                emit stopRequested();
            else
                emit closeRequested();
        }
        // Consumed in both cases, so neither the line edit nor the dialog above it acts on the
        // key.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void SearchBar::setSearching(bool searching)
{
    m_searching = searching;
    m_stop->setVisible(searching);
}

void SearchBar::open()
{
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, the first key typed replaces it.
    m_edit->selectAll();
}

} // namespace preview
