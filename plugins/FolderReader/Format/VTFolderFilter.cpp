#include "VTFolderFilter.h"

#include "FolderGraphics.h"
#include "FolderLimits.h"
#include "FolderReaderStrings.h"

#include <ImportSupport/ImportLayout.h>

#include <TavloShapes/Import/VTImportStatus.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>

namespace {

constexpr const char *CocoaErrorDomain = "NSCocoaErrorDomain";
constexpr int FileReadUnsupportedSchemeError = 262;

} // namespace

VTFolderFilter::VTFolderFilter() = default;

VTFolderFilter::~VTFolderFilter()
{
    delete m_panel.data();
}

bool VTFolderFilter::setupForURL(const QUrl &url, const PlistDictionary &settings, Error *error)
{
    if (!url.isLocalFile()) {
        Error notFile(QString::fromLatin1(CocoaErrorDomain), FileReadUnsupportedSchemeError,
                      FolderReaderStrings::tr("Cannot import from a URL which is not a \"file:\" URL"));
        notFile.setUserInfoValue(QStringLiteral("NSURLErrorKey"), url);
        return setError(error, notFile);
    }
    m_initialSettingsWereComplete = false;
    return VTImportFilter::setupForURL(url, settings, error);
}

bool VTFolderFilter::settingsAreComplete()
{
    if (!VTImportFilter::settingsAreComplete())
        return false;
    return m_initialSettingsWereComplete || haveOfferedPanel();
}

bool VTFolderFilter::loadNib()
{
    // Without a widget application (scripted or headless imports) there is no panel to show.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    if (!m_panel)
        m_panel = new FolderLimitsPanel();
    return true;
}

void VTFolderFilter::updateUI()
{
    if (m_panel)
        m_panel->updateUI();
    VTImportFilter::updateUI();
}

QObject *VTFolderFilter::settingsPanel()
{
    return m_panel.data();
}

bool VTFolderFilter::readFromFileWithError(Error *error)
{
    (void)error;
    qint64 count = FolderLimits::maximumFileCount();
    const qint64 depth = FolderLimits::maximumFileDepth();
    const QString folder = fileToBeOpened().toLocalFile();
    VTImportStatus &status = VTImportStatus::sharedStatus();
    status.beginOpeningFilename(folder);

    const FolderLevels levels = FolderLevels::gather(folder, &count, depth);
    status.setTotalWork(count + 1);
    buildGraphics(levels);
    status.setMessage(QString());
    status.setWork(count + 1);
    ImportLayout::ensureLineAccess();
    addLinesAndOthersToModel();

    VTModel *canvas = model();
    VFWithoutUndo(canvas ? canvas->undoManager() : nullptr, [&] {
        if (!canvas)
            return;
        const double minor = ImportLayout::minorGridSpacing(*canvas);
        ImportLayout::arrangeWithSpacing(canvas, 2 * minor, 12 * minor);
        ImportLayout::configureHierarchy(canvas);
        ImportLayout::layOutNow(canvas);
        canvas->autoAdjustPageCount();
    });
    status.done();
    return true;
}

void VTFolderFilter::buildGraphics(const FolderLevels &levels)
{
    if (levels.levels.empty() || levels.levels.front().empty())
        return;
    VTImportStatus &status = VTImportStatus::sharedStatus();
    FolderEntryGraphicMaker maker(model() ? model()->portfolio() : nullptr);
    auto build = [&](int level, int index) {
        const FolderEntry &entry = levels.levels[size_t(level)][size_t(index)];
        status.setMessage(entry.name);
        GraphicPtr graphic = maker.make(entry.path, entry.name, QPointF(PlacementStep * level, PlacementStep * index));
        addOther(graphic);
        status.incrementWork();
        return graphic;
    };

    // Depth first, without recursion: a frame per folder being filled. Each level's entries
    // are grouped by folder in folder order, so one cursor per level walks them.
    struct Frame
    {
        int level;
        int index;
        GraphicPtr graphic;
    };
    std::vector<size_t> next(levels.levels.size(), 0);
    std::vector<Frame> stack;
    stack.push_back({0, 0, build(0, 0)});
    while (!stack.empty()) {
        const Frame &top = stack.back();
        const size_t childLevel = size_t(top.level) + 1;
        if (childLevel < levels.levels.size() && next[childLevel] < levels.levels[childLevel].size()
            && levels.levels[childLevel][next[childLevel]].parent == top.index) {
            const int childIndex = int(next[childLevel]++);
            stack.push_back({int(childLevel), childIndex, build(int(childLevel), childIndex)});
            continue;
        }
        const Frame done = stack.back();
        stack.pop_back();
        if (!stack.empty()) {
            const GraphicPtr line = FolderLine::make(stack.back().graphic, done.graphic);
            addLine(line);
        }
    }
}
