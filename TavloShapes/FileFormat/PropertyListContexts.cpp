/*
 * Implements the state shared by the graphics of one export or import: identifiers and reference
 * graphics gathered while writing, and images, shapes, warnings and postponed work while reading.
 * Work for other threads goes through worker copies, which take the settings or lookups but start
 * with nothing gathered. An export copy only notes that it should have gathered something; an
 * import copy hands its results back through adoptWork().
 */
#include "PropertyListContexts.h"

#include "PlistKeys.h"

#include <TavloShapes/Shapes/Shape.h>

#include <algorithm>
#include <iterator>
#include <typeinfo>
#include <utility>

PropertyListExportContext::PropertyListExportContext(VTPortfolio *portfolio)
    : m_portfolio(portfolio)
{
}

PropertyListExportContext::~PropertyListExportContext() = default;

// Gives the same image the same number: A, B, A yields 1, 2, 1. Images are told apart by address,
// which stays reliable because the list keeps each one alive.
int PropertyListExportContext::identifierForImage(const std::shared_ptr<ImageReference> &image)
{
    if (!image)
        return 0;
    if (m_worker) {
        // The 0 is a placeholder; the mark tells the caller that the list has to be written again
        // by the main context.
        m_gathered = true;
        return 0;
    }
    auto found = m_imageIDs.constFind(image.get());
    if (found != m_imageIDs.constEnd())
        return found.value();
    m_images.push_back(image);
    const int identifier = int(m_images.size()); // identifiers start at 1; 0 means none
    m_imageIDs.insert(image.get(), identifier);
    return identifier;
}

void PropertyListExportContext::addReferenceGraphic(const GraphicPtr &reference)
{
    if (m_worker) {
        m_gathered = m_gathered || reference;
        return;
    }
    if (reference && std::find(m_references.begin(), m_references.end(), reference) == m_references.end())
        m_references.push_back(reference);
}

// Settings are copied one by one, so a new setting that affects how a graphic is written must be
// added here, or worker threads would write it differently.
PropertyListExportContext PropertyListExportContext::workerCopy() const
{
    PropertyListExportContext copy(m_portfolio);
    copy.m_worker = true;
    copy.m_embedImages = m_embedImages;
    copy.m_copyLinkedImages = m_copyLinkedImages;
    copy.m_instancesFromReferences = m_instancesFromReferences;
    copy.m_resetInheritance = m_resetInheritance;
    copy.m_replaceSourceBookmark = m_replaceSourceBookmark;
    copy.m_sourceModel = m_sourceModel;
    copy.m_includeLayers = m_includeLayers;
    copy.m_includeMasters = m_includeMasters;
    return copy;
}

PropertyListImportContext::PropertyListImportContext(const PlistDictionary &propertyList, int defaultVersion)
    : m_version(defaultVersion)
{
    const Plist &version = propertyList.value(PlistKeys::DocumentVersion);
    // Clamped before narrowing to int: -3 becomes 0 and 5000000 becomes 1048576. A version that is
    // not an integer leaves the default.
    if (version.isInteger())
        m_version = int(std::clamp<qint64>(version.toInteger(), 0, 1 << 20));
}

PropertyListImportContext::~PropertyListImportContext() = default;

void PropertyListImportContext::setCarriedShapes(const std::vector<std::shared_ptr<const Shape>> &shapes)
{
    // Replaces the shapes of an earlier canvas; among shapes of one name the first wins.
    m_carriedShapes.clear();
    for (const auto &shape : shapes)
        if (shape && !m_carriedShapes.contains(shape->shapeName()))
            m_carriedShapes.insert(shape->shapeName(), shape);
}

void PropertyListImportContext::setImageReference(int identifier, const std::shared_ptr<ImageReference> &image)
{
    if (image)
        m_images.insert(identifier, image);
    else
        m_images.remove(identifier);
}

std::shared_ptr<ImageReference> PropertyListImportContext::imageReference(int identifier) const
{
    return m_images.value(identifier);
}

void PropertyListImportContext::addDeferredResolution(Resolution resolve)
{
    // An empty function is not queued, as calling it later would throw.
    if (resolve)
        m_deferred.push_back(std::move(resolve));
}

namespace {
// Resolutions may queue more work; runs until none is left.
template<typename T, typename Resolve>
void runUntilEmpty(std::vector<Resolve> &queue, T &target, PropertyListImportContext &context)
{
    while (!queue.empty()) {
        // The batch is moved out first because a resolution may append to the queue, which would
        // invalidate iterators over it. What it adds runs in the next round, so a resolution that
        // keeps queueing itself would never let this end.
        auto pending = std::move(queue);
        queue.clear();
        for (auto &resolve : pending)
            resolve(target, context);
    }
}

template<typename T>
void append(std::vector<T> &to, std::vector<T> &&from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
}
} // namespace

void PropertyListImportContext::resolveDeferred(VTModel &model)
{
    runUntilEmpty(m_deferred, model, *this);
}

void PropertyListImportContext::addDeferredPortfolioResolution(PortfolioResolution resolve)
{
    if (resolve)
        m_deferredPortfolio.push_back(std::move(resolve));
}

void PropertyListImportContext::resolveDeferredPortfolio(VTPortfolio &portfolio)
{
    runUntilEmpty(m_deferredPortfolio, portfolio, *this);
}

void PropertyListImportContext::addWarning(const QString &warning)
{
    // A hostile file could produce one warning per element; the user needs the first few.
    constexpr qsizetype maximumWarnings = 100;
    // The 101st warning is replaced by the closing note and later ones are dropped, so 250
    // problems leave 101 lines.
    if (m_warnings.size() < maximumWarnings)
        m_warnings.append(warning);
    else if (m_warnings.size() == maximumWarnings)
        m_warnings.append(QStringLiteral("More problems were found and not listed."));
}

void PropertyListImportContext::loadedGraphic(Graphic &, const PlistDictionary &) {}

bool PropertyListImportContext::observesLoadedGraphics() const
{
    // Compares the object's dynamic type, so any subclass counts as observing, even one that does
    // not override loadedGraphic().
    return typeid(*this) != typeid(PropertyListImportContext);
}

PropertyListImportContext PropertyListImportContext::workerCopy() const
{
    PropertyListImportContext copy;
    copy.m_version = m_version;
    copy.m_model = m_model;
    // Looked up now: the canvas's document is not to be asked from another thread.
    copy.m_styleContext = styleContext();
    copy.m_layersByIndex = m_layersByIndex;
    copy.m_sharedLayersByIndex = m_sharedLayersByIndex;
    copy.m_layerImportModel = m_layerImportModel;
    copy.m_images = m_images;
    copy.m_carriedShapes = m_carriedShapes;
    // Carried over so that the limit counts from the outermost group: a copy taken at depth 250
    // can enter 6 more.
    copy.m_nesting = m_nesting;
    return copy;
}

void PropertyListImportContext::adoptWork(PropertyListImportContext &&worker)
{
    // Goes through addWarning() so the limit holds across all workers. Adopting workers in list
    // order keeps warnings and postponed work in that order too.
    for (const QString &warning : std::as_const(worker.m_warnings))
        addWarning(warning);
    worker.m_warnings.clear();
    append(m_deferred, std::move(worker.m_deferred));
    append(m_deferredPortfolio, std::move(worker.m_deferredPortfolio));
}

bool PropertyListImportContext::enterNesting()
{
    // A refusal leaves the count unchanged, so leaveNesting() belongs only after a true answer.
    if (m_nesting >= maximumNesting)
        return false;
    ++m_nesting;
    return true;
}
