// Reading and writing the stored palette layout ("Palettes") and the floating window list
// ("Palettes-Windows"), and taking a stored layout over into a window that shows one already.
#include "PaletteModel.h"

#include "PaletteJson.h"
#include "PaletteStrings.h"

#include <Vanta/VFPreference.h>

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// Walks the full list of kinds and not the set, whose iteration order is unspecified. Equal sets
// therefore always encode to the same bytes.
QByteArray encodeSmartTypes(const QSet<PaletteType> &types)
{
    QList<QByteArray> names;
    for (PaletteType type : PaletteTypes::allCases())
        if (types.contains(type))
            names.append(PaletteJson::string(PaletteTypes::rawValue(type)));
    return PaletteJson::array(names);
}

// The position of a name is the numeric value of its PaletteToolSetting: 0 is written as
// "sidebar", 2 as "floating". Keep this order and the enum in step, since both reading and writing
// convert by position.
const QList<const char *> toolSettingNames = {"sidebar", "canvas", "floating"};

// A missing entry and one of another type both come back as nullopt, so callers handle them alike.
std::optional<QByteArray> dataValue(const QVariantMap &dictionary, const char *name)
{
    const QVariant value = dictionary.value(key(name));
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

} // namespace

// A workspace, when set, is registered whole in place of the map built here. Keys it lacks are not
// filled in from that map, although readPaletteStorage insists on both sidebars and the ruler.
void PaletteModel::registerDefaults()
{
    const QVariantMap palettes = {
        {key(PalettesRightSidebarKey), rightSidebarDefault()->toJson()},
        {key(PalettesLeftSidebarKey), leftSidebarDefault()->toJson()},
        {key(PalettesRulerbarKey), minibarDefault()->toJson()},
        {key(EnabledSmartPalettes),
         encodeSmartTypes(QSet<PaletteType>(PaletteTypes::smartPaletteTypes().begin(),
                                            PaletteTypes::smartPaletteTypes().end()))},
    };
    // Every reader of the popover setting agrees on its default: popovers close themselves.
    VFPreference::registerDefaults({{key(PalettesKey), defaultWorkspace() ? QVariant(*defaultWorkspace()) : QVariant(palettes)},
                                    {key(PalettesWindowsKey), QByteArrayLiteral("[]")},
                                    {key(AutoClosePopoverPalettesKey), true}});
}

// Moves the stored columns into the existing group object, so pointers to that group stay valid.
// The result tells whether the delegate needs to hear of the change.
bool PaletteModel::takeOver(PaletteContainerGroupPtr &current, const PaletteContainerGroupPtr &stored)
{
    if (!current)
        return false;
    // After the first read, a stored layout with the same id or similar content is ignored and the
    // current columns stay. The first read skips this test and takes over even a similar layout.
    if (m_hasReadPaletteStorage
        && (current->id() == stored->id() || PaletteContainerGroup::similar(*current, *stored)))
        return false;
    if (!current->delegate())
        adoptPlace(current);
    // Must be asked before setContainers; afterwards the current group would already hold the
    // stored columns and the difference would be lost.
    const bool reload = PaletteContainerGroup::shouldReload(*current, *stored);
    current->setContainers(stored->containers());
    return reload;
}

