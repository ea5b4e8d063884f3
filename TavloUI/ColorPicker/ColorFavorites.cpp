#include "ColorFavorites.h"

#include <TavloShapes/FileFormat/StyleCoding.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLoggingCategory>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(favoritesLog, "vantatavlo.colorfavorites", QtWarningMsg)

enum Code { PropertyListDecode = 1, PropertyListEncode = 2, JsonDecode = 3 };

Error favoritesError(int code, const QString &description)
{
    return Error(QStringLiteral("com.vantaworks.tavloui.colorfavorites"), code, description);
}

std::optional<QJsonObject> folderObject(const ColorFolder &folder, Error *error)
{
    QJsonArray colors;
    for (const VTColor &color : folder.colors) {
        const Plist plist = StyleCoding::toPlist(color);
        if (!plist.isDictionary()) {
            setError(error, favoritesError(PropertyListEncode, QStringLiteral("A colour has no stored form.")));
            return std::nullopt;
        }
        const QByteArray data = PlistIO::write(plist, PlistIO::Format::Binary);
        colors.append(QJsonObject{{QStringLiteral("colorData"), QString::fromLatin1(data.toBase64())}});
    }
    return QJsonObject{{QStringLiteral("id"), folder.id.toString(QUuid::WithoutBraces).toUpper()},
                       {QStringLiteral("name"), folder.name},
                       {QStringLiteral("colors"), colors}};
}

std::optional<ColorFolder> folderFrom(const QJsonValue &value, Error *error)
{
    const QJsonObject object = value.toObject();
    const QUuid id = QUuid::fromString(object.value(QStringLiteral("id")).toString());
    if (!value.isObject() || id.isNull() || !object.value(QStringLiteral("name")).isString()
        || !object.value(QStringLiteral("colors")).isArray()) {
        setError(error, favoritesError(JsonDecode, QStringLiteral("A folder lacks its id, name or colours.")));
        return std::nullopt;
    }
    ColorFolder folder{id, object.value(QStringLiteral("name")).toString(), {}};
    for (const QJsonValue &entry : object.value(QStringLiteral("colors")).toArray()) {
        const auto decoded = QByteArray::fromBase64Encoding(entry.toObject().value(QStringLiteral("colorData")).toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            setError(error, favoritesError(JsonDecode, QStringLiteral("A colour's data is not Base64.")));
            return std::nullopt;
        }
        Error readError;
        const Plist plist = PlistIO::read(*decoded, &readError);
        const std::optional<VTColor> color = plist.isDictionary() ? StyleCoding::colorFromPlist(plist) : std::nullopt;
        if (!color) {
            setError(error, favoritesError(PropertyListDecode, QStringLiteral("A colour cannot be read.")));
            return std::nullopt;
        }
        folder.colors.push_back(*color);
    }
    return folder;
}

QJsonDocument parse(const QByteArray &json, Error *error)
{
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        setError(error, favoritesError(JsonDecode, parseError.errorString()));
    return document;
}

ColorFolder folderOf(const QString &name, std::vector<VTColor> colors)
{
    return ColorFolder{QUuid::createUuid(), name, std::move(colors)};
}

VFPreference *preference(const char *key)
{
    return VFPreference::preferenceForKey(QString::fromLatin1(key));
}

std::optional<QByteArray> storedData(const char *key)
{
    const QVariant value = preference(key)->objectValue();
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

/// The next save overwrites a value that could not be read; keep a copy of it beside, so the
/// favourites in it are not lost (the first copy stays).
void keepUnreadable(const char *key, const QByteArray &data)
{
    VFPreference *kept = VFPreference::preferenceForKey(QString::fromLatin1(key) + QStringLiteral("Unreadable"));
    if (!kept->hasNonDefaultValue())
        kept->setObjectValue(data);
}

} // namespace

std::optional<QByteArray> ColorFolderCoding::encode(const ColorFolder &folder, Error *error)
{
    const auto object = folderObject(folder, error);
    return object ? std::optional<QByteArray>(QJsonDocument(*object).toJson(QJsonDocument::Compact)) : std::nullopt;
}

