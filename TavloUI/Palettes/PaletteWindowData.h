#pragma once
// The records of the floating palette windows: one record per window (its autosave identity,
// whether it is open, closed or hidden, the window's container group and its frame), all of them
// in one application-wide list that "Palettes-Windows" stores.

#include "PaletteContainerGroup.h"

#include <TavloUI/TavloUIExport.h>

#include <Vanta/CallbackList.h>

#include <QtCore/QRectF>
#include <QtCore/QUuid>

#include <optional>

enum class PaletteWindowState { open, closed, hidden };

namespace PaletteWindowStates {
TAVLOUI_EXPORT QString rawValue(PaletteWindowState state);
TAVLOUI_EXPORT std::optional<PaletteWindowState> fromRawValue(const QString &raw);
} // namespace PaletteWindowStates

struct TAVLOUI_EXPORT PaletteWindowData
{
    QUuid autosaveID;
    PaletteWindowState state = PaletteWindowState::open;
    PaletteContainerGroupPtr group;
    QRectF frame;

    /// A record for `group` with a new autosave identity, open, with the zero frame.
    explicit PaletteWindowData(const PaletteContainerGroupPtr &group);
    PaletteWindowData(const QUuid &autosaveID, PaletteWindowState state, const PaletteContainerGroupPtr &group,
                      const QRectF &frame);

    bool closed() const { return state != PaletteWindowState::open; }
    /// All four fields equal (the groups by their equality, the frames exactly).
    bool operator==(const PaletteWindowData &other) const;

    /// "autosaveID", "state", "group", "frame" ([[x, y], [width, height]]).
    QByteArray toJson() const;
    /// Throws PaletteDecodeError; all four keys are required.
    static PaletteWindowData fromJson(const QJsonValue &value);
};

/// The application-wide list of floating window records (main thread).
class TAVLOUI_EXPORT PaletteWindowDataManager
{
public:
    static PaletteWindowDataManager &shared();

    const QList<PaletteWindowData> &windows() const { return m_windows; }
    /// Replaces the list; notifies unless the new list equals the current one record by record.
    void setWindows(const QList<PaletteWindowData> &windows);
    /// Whether the stored list has been read in this run: every palette model shares the list
    /// read by the first one, and none reads it again.
    bool storageRead() const { return m_storageRead; }
    void setStorageRead(bool read) { m_storageRead = read; }
    void append(const PaletteWindowData &record);
    void removeAt(qsizetype index);
    /// Updates the record with `autosaveID` in place (no record: nothing).
    void update(const QUuid &autosaveID, const std::function<void(PaletteWindowData &)> &change);

    [[nodiscard]] NotificationToken observe(std::function<void()> observer) { return m_observers.add(std::move(observer)); }

private:
    QList<PaletteWindowData> m_windows;
    CallbackList<> m_observers;
    bool m_storageRead = false;
};
