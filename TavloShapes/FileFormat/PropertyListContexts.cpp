#include "PropertyListContexts.h"

#include "PlistKeys.h"

#include <TavloShapes/Shapes/Shape.h>

#include <algorithm>
#include <utility>

PropertyListExportContext::PropertyListExportContext(VTPortfolio *portfolio)
    : m_portfolio(portfolio)
{
}

PropertyListExportContext::~PropertyListExportContext() = default;

int PropertyListExportContext::identifierForImage(const std::shared_ptr<ImageReference> &image)
{
    if (!image)
        return 0;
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
    if (reference && std::find(m_references.begin(), m_references.end(), reference) == m_references.end())
        m_references.push_back(reference);
}

PropertyListImportContext::PropertyListImportContext(const PlistDictionary &propertyList, int defaultVersion)
    : m_version(defaultVersion)
{
    const Plist &version = propertyList.value(PlistKeys::DocumentVersion);
    if (version.isInteger())
        m_version = int(std::clamp<qint64>(version.toInteger(), 0, 1 << 20));
}

PropertyListImportContext::~PropertyListImportContext() = default;

void PropertyListImportContext::setCarriedShapes(const std::vector<std::shared_ptr<const Shape>> &shapes)
{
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

void PropertyListImportContext::addDeferredResolution(std::function<void(VTModel &)> resolve)
{
    if (resolve)
        m_deferred.push_back(std::move(resolve));
}

namespace {
// Resolutions may queue more work; runs until none is left.
template<typename T>
void runUntilEmpty(std::vector<std::function<void(T &)>> &queue, T &target)
{
    while (!queue.empty()) {
        auto pending = std::move(queue);
        queue.clear();
        for (auto &resolve : pending)
            resolve(target);
    }
}
} // namespace

void PropertyListImportContext::resolveDeferred(VTModel &model)
{
    runUntilEmpty(m_deferred, model);
}

void PropertyListImportContext::addDeferredPortfolioResolution(std::function<void(VTPortfolio &)> resolve)
{
    if (resolve)
        m_deferredPortfolio.push_back(std::move(resolve));
}

void PropertyListImportContext::resolveDeferredPortfolio(VTPortfolio &portfolio)
{
    runUntilEmpty(m_deferredPortfolio, portfolio);
}

void PropertyListImportContext::addWarning(const QString &warning)
{
    // A hostile file could produce one warning per element; the user needs the first few.
    constexpr qsizetype maximumWarnings = 100;
    if (m_warnings.size() < maximumWarnings)
        m_warnings.append(warning);
    else if (m_warnings.size() == maximumWarnings)
        m_warnings.append(QStringLiteral("More problems were found and not listed."));
}

void PropertyListImportContext::loadedGraphic(Graphic &, const PlistDictionary &) {}

bool PropertyListImportContext::enterNesting()
{
    if (m_nesting >= maximumNesting)
        return false;
    ++m_nesting;
    return true;
}
