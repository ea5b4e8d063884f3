#pragma once
// How the user last chose to show each stencil file (grid, list or canvas): "StencilViewModes",
// one JSON array of {"bookmark": Base64 of the file's absolute path, "viewMode": integer}, shared
// by every window. An entry belongs to a file when its bookmark bytes equal those made afresh
// for the file; stored bookmarks are never resolved to find one.
//
// A store moves the file's entry to the end with its new mode, so the array runs from the file
// given a mode longest ago to the latest; it keeps the latest MaximumEntries files, so the
// entries of stencils long moved or deleted do not pile up.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Document/StencilViewMode.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <vector>

class VTIStencilPresenter;

class VANTATAVLOAPP_EXPORT StencilBookmark
{
public:
    StencilBookmark() = default;
    /// The bookmark of the file at `path` with `viewMode`; nothing when the file cannot be found.
    static std::optional<StencilBookmark> make(const QString &path, VTStencilViewMode viewMode);

    const QByteArray &bookmark() const { return m_bookmark; }
    VTStencilViewMode viewMode() const { return m_viewMode; }
    /// The file the bookmark names, when it exists.
    std::optional<QString> url() const;

    /// Bookmarks of the same file are equal, whatever their modes.
    bool operator==(const StencilBookmark &other) const { return m_bookmark == other.m_bookmark; }

    QJsonObject toJson() const;
    /// Nothing for a value that is not an object with a Base64 "bookmark" and an integer
    /// "viewMode" (other members are ignored; any integer mode is kept).
    static std::optional<StencilBookmark> fromJson(const QJsonValue &value);
    /// The JSON object of this one bookmark.
    QByteArray encodedData() const;

    /// The stored array; nothing when any entry (or the whole) cannot be read.
    static std::optional<std::vector<StencilBookmark>> decodeList(const QByteArray &json);
    static QByteArray encodeList(const std::vector<StencilBookmark> &bookmarks);

private:
    QByteArray m_bookmark;
    VTStencilViewMode m_viewMode = VTStencilViewMode::grid;
};

namespace StencilViewModes {

inline const QString Key = QStringLiteral("StencilViewModes");
/// How many files the store remembers.
inline constexpr std::size_t MaximumEntries = 500;

/// The mode stored for the presenter's file, else its document's own; grid without a document.
VANTATAVLOAPP_EXPORT VTStencilViewMode storedViewMode(const VTIStencilPresenter *presenter);
/// The mode stored for the file at `path`, if any.
VANTATAVLOAPP_EXPORT std::optional<VTStencilViewMode> storedViewMode(const QString &path);
/// Remembers `mode` for the file at `path`; nothing happens for a file that cannot be found.
VANTATAVLOAPP_EXPORT void saveViewMode(VTStencilViewMode mode, const QString &path);
/// Calls `onChange` after every store of "StencilViewModes" (from any window), until the token
/// goes away.
[[nodiscard]] VANTATAVLOAPP_EXPORT NotificationToken observe(std::function<void()> onChange);

} // namespace StencilViewModes
