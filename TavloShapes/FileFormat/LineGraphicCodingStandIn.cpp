// A minimal coder registry and coding contexts, enough for the line and magnet coders and
// their tests: "Class", "ID", "Bounds" and "Name" as base keys, the class's coder for the rest.
// The full base coding replaces this file; remove it when that lands (the linker reports
// the duplicates).
#include "GraphicCoding.h"
#include "PropertyListContexts.h"

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QLocale>

#include <cmath>

namespace {
// A function-local static is built on first use, so a coder registered from a static initialiser
// in another source file still finds a constructed hash.
QHash<QString, GraphicCoder> &coders()
{
    static QHash<QString, GraphicCoder> registry;
    return registry;
}

// The shortest form that reads back to the same double: 0.1 is written as "0.1", not with
// seventeen digits.
QString number(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString stringForRect(const QRectF &r)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(number(r.x()), number(r.y()), number(r.width()), number(r.height()));
}

// Drops the braces wherever they stand and splits on commas, so nesting is not checked: "{{1, 2},
// {3, 4}}" becomes "1, 2, 3, 4", giving x 1, y 2, width 3, height 4. Negative sizes pass through
// unchanged.
std::optional<QRectF> rectFromString(const QString &text)
{
    // Overlong text is refused before it is copied and split, which bounds the work for one entry.
    if (text.size() > 200)
        return std::nullopt;
    QString digits = text;
    digits.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    const QStringList parts = digits.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v[i]))
            return std::nullopt;
    }
    return QRectF(v[0], v[1], v[2], v[3]);
}
} // namespace

namespace GraphicCoding {

// The first registration of a class wins; a second one, or one with an empty name, gets false and
// leaves the registry as it was.
bool registerCoder(GraphicCoder coder)
{
    if (coder.className.isEmpty() || coders().contains(coder.className))
        return false;
    const QString name = coder.className;
    coders().insert(name, std::move(coder));
    return true;
}

// The pointer leads into the registry's hash. Do not hold it across a later registerCoder, since
// an insertion may rehash and move the entries.
const GraphicCoder *coderForClass(const QString &className)
{
    auto it = coders().constFind(className);
    return it == coders().constEnd() ? nullptr : &it.value();
}

// A class with no coder still gets its base keys, but such an entry cannot be read back: the
// reader needs a coder with a make function.
PlistDictionary propertyListRepresentation(const Graphic &graphic, PropertyListExportContext &context)
{
    PlistDictionary plist;
    plist.insert(QStringLiteral("Class"), graphic.className());
    // Zero stands for "no ID", which is also what uniqueIDFromPropertyList answers for a missing
    // key.
    if (graphic.uniqueID() != 0)
        plist.insert(QStringLiteral("ID"), graphic.uniqueID());
    plist.insert(QStringLiteral("Bounds"), stringForRect(graphic.bounds()));
    if (!graphic.graphicName().isEmpty())
        plist.insert(QStringLiteral("Name"), graphic.graphicName());
    if (const GraphicCoder *coder = coderForClass(graphic.className()); coder && coder->encode)
        coder->encode(graphic, plist, context);
    return plist;
}

// Sets the base keys before the class's coder runs, so that coder finds bounds, name and any
// preserved ID in place. Returns null for an unknown class or when the coder's decode fails.
GraphicPtr graphicWithPropertyListRepresentation(const PlistDictionary &plist, PropertyListImportContext &context,
                                                 bool preserveUniqueID, Error *error)
{
    const GraphicCoder *coder = coderForClass(plist.stringValue(QStringLiteral("Class")));
    if (!coder || !coder->make) {
        if (error)
            *error = Error(QStringLiteral("TavloErrorDomain"), 4,
                           QCoreApplication::translate("FileFormat", "Unknown kind of graphic \"%1\".")
                               .arg(plist.stringValue(QStringLiteral("Class"))));
        return nullptr;
    }
    GraphicPtr graphic = coder->make();
    // A fresh graphic has no canvas: its setters register no undo, and with notices held
    // they post nothing.
    graphic->disallowNotifications();
    // Missing or unreadable bounds are no error; the graphic keeps those that make gave it.
    if (auto bounds = rectFromString(plist.stringValue(QStringLiteral("Bounds"))))
        graphic->setBounds(*bounds);
    graphic->setGraphicName(plist.stringValue(QStringLiteral("Name")));
    graphic->allowNotifications();
    if (preserveUniqueID) {
        const qint64 id = plist.integerValue(QStringLiteral("ID"));
        // Checked as 64 bits before narrowing: 2147483648 does not fit an int and would otherwise
        // become a different ID.
        if (id > 0 && id <= std::numeric_limits<int>::max())
            graphic->setUniqueID(int(id));
    }
    if (coder->decode && !coder->decode(*graphic, plist, context, error))
        return nullptr;
    // Reached only by graphics that decoded completely. The dictionary goes along, so the ID in
    // the file is available even when it was not preserved.
    context.loadedGraphic(*graphic, plist);
    return graphic;
}

int uniqueIDFromPropertyList(const PlistDictionary &plist)
{
    const qint64 id = plist.integerValue(QStringLiteral("ID"));
    return id > 0 && id <= std::numeric_limits<int>::max() ? int(id) : 0;
}

PlistArray propertyListForGraphics(const GraphicList &graphics, PropertyListExportContext &context)
{
    PlistArray list;
    for (const GraphicPtr &graphic : graphics)
        list.emplace_back(propertyListRepresentation(*graphic, context));
    return list;
}

// An entry that fails costs only itself and a warning. The result can therefore be shorter than
// the list, and positions in the two need not match.
GraphicList graphicsFromPropertyList(const PlistArray &list, PropertyListImportContext &context, bool preserveUniqueIDs)
{
    GraphicList graphics;
    for (const Plist &entry : list) {
        Error error;
        if (GraphicPtr g = graphicWithPropertyListRepresentation(entry.toDictionary(), context, preserveUniqueIDs, &error))
            graphics.push_back(std::move(g));
        else
            context.addWarning(error.localizedDescription());
    }
    return graphics;
}

} // namespace GraphicCoding

