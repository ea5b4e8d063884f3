#include "ColorListServices.h"

#include <Vanta/Error.h>

#include <QtCore/QObject>

ColorListPtr ColorListServices::newList(Error *error)
{
    const QString base = QObject::tr("Unnamed");
    QString name = base;
    for (int n = 1; ColorList::named(name); ++n)
        name = base + QLatin1Char(' ') + QString::number(n);
    auto list = std::make_shared<ColorList>(name);
    if (!list->write({}, error))
        return nullptr;
    return list;
}

ColorListPtr ColorListServices::rename(const ColorListPtr &list, const QString &name, Error *error)
{
    if (!list || !list->isEditable() || name.trimmed().isEmpty() || ColorList::named(name))
        return nullptr;
    const QString old = list->name();
    list->setName(name);
    if (!list->write({}, error)) {
        list->setName(old);
        return nullptr;
    }
    return list;
}

bool ColorListServices::isEditable(const QString &name)
{
    const ColorListPtr list = ColorList::named(name);
    return list && list->isEditable();
}

bool ColorListServices::deleteList(const QString &name)
{
    const ColorListPtr list = ColorList::named(name);
    if (!list || !list->isEditable())
        return false;
    list->removeFile();
    return true;
}
