// The colour lists of the colour inspectors: the favourites, the shipped list of each purpose,
// and adding, inserting and removing colours in a list, each change saved at once.

#include "ColorInspectorViewModel.h"

#include <TavloUI/ColorPicker/ColorList.h>

#include <Vanta/Error.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <mutex>

namespace {

Q_LOGGING_CATEGORY(colorListsLog, "vantatavlo.colorlists", QtWarningMsg)

using List = ColorInspectorViewModel::List;

struct SharedFavorites
{
    std::mutex lock;
    bool setUp = false;
    List list;
};

SharedFavorites &sharedFavorites()
{
    static SharedFavorites shared;
    return shared;
}

/// Reads the favourites from their file, or makes the file when there is none. A file that is
/// there but cannot be read is left as it is and reported: writing over it would lose them.
List setUpFavorites()
{
    const QString path = ColorList::favoritesFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (QFileInfo::exists(path)) {
        Error error;
        List list = ColorList::fromFile(path, &error);
        if (!list) {
            qCDebug(colorListsLog).noquote() << "ColorList error reading" << path << error.toString();
            ColorList::reportLoadProblem(path, QObject::tr("The favourite colours could not be read; the file is kept as it is. %1")
                                                   .arg(error.localizedDescription()));
            return nullptr;
        }
        list->setOffered(false);
        return list;
    }
    auto list = std::make_shared<ColorList>(QString::fromLatin1(ColorInspectorViewModel::colorListFavoritesName));
    list->setOffered(false);
    Error error;
    if (!list->write(path, &error)) {
        // The list is used anyway; the next change tries the file again.
        qCDebug(colorListsLog).noquote() << "ColorList error writing to" << path << error.toString();
        ColorList::reportLoadProblem(path, error.localizedDescription() + QLatin1Char(' ') + error.localizedFailureReason());
    }
    return list;
}

/// The first key of `list` whose colour is like `color`; empty when there is none.
QString keyOf(const VTColor &color, const ColorList &list)
{
    for (const QString &key : list.allKeys())
        if (const std::optional<VTColor> stored = list.colorWithKey(key); stored && stored->isSimilarToColor(color))
            return key;
    return {};
}

/// The colour's own name, else the name of the first colour like it among the offered lists.
QString similarColorName(const VTColor &color)
{
    if (!color.colorName().isEmpty())
        return color.colorName();
    for (const List &list : ColorList::sortedAvailableColorLists())
        if (const QString key = keyOf(color, *list); !key.isEmpty())
            return key;
    return {};
}

} // namespace

List ColorInspectorViewModel::favoritesColorList() const
{
    SharedFavorites &shared = sharedFavorites();
    std::lock_guard guard(shared.lock);
    if (!shared.setUp) {
        shared.setUp = true;
        shared.list = setUpFavorites();
    }
    return shared.list;
}

void ColorInspectorViewModel::forgetFavoritesForTesting()
{
    SharedFavorites &shared = sharedFavorites();
    std::lock_guard guard(shared.lock);
    shared.setUp = false;
    shared.list.reset();
}

bool ColorInspectorViewModel::writeFavoritesColorList(Error *error) const
{
    const List favorites = favoritesColorList();
    if (!favorites) {
        qCDebug(colorListsLog) << "problem saving favorites color list: no cached list to save";
        return setError(error, Error(QString::fromLatin1(ColorListErrors::Domain), ColorListErrors::Unwritable,
                                     QObject::tr("There are no favourite colours to save.")));
    }
    const QString path = ColorList::favoritesFilePath();
    if (!favorites->write(path, error)) {
        qCDebug(colorListsLog).noquote() << "ColorList error writing to" << path;
        return false;
    }
    return true;
}

List ColorInspectorViewModel::builtInList(List &cache, const char *name)
{
    if (!cache)
        cache = loadColorList(QString::fromLatin1(name));
    return cache;
}

