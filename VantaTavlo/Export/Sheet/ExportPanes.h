#pragma once
// What the panes of the export sheet share: a change callback their owner installs
// (ExportDefining) and reconfiguration for an export type (ExportTypeDifferentiable), and
// showing or hiding a set of views at once.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Export/ExportType.h>

#include <QtCore/QSet>

#include <functional>

class QWidget;

class VANTATAVLOAPP_EXPORT ExportDefining
{
public:
    virtual ~ExportDefining() = default;
    /// Called after each change the user makes in one of the pane's controls.
    virtual const std::function<void()> &settingsDidChange() const = 0;
    virtual void setSettingsDidChange(std::function<void()> callback) = 0;
};

class VANTATAVLOAPP_EXPORT ExportTypeDifferentiable
{
public:
    virtual ~ExportTypeDifferentiable() = default;
    /// Remembers the type and shows, hides, fills and selects the receiver's controls for it.
    virtual void differentiateForExportType(ExportType type) = 0;
};

namespace ExportViews {
VANTATAVLOAPP_EXPORT void showWithViews(const QSet<QWidget *> &views);
VANTATAVLOAPP_EXPORT void hideWithViews(const QSet<QWidget *> &views);
/// Calls a change callback when one is installed.
inline void notify(const std::function<void()> &callback)
{
    if (callback)
        callback();
}
} // namespace ExportViews