std::optional<QByteArray> ColorFolderCoding::encode(const std::vector<ColorFolder> &folders, Error *error)
{
    QJsonArray array;
    for (const ColorFolder &folder : folders) {
        const auto object = folderObject(folder, error);
        if (!object)
            return std::nullopt;
        array.append(*object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<ColorFolder> ColorFolderCoding::decodeFolder(const QByteArray &json, Error *error)
{
    const QJsonDocument document = parse(json, error);
    if (!document.isObject()) {
        setError(error, favoritesError(JsonDecode, QStringLiteral("The general folder is not a folder object.")));
        return std::nullopt;
    }
    return folderFrom(document.object(), error);
}

std::optional<std::vector<ColorFolder>> ColorFolderCoding::decodeFolders(const QByteArray &json, Error *error)
{
    const QJsonDocument document = parse(json, error);
    if (!document.isArray()) {
        setError(error, favoritesError(JsonDecode, QStringLiteral("The folders are not an array.")));
        return std::nullopt;
    }
    std::vector<ColorFolder> folders;
    for (const QJsonValue &value : document.array()) {
        auto folder = folderFrom(value, error);
        if (!folder)
            return std::nullopt;
        folders.push_back(std::move(*folder));
    }
    return folders;
}

ColorFavorites::ColorFavorites() : m_general(folderOf(QStringLiteral("general"), {}))
{
    const ColorFolder general = folderOf(QStringLiteral("general"), {VTColor::redColor(), VTColor::blueColor(),
                                                                     VTColor::yellowColor(), VTColor::greenColor(),
                                                                     VTColor::cyanColor()});
    const std::vector<VTColor> three{VTColor::grayColor(), VTColor::purpleColor(), VTColor::orangeColor()};
    const std::vector<ColorFolder> folders{folderOf(QStringLiteral("folder"), three),
                                           folderOf(QStringLiteral("folder 2"), three),
                                           folderOf(QStringLiteral("folder 3"), three)};
    const auto generalJson = ColorFolderCoding::encode(general);
    const auto foldersJson = ColorFolderCoding::encode(folders);
    if (generalJson && foldersJson)
        VFPreference::registerDefaults({{QString::fromLatin1(GeneralKey), *generalJson},
                                        {QString::fromLatin1(FoldersKey), *foldersJson}});

    Error error;
    if (const auto data = storedData(GeneralKey); !data)
        qCDebug(favoritesLog) << "general color defaults do not exist";
    else if (auto folder = ColorFolderCoding::decodeFolder(*data, &error))
        m_general = std::move(*folder);
    else {
        qCDebug(favoritesLog) << "problem decoding general colors:" << error.toString();
        keepUnreadable(GeneralKey, *data);
    }
    if (const auto data = storedData(FoldersKey); !data)
        qCDebug(favoritesLog) << "color folders defaults do not exist";
    else if (auto stored = ColorFolderCoding::decodeFolders(*data, &error))
        m_folders = std::move(*stored);
    else {
        qCDebug(favoritesLog) << "problem decoding color folders:" << error.toString();
        keepUnreadable(FoldersKey, *data);
    }
}

void ColorFavorites::setGeneral(ColorFolder folder)
{
    m_willChange.notify();
    m_general = std::move(folder);
}

void ColorFavorites::setFolders(std::vector<ColorFolder> folders)
{
    m_willChange.notify();
    m_folders = std::move(folders);
}

void ColorFavorites::addColor(const VTColor &color, const ColorFolder &folder)
{
    const auto found = std::find(m_folders.begin(), m_folders.end(), folder);
    if (found == m_folders.end()) {
        qCDebug(favoritesLog) << "color folder not found";
        return;
    }
    if (std::find(folder.colors.begin(), folder.colors.end(), color) != folder.colors.end())
        return;
    ColorFolder replacement{folder.id, folder.name, folder.colors};
    replacement.colors.push_back(color);
    replaceFolder(size_t(found - m_folders.begin()), std::move(replacement));
}

void ColorFavorites::removeColor(const VTColor &color, const ColorFolder &folder)
{
    const auto found = std::find(m_folders.begin(), m_folders.end(), folder);
    if (found == m_folders.end()) {
        qCDebug(favoritesLog) << "color folder not found";
        return;
    }
    ColorFolder replacement{folder.id, folder.name, folder.colors};
    const auto colour = std::find(replacement.colors.begin(), replacement.colors.end(), color);
    if (colour == replacement.colors.end())
        return;
    replacement.colors.erase(colour);
    replaceFolder(size_t(found - m_folders.begin()), std::move(replacement));
}

void ColorFavorites::replaceFolder(size_t index, ColorFolder replacement)
{
    // Two announced changes: the folder goes, then its replacement takes its place.
    std::vector<ColorFolder> folders = m_folders;
    folders.erase(folders.begin() + std::ptrdiff_t(index));
    setFolders(folders);
    folders.insert(folders.begin() + std::ptrdiff_t(index), std::move(replacement));
    setFolders(std::move(folders));
    saveFolders();
}

void ColorFavorites::addGeneralColor(const VTColor &color)
{
    if (std::find(m_general.colors.begin(), m_general.colors.end(), color) != m_general.colors.end())
        return;
    ColorFolder general = m_general;
    general.colors.push_back(color);
    setGeneral(std::move(general));
    saveGeneral();
}

void ColorFavorites::removeGeneralColor(const VTColor &color)
{
    ColorFolder general = m_general;
    const auto found = std::find(general.colors.begin(), general.colors.end(), color);
    if (found == general.colors.end())
        return;
    general.colors.erase(found);
    setGeneral(std::move(general));
    saveGeneral();
}

void ColorFavorites::addFolder(const ColorFolder &folder)
{
    std::vector<ColorFolder> folders = m_folders;
    folders.push_back(folder);
    setFolders(std::move(folders));
    saveFolders();
}

void ColorFavorites::removeFolder(const ColorFolder &folder)
{
    std::vector<ColorFolder> folders = m_folders;
    const auto found = std::find(folders.begin(), folders.end(), folder);
    if (found == folders.end())
        return;
    folders.erase(found);
    setFolders(std::move(folders));
    saveFolders();
}

void ColorFavorites::saveGeneral()
{
    Error error;
    if (const auto json = ColorFolderCoding::encode(m_general, &error))
        preference(GeneralKey)->setObjectValue(*json);
    else
        qCDebug(favoritesLog) << "problem encoding general colors:" << error.toString();
}

void ColorFavorites::saveFolders()
{
    Error error;
    if (const auto json = ColorFolderCoding::encode(m_folders, &error))
        preference(FoldersKey)->setObjectValue(*json);
    else
        qCDebug(favoritesLog) << "problem encoding color folders:" << error.toString();
}