List ColorInspectorViewModel::loadColorList(const QString &name)
{
    const QString path = QStringLiteral(":/TavloUI/colorlists/%1.vtcolors").arg(name);
    if (!QFileInfo::exists(path)) {
        qCDebug(colorListsLog).noquote() << QStringLiteral("Color list warning: did not find '%1' in the application").arg(name);
        return nullptr;
    }
    Error error;
    List list = ColorList::shippedFromFile(path, &error);
    if (!list)
        qCDebug(colorListsLog).noquote() << "Coordinator error reading" << path << error.toString();
    return list;
}

List ColorInspectorViewModel::list(StyleTypeMask purpose) const
{
    switch (purpose) {
    case StyleType::Fill:
        return fillColorList();
    case StyleType::Stroke:
        return strokeColorList();
    case StyleType::Shadow:
        return shadowColorList();
    case StyleType::Font:
        return fontColorList();
    case canvasBackgroundStyle:
        return canvasColorList();
    case gridStyle:
        return gridColorList();
    default:
        break;
    }
    return nullptr;
}

QString ColorInspectorViewModel::selectedColorListPreferenceSuffix(StyleTypeMask purpose)
{
    return ColorEnvironment::selectedColorListPreferenceSuffix(purpose);
}

bool ColorInspectorViewModel::write(const List &list, Error *error) const
{
    if (!list)
        return false;
    if (list == favoritesColorList())
        return writeFavoritesColorList(error);
    return list->write({}, error);
}

bool ColorInspectorViewModel::contains(const List &list, const VTColor &color)
{
    return list && !keyOf(color, *list).isEmpty();
}

bool ColorInspectorViewModel::favoritesContain(const VTColor &color) const
{
    return contains(favoritesColorList(), color);
}

QString ColorInspectorViewModel::uniqueColorName(const VTColor &color, const ColorList &list)
{
    QString base = similarColorName(color);
    if (base.isEmpty())
        base = QObject::tr("Color");
    const QStringList keys = list.allKeys();
    QString name = base;
    for (int number = 1; keys.contains(name); ++number)
        name = base + QLatin1Char(' ') + QString::number(number);
    return name;
}

bool ColorInspectorViewModel::add(const VTColor &color, const List &list, Error *error) const
{
    if (!list)
        return false;
    list->setColor(color, uniqueColorName(color, *list));
    return write(list, error);
}

bool ColorInspectorViewModel::addToFavorites(const VTColor &color, Error *error) const
{
    const List favorites = favoritesColorList();
    return favorites && add(color, favorites, error);
}

bool ColorInspectorViewModel::insert(const VTColor &color, const QString &beforeKey, const List &list, Error *error) const
{
    if (!list)
        return false;
    const QString name = uniqueColorName(color, *list);
    const int index = int(list->allKeys().indexOf(beforeKey));
    if (index >= 0)
        list->insertColor(color, name, index);
    else
        list->setColor(color, name);
    return write(list, error);
}

bool ColorInspectorViewModel::insert(const VTColor &color, const QString &name, int index, const List &list, Error *error) const
{
    if (!list)
        return false;
    const QString key = name.isEmpty() ? uniqueColorName(color, *list) : name;
    if (index < 0) {
        list->setColor(color, key);
    } else {
        // A colour moved on within its list leaves its old place first: the places after it
        // move up by one.
        const int existing = int(list->allKeys().indexOf(key));
        if (existing >= 0 && existing < index)
            --index;
        list->insertColor(color, key, std::min(index, list->count()));
    }
    return write(list, error);
}

bool ColorInspectorViewModel::removeFromFavorites(const VTColor &color, Error *error) const
{
    const List favorites = favoritesColorList();
    if (!favorites)
        return false;
    const QString key = keyOf(color, *favorites);
    if (key.isEmpty())
        return true;
    favorites->removeColorWithKey(key);
    return write(favorites, error);
}
