#pragma once
// The base of settings a canvas owns (grid, automatic layout): per-key observation for the
// views, and setters that register their own undo with the canvas's undo manager and post
// ModelDidChangeNotification from the canvas (user info ModelViewSettingChangeKey -> the key).
// Settings not attached to a canvas change without undo or notices, but still tell observers.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/CallbackList.h>
#include <Vanta/NotificationToken.h>
#include <Vanta/Plist.h>

#include <QtCore/QString>

#include <functional>
#include <memory>

class VTModel;

class TAVLOSHAPES_EXPORT ObservableCanvasSettings : public std::enable_shared_from_this<ObservableCanvasSettings>
{
public:
    virtual ~ObservableCanvasSettings();

    VTModel *model() const { return m_model; }
    void setModel(VTModel *model) { m_model = model; }

    /// Calls `observer` with the key of every changed setting until the token goes away.
    [[nodiscard]] NotificationToken observe(std::function<void(const QString &key)> observer)
    {
        return m_observers.add(std::move(observer));
    }

protected:
    ObservableCanvasSettings() = default;
    ObservableCanvasSettings(const ObservableCanvasSettings &) : std::enable_shared_from_this<ObservableCanvasSettings>() {}

    /// Stores `value` in `field` when it differs, registers the undo that calls `setter` with
    /// the old value, and tells observers and the canvas.
    template<typename Self, typename T, typename Setter>
    void changeSetting(T &field, const T &value, const char *key, Setter setter, const QString &actionName)
    {
        if (field == value)
            return;
        T old = field;
        field = value;
        auto self = std::static_pointer_cast<Self>(weak_from_this().lock());
        if (self)
            registerUndo([self, old, setter] { setter(*self, old); }, actionName);
        settingDidChange(key);
    }
    void registerUndo(std::function<void()> undo, const QString &actionName);
    void settingDidChange(const char *key);

private:
    VTModel *m_model = nullptr;
    CallbackList<const QString &> m_observers;
};
