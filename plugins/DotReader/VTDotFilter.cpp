#include "VTDotFilter.h"

#include <DotReader/Building/DotGraphBuilder.h>
#include <DotReader/Building/DotLayoutRequest.h>
#include <DotReader/Building/DotLayoutSettings.h>
#include <DotReader/Parser/DotFile.h>
#include <DotReader/Parser/DotStrings.h>

#include <TavloShapes/Import/VTImportStatus.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>
#include <QtCore/QScopeGuard>

#include <dlfcn.h>

namespace {

/// The settings panel lives in a module of its own, in a folder beside this plug-in (the
/// registry scans only the plug-in folder itself): imports without a window never load Qt
/// Widgets.
QString panelModulePath()
{
    Dl_info info {};
    if (!dladdr(reinterpret_cast<const void *>(&panelModulePath), &info) || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/DotReader/DotReaderPanel.so");
}

/// The most bytes a DOT file may have: the parser's character limit in UTF-8 at worst.
constexpr qint64 maximumFileBytes()
{
    return qint64(DotParserLimits{}.maxTextLength) * 3;
}

Error importFailure(const QString &reason)
{
    return VTImportFilter::makeError(TavloErrors::ReadOrConvertFailed, DotReader::tr(DotMessages::ImportFailure), reason);
}

/// The text of the DOT file at `path`, or nothing with `error` set.
std::optional<QString> readText(const QString &path, Error *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, importFailure(file.errorString()));
        return std::nullopt;
    }
    if (file.size() > maximumFileBytes()) {
        setError(error, importFailure(dotFormat(DotReader::tr(DotMessages::TooLong),
                                                {QString::number(DotParserLimits{}.maxTextLength)})));
        return std::nullopt;
    }
    const QByteArray bytes = file.read(maximumFileBytes() + 1);
    if (bytes.size() > maximumFileBytes() || file.error() != QFileDevice::NoError) {
        setError(error, importFailure(file.errorString()));
        return std::nullopt;
    }
    return DotFile::decode(bytes);
}

} // namespace

VTDotFilter::VTDotFilter() = default;
VTDotFilter::~VTDotFilter() = default;

bool VTDotFilter::setupForURL(const QUrl &url, const PlistDictionary &settings, Error *error)
{
    m_fileIncludedEngine.clear();
    m_haveText = false;
    if (url.isLocalFile()) {
        Error readError;
        if (std::optional<QString> text = readText(url.toLocalFile(), &readError)) {
            m_text = std::move(*text);
            m_haveText = true;
            m_fileIncludedEngine = dotFileIncludedEngine(m_text);
        }
    }
    return VTImportFilter::setupForURL(url, settings, error);
}

bool VTDotFilter::settingsAreComplete()
{
    if (!VTImportFilter::settingsAreComplete())
        return false;
    if (!m_fileIncludedEngine.isEmpty())
        return true;
    return haveOfferedPanel();
}

bool VTDotFilter::loadNib()
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || !application->inherits("QApplication"))
        return false;
    if (!m_engineMatrix) {
        QLibrary module(panelModulePath());
        using MakePanel = QObject *(*)();
        const auto makePanel = reinterpret_cast<MakePanel>(module.resolve("vtMakeDotFilterPanel"));
        if (!makePanel) {
            qWarning("DotReader: the settings panel cannot be loaded: %s", qPrintable(module.errorString()));
            return false;
        }
        m_engineMatrix.reset(makePanel());
    }
    return m_engineMatrix != nullptr;
}

QObject *VTDotFilter::settingsPanel()
{
    return m_engineMatrix.get();
}

QString VTDotFilter::chosenEngine() const
{
    if (!m_fileIncludedEngine.isEmpty())
        return m_fileIncludedEngine;
    const int tag = m_engineMatrix ? m_engineMatrix->property("selectedTag").toInt() : 0;
    const QStringList &engines = DotParser::layoutEngines();
    return tag >= 0 && tag < engines.size() ? engines.at(tag) : QString();
}

