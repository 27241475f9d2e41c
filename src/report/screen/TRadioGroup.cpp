#include "TRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(caption, parent), m_buttons(new QButtonGroup(this))
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    const int rows = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        button->setObjectName(objectName() + QString::number(i));
        m_buttons->addButton(button, i);
        grid->addWidget(button, i % rows, i / rows);
    }
    // Tab order places the group by its first item; arrow keys move between the items. A box that
    // takes no focus is ignored by setTabOrder, so the group takes it, and hands it to the item.
    if (!m_buttons->buttons().isEmpty()) {
        setFocusPolicy(Qt::TabFocus);
        setFocusProxy(m_buttons->button(0));
    }
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit clicked();
    });
}

int TRadioGroup::ItemIndex() const
{
    return m_buttons->checkedId();
}

void TRadioGroup::setItemIndex(int index)
{
    if (QAbstractButton *button = m_buttons->button(index))
        button->setChecked(true);
}

int TRadioGroup::count() const
{
    return int(m_buttons->buttons().size());
}