PropertyListExportContext::PropertyListExportContext(VTPortfolio *portfolio)
    : m_portfolio(portfolio)
{
}

PropertyListExportContext::~PropertyListExportContext() = default;

// The same image object gets the same identifier however often it is asked for; the comparison is
// by address, not by content.
int PropertyListExportContext::identifierForImage(const std::shared_ptr<ImageReference> &image)
{
    auto it = m_imageIDs.constFind(image.get());
    if (it != m_imageIDs.constEnd())
        return it.value();
    m_images.push_back(image);
    // Taken after the push, so identifiers start at 1: the first image is 1, the second 2.
    const int id = int(m_images.size());
    m_imageIDs.insert(image.get(), id);
    return id;
}

PropertyListImportContext::PropertyListImportContext(const PlistDictionary &, int defaultVersion)
    : m_version(defaultVersion)
{
}

PropertyListImportContext::~PropertyListImportContext() = default;

void PropertyListImportContext::setImageReference(int identifier, const std::shared_ptr<ImageReference> &image)
{
    m_images.insert(identifier, image);
}

std::shared_ptr<ImageReference> PropertyListImportContext::imageReference(int identifier) const
{
    return m_images.value(identifier);
}

void PropertyListImportContext::addDeferredResolution(std::function<void(VTModel &)> resolve)
{
    m_deferred.push_back(std::move(resolve));
}

// Runs the resolutions in the order they were added, each once. Swapping the queue out first lets
// a resolution add another without disturbing the loop; the new one waits for the next call.
void PropertyListImportContext::resolveDeferred(VTModel &model)
{
    std::vector<std::function<void(VTModel &)>> work;
    work.swap(m_deferred);
    for (const auto &resolve : work)
        resolve(model);
}

void PropertyListImportContext::addWarning(const QString &warning)
{
    m_warnings.append(warning);
}

void PropertyListImportContext::loadedGraphic(Graphic &, const PlistDictionary &) {}

// The depth is counted only on success, so a refused call leaves nothing to undo.
bool PropertyListImportContext::enterNesting()
{
    if (m_nesting >= maximumNesting)
        return false;
    ++m_nesting;
    return true;
}
