/*
 * Keeps each tag as its item's user data in the combo box and finds items by comparing those
 * values.
 */
#include "VTPopUpButton.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QStandardItemModel>

VTPopUpButton::VTPopUpButton(QWidget *parent) : QComboBox(parent) {}

int VTPopUpButton::addItemWithTag(const QString &title, int tag)
{
    addItem(title, tag);
    return count() - 1;
}

int VTPopUpButton::tagAt(int index) const
{
    const QVariant data = itemData(index);
    // Separators and items without data answer 0, so a tag of 0 cannot be told apart from no tag.
    return data.isValid() ? data.toInt() : 0;
}

int VTPopUpButton::indexOfTag(int tag) const
{
    for (int index = 0; index < count(); ++index)
        if (tagAt(index) == tag)
            return index;
    return -1;
}

void VTPopUpButton::setItemEnabled(int index, bool enabled)
{
    // Single items can be disabled only in a QStandardItemModel, the combo box's default; with
    // another model this does nothing.
    auto *items = qobject_cast<QStandardItemModel *>(model());
    if (!items)
        return;
    if (QStandardItem *item = items->item(index))
        item->setEnabled(enabled);
}

bool VTPopUpButton::isItemEnabled(int index) const
{
    auto *items = qobject_cast<QStandardItemModel *>(model());
    QStandardItem *item = items ? items->item(index) : nullptr;
    return item && item->isEnabled();
}

void VTPopUpButton::mousePressEvent(QMouseEvent *event)
{
    if (m_alternateAction && event->button() == Qt::LeftButton && (event->modifiers() & Qt::AltModifier)) {
        // Returning before the base class runs keeps the menu closed.
        event->accept();
        m_alternateAction();
        return;
    }
    QComboBox::mousePressEvent(event);
}
