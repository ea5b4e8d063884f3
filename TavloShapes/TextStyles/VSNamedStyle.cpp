#include "VSNamedStyle.h"

#include <TavloShapes/Model/ReadOnlyRule.h>

#include <Vanta/UndoManager.h>

VSNamedStylePtr VSNamedStyle::create(const QString &identifier, const QString &name)
{
    return VSNamedStylePtr(new VSNamedStyle(identifier, name));
}

QStringList VSNamedStyle::namesInCascadeOf(const VSStyle *style)
{
    QStringList names;
    if (!style)
        return names;
    for (const VSStylePtr &parent : style->cascadeStyles()) {
        if (const auto *named = dynamic_cast<const VSNamedStyle *>(parent.get()))
            names.append(named->name());
    }
    return names;
}

void VSNamedStyle::setName(const QString &name, bool isExplicitUserAction)
{
    if (name.isEmpty() || name == m_name)
        return;
    const QString old = std::exchange(m_name, name);
    UndoManager *manager = isExplicitUserAction ? undoManager() : nullptr;
    if (manager && ReadOnlyRule::takeBack(manager, [&] { m_name = old; }))
        return;
    if (manager) {
        const std::weak_ptr<VSStyle> weak = weak_from_this();
        manager->registerUndo(this, [weak, old] {
            if (const auto style = std::static_pointer_cast<VSNamedStyle>(weak.lock()))
                style->setName(old, true);
        });
    }
}
