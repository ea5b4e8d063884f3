#include "PaletteModel.h"

#include "PaletteStrings.h"

#include <Vanta/VFPreference.h>

PaletteModelChange::~PaletteModelChange() = default;
PaletteWindowPresenter::~PaletteWindowPresenter() = default;

// Columns report to the model through this relay; they hold it weakly, so columns that outlive
// the model simply have no delegate any more.
class PaletteModel::ChangeRelay : public PaletteChange
{
public:
    explicit ChangeRelay(PaletteModel &model) : m_model(model) {}
    void paletteChanged(PaletteContainer &container) override { m_model.paletteChanged(container); }

private:
    PaletteModel &m_model;
};

PaletteModel::PaletteModel(VFPreference *palettesPreference, VFPreference *windowsPreference)
    : m_palettePreference(palettesPreference ? palettesPreference
                                             : VFPreference::preferenceForKey(QString::fromLatin1(PalettesKey)))
    , m_paletteWindowPreference(windowsPreference
                                    ? windowsPreference
                                    : VFPreference::preferenceForKey(QString::fromLatin1(PalettesWindowsKey)))
    , m_changeRelay(std::make_shared<ChangeRelay>(*this))
{
    const QList<PaletteType> &smart = PaletteTypes::smartPaletteTypes();
    m_enabledSmartPaletteTypes = QSet<PaletteType>(smart.begin(), smart.end());
    // The defaults are stored directly: nothing is reported while the model is made.
    m_rightSidebar = rightSidebarDefault();
    m_leftSidebar = leftSidebarDefault();
    m_rulerBar = minibarDefault();
    readPaletteStorage();
    // The floating windows are the process's: the first model reads their records, the others
    // share that list (a window opened later must not replace what the open floating windows show).
    if (!PaletteWindowDataManager::shared().storageRead())
        readWindowPaletteStorage(m_paletteWindowPreference);
    m_preferenceToken = VFPreference::addObserverForPreference(m_palettePreference,
                                                               [this](VFPreference *) { readPaletteStorage(); });
}

PaletteModel::~PaletteModel()
{
    m_preferenceToken.remove();
    m_delegate = nullptr;
    expansionAction = [] {};
}

void PaletteModel::setDelegate(PaletteModelChange *delegate)
{
    m_delegate = delegate;
    didChange();
}

void PaletteModel::tellDelegate()
{
    if (m_delegate)
        m_delegate->paletteContainersChanged(*this);
}

void PaletteModel::adoptPlace(const PaletteContainerGroupPtr &group)
{
    group->setDelegate(m_changeRelay);
}

void PaletteModel::setPlace(PaletteContainerGroupPtr &field, const PaletteContainerGroupPtr &group)
{
    const bool changed = !sameContainerGroup(field, group);
    field = group;
    if (group)
        adoptPlace(group);
    if (changed)
        didChange();
}

void PaletteModel::setCanvasToolPalette(const std::shared_ptr<ToolPaletteViewModel> &palette)
{
    if (!palette)
        return;
    const bool changed = !(*palette == *m_canvasToolPalette);
    m_canvasToolPalette = palette;
    if (changed)
        didChange();
}

void PaletteModel::setToolSetting(PaletteToolSetting setting)
{
    store(m_toolSetting, setting);
    toolSettingDidChange();
}

void PaletteModel::toolSettingDidChange()
{
    const bool wantsCanvas = m_toolSetting == PaletteToolSetting::canvas;
    if (wantsCanvas != m_canvasToolPalette->onCanvas) {
        updateCanvasToolSetting(wantsCanvas);
        return;
    }
    writeAppropriateStorage();
    tellDelegate();
}

void PaletteModel::updateCanvasToolSetting(bool onCanvas)
{
    m_canvasToolPalette->onCanvas = onCanvas;
    writeAppropriateStorage();
    tellDelegate();
}

void PaletteModel::setContainerCompactState(const QUuid &container, bool compact)
{
    QHash<QUuid, bool> state = m_containerCompactState;
    state.insert(container, compact);
    setContainerCompactState(state);
}

void PaletteModel::paletteChanged(PaletteContainer &container)
{
    for (const PaletteContainerGroupPtr &group : containerGroups()) {
        if (group->indexOf(container) < 0)
            continue;
        if (group->type() == PaletteContainerGroupType::window)
            writeWindowPaletteStorage();
        else
            writePaletteStorage();
        return;
    }
    qCDebug(lcPalettes).noquote() << QStringLiteral("palette changed issue: no container group found for %1")
                                         .arg(container.id().toString(QUuid::WithoutBraces).toUpper());
}