// The two sidebars and the ruler are required, and without any of them the method stops early. The
// settings after them are optional, and each has its own answer to a missing or unreadable value.
void PaletteModel::readPaletteStorage()
{
    const QVariant value = m_palettePreference->objectValue();
    if (value.typeId() != QMetaType::QVariantMap) {
        qCDebug(lcPalettes) << "palettes preference is empty";
        return;
    }
    const QVariantMap dictionary = value.toMap();
    const auto right = dataValue(dictionary, PalettesRightSidebarKey);
    if (!right) {
        qCDebug(lcPalettes) << "palettes preference does not contain right sidebar data";
        return;
    }
    const auto left = dataValue(dictionary, PalettesLeftSidebarKey);
    if (!left) {
        qCDebug(lcPalettes) << "palettes preference does not contain left sidebar data";
        return;
    }
    const auto ruler = dataValue(dictionary, PalettesRulerbarKey);
    if (!ruler) {
        qCDebug(lcPalettes) << "palettes preference does not contain mini rulerbar data";
        return;
    }

    // All three places are read before any is taken over, so a layout is applied whole or not
    // at all.
    QString problem;
    const PaletteContainerGroupPtr storedRight = PaletteContainerGroup::fromData(*right, &problem);
    const PaletteContainerGroupPtr storedLeft = storedRight ? PaletteContainerGroup::fromData(*left, &problem) : nullptr;
    // Each decode runs only if the one before succeeded. A null storedRuler therefore means that
    // any of the three failed, and problem describes the first failure.
    const PaletteContainerGroupPtr storedRuler = storedLeft ? PaletteContainerGroup::fromData(*ruler, &problem) : nullptr;
    if (!storedRuler) {
        qCWarning(lcPalettes).noquote() << QStringLiteral("problem decoding palettes: %1").arg(problem);
        m_hasReadPaletteStorage = true;
        return;
    }
    bool reload = takeOver(m_rightSidebar, storedRight);
    // takeOver stands on the left of || so that it always runs. The other way round, a reload of
    // the right sidebar would skip taking over the left one.
    reload = takeOver(m_leftSidebar, storedLeft) || reload;
    // The result is dropped, so a change to the ruler alone does not lead to tellDelegate.
    takeOver(m_rulerBar, storedRuler);

    // Settings that do not read are dropped without a message.
    std::shared_ptr<ToolPaletteViewModel> toolPalette;
    if (const auto data = dataValue(dictionary, CanvasToolPalette)) {
        try {
            toolPalette = ToolPaletteViewModel::fromJson(PaletteJson::parse(*data));
        } catch (const PaletteDecodeError &) {
        }
    }
    // Missing or unreadable settings give a fresh tool palette without a delegate call. Equal
    // settings keep the current object, and only different ones replace it and notify the
    // delegate.
    if (!toolPalette) {
        setCanvasToolPalette(std::make_shared<ToolPaletteViewModel>());
    } else if (!(*toolPalette == *m_canvasToolPalette)) {
        setCanvasToolPalette(toolPalette);
        if (m_delegate)
            m_delegate->onCanvasToolPaletteChanged(*this);
    }

    if (const auto data = dataValue(dictionary, AutoCollapsePalettesKey)) {
        try {
            const QJsonValue flag = PaletteJson::parse(*data);
            // Values other than booleans are ignored, and an unchanged flag does not cause a
            // reload.
            if (flag.isBool() && flag.toBool() != m_autoCollapsePalettes) {
                setAutoCollapsePalettes(flag.toBool());
                reload = true;
            }
        } catch (const PaletteDecodeError &) {
        }
    }

    // Used when nothing stored can be read: every smart kind is enabled. A stored empty array is
    // different, as it reads correctly and enables none.
    QSet<PaletteType> smart(PaletteTypes::smartPaletteTypes().begin(), PaletteTypes::smartPaletteTypes().end());
    if (const auto data = dataValue(dictionary, EnabledSmartPalettes)) {
        try {
            // Collected separately so that a bad entry discards the whole list. With two valid
            // names and an unknown third, smart keeps its full default and not just the first two.
            QSet<PaletteType> stored;
            for (const QJsonValue &name : PaletteJson::asArray(PaletteJson::parse(*data), "enabled smart palettes")) {
                const auto type = PaletteTypes::fromRawValue(name.toString());
                if (!name.isString() || !type)
                    throw PaletteDecodeError{QStringLiteral("not a palette kind")};
                stored.insert(*type);
            }
            smart = stored;
        } catch (const PaletteDecodeError &) {
        }
    }
    setEnabledSmartPaletteTypes(smart);

    std::optional<PaletteToolSetting> toolSetting;
    if (const auto data = dataValue(dictionary, ToolSettingKey)) {
        try {
            toolSetting = PaletteToolSetting(
                PaletteJson::readCaseObject(PaletteJson::parse(*data), toolSettingNames, "tool setting"));
        } catch (const PaletteDecodeError &) {
        }
    }
    // One branch or the other runs, so a read that changes both the tool setting and the layout
    // calls tellDelegate once.
    if (toolSetting && *toolSetting != m_toolSetting) {
        setToolSetting(*toolSetting);
        tellDelegate();
    } else if (reload) {
        tellDelegate();
    }
    // Set last because takeOver reads it: raised any earlier, it would let the first read skip a
    // similar layout.
    m_hasReadPaletteStorage = true;
}

