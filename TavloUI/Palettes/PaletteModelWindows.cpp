// Turning palette groups into floating window records and opening the stored windows.
#include "PaletteModel.h"

bool PaletteModel::PaletteWindowsCreated = false;

namespace {
// One presenter serves all models. It is held as a plain pointer and not deleted here, so it must
// be replaced or set to null before the presenter goes away.
PaletteWindowPresenter *presenterStore = nullptr;

void open(const PaletteWindowData &record, PaletteModel &model, TavloViewModelInterface *viewModel)
{
    if (presenterStore)
        presenterStore->openWindow(record, model, viewModel, std::nullopt);
}
} // namespace

void PaletteModel::setWindowPresenter(PaletteWindowPresenter *presenter)
{
    presenterStore = presenter;
}

PaletteWindowPresenter *PaletteModel::windowPresenter()
{
    return presenterStore;
}

// Answers a stored record when its window group is similar, and then saves nothing. Otherwise the
// new record joins the list first and the storage is written after. No window opens here.
PaletteWindowData PaletteModel::windowData(const PaletteGroupPtr &palettes)
{
    auto group = PaletteContainerGroup::make({PaletteContainer::make({palettes})}, PaletteContainerGroupType::window);
    for (const PaletteWindowData &record : PaletteWindowDataManager::shared().windows()) {
        // The same palettes dragged out again reuse their earlier window.
        if (record.group && record.group->type() == PaletteContainerGroupType::window
            && PaletteContainerGroup::similar(*record.group, *group))
            return record;
    }
    PaletteWindowData record(group);
    PaletteWindowDataManager::shared().append(record);
    writeWindowPaletteStorage();
    return record;
}

void PaletteModel::makeWindows(TavloViewModelInterface *viewModel)
{
    if (PaletteWindowsCreated)
        return;
    // Set before opening, so a nested call returns at once. It is set even without a presenter,
    // when nothing opens, so the presenter has to be in place before the first call.
    PaletteWindowsCreated = true;
    // A local copy keeps the loop valid if opening a window changes the stored list.
    const QList<PaletteWindowData> records = PaletteWindowDataManager::shared().windows();
    for (const PaletteWindowData &record : records)
        if (!record.closed())
            open(record, *this, viewModel);
}

void PaletteModel::makeAndOpenAllWindows(TavloViewModelInterface *viewModel)
{
    PaletteWindowsCreated = true;
    const QList<PaletteWindowData> records = PaletteWindowDataManager::shared().windows();
    for (PaletteWindowData record : records) {
        if (record.state == PaletteWindowState::closed)
            continue;
        record.state = PaletteWindowState::open;
        open(record, *this, viewModel);
    }
}

void PaletteModel::makeAndOpenToolWindow(TavloViewModelInterface *viewModel)
{
    // The first record with a tool palette wins, even a closed one, and later ones are left alone.
    // Only when none matches is the default record opened and then stored.
    for (PaletteWindowData record : PaletteWindowDataManager::shared().windows()) {
        if (!record.group || !record.group->containsToolPalette())
            continue;
        record.state = PaletteWindowState::open;
        open(record, *this, viewModel);
        return;
    }
    PaletteWindowData record(toolWindowDefault());
    open(record, *this, viewModel);
    PaletteWindowDataManager::shared().append(record);
}
