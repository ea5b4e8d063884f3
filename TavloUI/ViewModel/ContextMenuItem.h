#pragma once
// One entry of a context menu that the application describes to the framework: title, image,
// submenu, separator, action and check mark. Made whole and never changed.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QIcon>

#include <optional>
#include <vector>

class TAVLOUI_EXPORT ContextMenuItem
{
public:
    ContextMenuItem(QString name, QIcon image, std::optional<std::vector<ContextMenuItem>> submenu, bool separator,
                    QByteArray selector, QObject *target, QVariant representedObject, bool state)
        : m_name(std::move(name))
        , m_image(std::move(image))
        , m_submenu(std::move(submenu))
        , m_separator(separator)
        , m_selector(std::move(selector))
        , m_target(target)
        , m_representedObject(std::move(representedObject))
        , m_state(state)
    {
    }

    const QString &name() const { return m_name; }
    const QIcon &image() const { return m_image; }
    const std::optional<std::vector<ContextMenuItem>> &submenu() const { return m_submenu; }
    bool separator() const { return m_separator; }
    /// The action the entry sends (a slot name of the target); empty for none.
    const QByteArray &selector() const { return m_selector; }
    QObject *target() const { return m_target.data(); }
    const QVariant &representedObject() const { return m_representedObject; }
    /// Whether the entry shows a check mark.
    bool state() const { return m_state; }

private:
    QString m_name;
    QIcon m_image;
    std::optional<std::vector<ContextMenuItem>> m_submenu;
    bool m_separator;
    QByteArray m_selector;
    QPointer<QObject> m_target;
    QVariant m_representedObject;
    bool m_state;
};

/// Who shows a context menu for the framework's views and says what it holds.
class TAVLOUI_EXPORT ContextMenuPresentingDelegate
{
public:
    virtual ~ContextMenuPresentingDelegate();
    virtual void showContextualMenu() = 0;
    virtual std::vector<ContextMenuItem> contextMenuItems() = 0;
};