// Writes the keys that readPaletteStorage looks for, each value as JSON bytes, because dataValue
// accepts nothing else. A missing group is written as null.
void PaletteModel::writePaletteStorage()
{
    auto group = [](const PaletteContainerGroupPtr &g) { return g ? g->toJson() : QByteArrayLiteral("null"); };
    const QVariantMap dictionary = {
        {key(PalettesRightSidebarKey), group(m_rightSidebar)},
        {key(PalettesLeftSidebarKey), group(m_leftSidebar)},
        {key(PalettesRulerbarKey), group(m_rulerBar)},
        {key(CanvasToolPalette), m_canvasToolPalette->toJson()},
        {key(AutoCollapsePalettesKey), PaletteJson::boolean(m_autoCollapsePalettes)},
        {key(EnabledSmartPalettes), encodeSmartTypes(m_enabledSmartPaletteTypes)},
        {key(ToolSettingKey), PaletteJson::caseObject(toolSettingNames[int(m_toolSetting)])},
    };
    m_palettePreference->setObjectValue(dictionary);
}

void PaletteModel::writeWindowPaletteStorage()
{
    writeWindowPaletteStorage(m_paletteWindowPreference);
}

void PaletteModel::writeWindowPaletteStorage(VFPreference *preference)
{
    QList<QByteArray> records;
    // Windows without a group or without columns are left out of the saved list but stay in the
    // manager.
    for (const PaletteWindowData &record : PaletteWindowDataManager::shared().windows())
        if (record.group && !record.group->containers().isEmpty())
            records.append(record.toJson());
    preference->setObjectValue(PaletteJson::array(records));
}

void PaletteModel::readWindowPaletteStorage(VFPreference *preference)
{
    // Set before anything is checked, so it records that a read took place, even if the preference
    // turns out empty or unreadable.
    PaletteWindowDataManager::shared().setStorageRead(true);
    const QVariant value = preference->objectValue();
    if (value.typeId() != QMetaType::QByteArray) {
        qCDebug(lcPalettes) << "palettes window preference is empty";
        return;
    }
    QList<PaletteWindowData> records;
    try {
        const QJsonArray array = PaletteJson::asArray(PaletteJson::parse(value.toByteArray()), "palette windows");
        // One record that does not read costs only that window, not every other one.
        for (const QJsonValue &element : array) {
            try {
                records.append(PaletteWindowData::fromJson(element));
            } catch (const PaletteDecodeError &error) {
                qCWarning(lcPalettes).noquote()
                    << QStringLiteral("problem decoding window palettes: %1").arg(error.message);
            }
        }
    } catch (const PaletteDecodeError &error) {
        // Reached when the value is not valid JSON or not an array. Returning here leaves the
        // manager's current windows in place.
        qCWarning(lcPalettes).noquote() << QStringLiteral("problem decoding window palettes: %1").arg(error.message);
        return;
    }
    // Replaces the whole list. Of three stored records with one unreadable, two windows remain; an
    // empty array clears them all.
    PaletteWindowDataManager::shared().setWindows(records);
}

// Writes both preferences after any change, because the operations search docked and floating
// groups together and do not track which kind they altered.
void PaletteModel::writeAppropriateStorage()
{
    writeWindowPaletteStorage();
    writePaletteStorage();
}