bool VTDotFilter::readFromFileWithError(Error *error)
{
    // The graph is built and laid out without notices, as the other readers read: nobody
    // shows the new document yet, and a notice for each graphic and each of its changes
    // would have every one work out the area it covers.
    VTPortfolio *portfolio = model() ? model()->portfolio() : nullptr;
    if (portfolio)
        portfolio->disallowNotifications();
    const auto allow = qScopeGuard([portfolio] {
        if (portfolio)
            portfolio->allowNotifications();
    });
    return readIntoCanvas(error);
}

bool VTDotFilter::readIntoCanvas(Error *error)
{
    if (!VFTypeRegistry::shared().conformsTo(typeToBeOpened(), QString::fromLatin1(DotType)))
        return false;
    VTModel *canvas = model();
    if (!m_haveText) {
        std::optional<QString> text = readText(fileToBeOpened().toLocalFile(), error);
        if (!text)
            return false;
        m_text = std::move(*text);
    }
    const QString text = std::exchange(m_text, QString());
    m_haveText = false;

    canvas->setCanvasSizingMode(VTCanvasSizingMode::Autosizing);
    DotGraph graph;
    bool parsed = false;
    GraphicList targets;
    std::optional<DotGraphBuilder> builder;
    VFWithoutUndo(canvas->undoManager(), [&] {
        std::shared_ptr<LayoutInfo> info = canvas->layoutInfo();
        if (!info) {
            info = LayoutInfo::make();
            canvas->setLayoutInfo(info);
        }
        if (const QString engine = chosenEngine(); !engine.isEmpty())
            info->setLayoutEngine(engine);
        // The layout helper starts while the file is parsed and waits for its request, and
        // the layout while the graphics are built: with its request when the file alone says
        // what it will be, else the helper waits for the graphics' request.
        LayoutManager *layout = LayoutManager::layoutManagerForModel(canvas);
        if (layout)
            layout->runner().prestart(info->layoutEngine());
        parsed = DotParser::parse(text, &graph, error);
        if (!parsed) {
            if (layout)
                layout->runner().endPrestarted();
            return; // nothing is built from a file that did not parse
        }
        builder.emplace(graph, canvas);
        if (layout) {
            const std::shared_ptr<LayoutInfo> planned = info->copy();
            builder->layoutSettings().applyTo(planned.get());
            if (const std::optional<LayoutGraph> expected = DotLayoutRequest::requestFromFile(graph, *planned))
                layout->runner().prestart(*expected);
        }
        builder->build();
        for (const GraphicPtr &graphic : builder->topLevelGraphics()) {
            if (!graphic->isLocked())
                targets.push_back(graphic);
        }
    });
    if (!parsed)
        return false;

    LayoutManager *layout = LayoutManager::layoutManagerForModel(canvas);
    if (!layout)
        return true; // a canvas nobody shares cannot be laid out; the graphics stay where they are
    // Large graphs may take the engine minutes: where the application offers Cancel, the
    // layout runs as long as it takes; elsewhere it keeps its time limit.
    bool laidOut = false;
    const LayoutManager::RequestAdjuster adjust = DotLayoutRequest::adjusterFor(graph, *builder);
    VTImportStatus &status = VTImportStatus::sharedStatus();
    status.setMessage(DotReader::tr(DotMessages::LayingOut));
    status.setCancellable(true);
    VFWithoutUndo(canvas->undoManager(), [&] {
        laidOut = layout->layoutGraphicsNow(targets, true, error, adjust,
                                            status.offersCancel() ? GraphvizLayoutRunner::NoTimeLimit : -1,
                                            [&status] { return status.keepWaiting(); });
    });
    layout->runner().endPrestarted(); // when the graph needed no helper
    status.setCancellable(false);
    if (!laidOut && status.isCancelled())
        setError(error, makeError(TavloErrors::ReadOrConvertFailed, DotReader::tr(DotMessages::Cancelled)));
    return laidOut;
}
