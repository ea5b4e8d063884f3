#include "MiniPaletteConfiguration.h"

#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteModel.h>

#include <QtCore/QLoggingCategory>

Q_LOGGING_CATEGORY(minibarLog, "tavlo.palettes.minibar", QtWarningMsg)

PaletteContainerPtr MiniPaletteConfiguration::firstContainer()
{
    const PaletteContainerGroupPtr ruler = m_model.rulerBar();
    if (!ruler || ruler->containers().isEmpty())
        return nullptr;
    return ruler->containers().first();
}

void MiniPaletteConfiguration::fail(const QString &message)
{
    m_lastError = message;
    qCDebug(minibarLog).noquote() << message;
}

void MiniPaletteConfiguration::reload()
{
    m_palettes.clear();
    const PaletteContainerPtr container = firstContainer();
    if (container && !container->paletteGroups().isEmpty())
        m_palettes = container->paletteGroups().first()->palettes();
}

void MiniPaletteConfiguration::setVisible(bool visible, qsizetype row)
{
    m_lastError.clear();
    const PaletteContainerPtr container = firstContainer();
    if (!container) {
        fail(QStringLiteral("Error moving palette: ruler bar not setup"));
        return;
    }
    if (container->paletteGroups().isEmpty() || row < 0 || row >= m_palettes.size())
        return;
    const PaletteGroupPtr group = container->paletteGroups().first();
    const QUuid id = m_palettes[row]->id();
    for (const PalettePtr &palette : group->palettes()) {
        if (palette->id() != id)
            continue;
        palette->setHidden(!visible);
        m_model.writeAppropriateStorage();
        break;
    }
    reload();
}

void MiniPaletteConfiguration::move(const QList<qsizetype> &rows, qsizetype destination)
{
    m_lastError.clear();
    if (rows.isEmpty()) {
        fail(QStringLiteral("Error moving palette: indices empty"));
        return;
    }
    const qsizetype source = rows.first();
    const PaletteContainerPtr container = firstContainer();
    if (!container) {
        fail(QStringLiteral("Error moving palette: ruler bar not setup"));
        return;
    }
    if (container->paletteGroups().isEmpty())
        return;
    const PaletteGroupPtr group = container->paletteGroups().first();
    if (source < 0 || source >= m_palettes.size()) {
        fail(QStringLiteral("Error moving palette: drag source palette not available (%1 -> %2)")
                 .arg(source)
                 .arg(m_palettes.size()));
        return;
    }
    const QUuid id = m_palettes[source]->id();
    PalettePtr moved;
    for (const PalettePtr &palette : group->palettes())
        if (palette->id() == id)
            moved = palette;
    if (!moved)
        return;
    const PaletteList outside = container->add({moved}, group, destination);
    m_model.remove(outside, group->id(), container->id());
    reload();
}
