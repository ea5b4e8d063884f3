/*
 * Keeps the names of saved colour lists unique while they are made, renamed and deleted. Both
 * making and renaming pass through isNameTaken before anything is written, and hand back a list
 * only once its write has succeeded. Deleting posts the change itself; newList and rename do not,
 * so their caller has to call announceChange.
 */
#include "ColorListServices.h"

#include <TavloUI/ColorSwatches/ColorListSheets.h>
#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>

#include <QtCore/QObject>

bool ColorListServices::isNameTaken(const QString &name)
{
    using Model = ColorInspectorViewModel;
    // These names are refused even when no list of that name exists yet.
    for (const char *reserved : {Model::colorListFavoritesName, Model::fillColorListName, Model::strokeColorListName,
                                 Model::fontColorListName, Model::shadowColorListName, Model::canvasColorListName,
                                 Model::gridColorListName})
        if (name == QLatin1String(reserved))
            return true;
    return bool(ColorList::named(name));
}

ColorListPtr ColorListServices::newList(Error *error)
{
    const QString base = QObject::tr("Unnamed");
    QString name = base;
    // With "Unnamed" and "Unnamed 1" taken, the loop tries both and stops at "Unnamed 2".
    for (int n = 1; isNameTaken(name); ++n)
        name = base + QLatin1Char(' ') + QString::number(n);
    auto list = std::make_shared<ColorList>(name);
    if (!list->write({}, error))
        return nullptr;
    return list;
}

ColorListPtr ColorListServices::rename(const ColorListPtr &list, const QString &name, Error *error)
{
    if (!list || !list->isEditable() || name.trimmed().isEmpty() || isNameTaken(name))
        return nullptr;
    const QString old = list->name();
    list->setName(name);
    // The new name is set before the write, so a failed write has to put the old one back to keep
    // the object in step with what was saved.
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
    deleteList(list);
    return true;
}

void ColorListServices::deleteList(const ColorListPtr &list)
{
    if (!list)
        return;
    list->removeFile();
    // The controls showing the list drop it.
    announceChange(list);
}

void ColorListServices::announceChange(const ColorListPtr &list)
{
    NotificationCenter::defaultCenter().post(QString::fromLatin1(ColorListSheets::ColorListChangesNotification), list.get(),
                                             {{QStringLiteral("name"), list->name()}});
}
