#pragma once
// Favourite colours kept in folders: a general folder and named folders, stored in the user's
// preferences as JSON ("FavoriteColors": the general folder; "FavoriteColorFolders": the named
// ones). Each colour is stored as the Base64 of a binary property list of its stored form. A
// new user starts from default folders that are only registered, never written, until the
// first change. A stored value that cannot be read leaves the store's folders empty; the value
// itself is kept under the key followed by "Unreadable" before any save can overwrite it.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Color/VTColor.h>

#include <Vanta/CallbackList.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <optional>
#include <vector>

class Error;

struct TAVLOUI_EXPORT ColorFolder
{
    QUuid id = QUuid::createUuid();
    QString name;
    std::vector<VTColor> colors;

    bool operator==(const ColorFolder &other) const = default;
};

namespace ColorFolderCoding {
/// One folder object; nothing when a colour cannot be written.
TAVLOUI_EXPORT std::optional<QByteArray> encode(const ColorFolder &folder, Error *error = nullptr);
TAVLOUI_EXPORT std::optional<QByteArray> encode(const std::vector<ColorFolder> &folders, Error *error = nullptr);
/// Reads one folder object; the first unreadable member or colour fails the whole value.
TAVLOUI_EXPORT std::optional<ColorFolder> decodeFolder(const QByteArray &json, Error *error = nullptr);
TAVLOUI_EXPORT std::optional<std::vector<ColorFolder>> decodeFolders(const QByteArray &json, Error *error = nullptr);
} // namespace ColorFolderCoding

class TAVLOUI_EXPORT ColorFavorites
{
public:
    static constexpr const char *GeneralKey = "FavoriteColors";
    static constexpr const char *FoldersKey = "FavoriteColorFolders";

    /// Registers the default folders and loads what is stored; never fails (problems are logged).
    ColorFavorites();

    const ColorFolder &general() const { return m_general; }
    const std::vector<ColorFolder> &folders() const { return m_folders; }
    /// Direct changes: announced, not saved.
    void setGeneral(ColorFolder folder);
    void setFolders(std::vector<ColorFolder> folders);

    /// Adds the colour at the end of the stored folder equal to `folder`, unless one like it is
    /// there; saves the named folders.
    void addColor(const VTColor &color, const ColorFolder &folder);
    void removeColor(const VTColor &color, const ColorFolder &folder);
    void addGeneralColor(const VTColor &color);
    void removeGeneralColor(const VTColor &color);
    void addFolder(const ColorFolder &folder);
    void removeFolder(const ColorFolder &folder);

    /// Called before every announced change.
    [[nodiscard]] NotificationToken observeWillChange(std::function<void()> observer)
    {
        return m_willChange.add(std::move(observer));
    }

private:
    void replaceFolder(size_t index, ColorFolder replacement);
    void saveGeneral();
    void saveFolders();

    ColorFolder m_general;
    std::vector<ColorFolder> m_folders;
    CallbackList<> m_willChange;
};
