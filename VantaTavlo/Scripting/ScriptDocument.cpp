#include "ScriptDocument.h"

#include "ScriptCanvas.h"
#include "ScriptEngine.h"
#include "ScriptGraphic.h"
#include "ScriptHost.h"
#include "ScriptValues.h"
#include "ScriptWindow.h"

#include "Documents/VTAbstractDocument.h"

#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Export/VTExportSettings.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <array>
#include <functional>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Scripting", text);
}

QJSValue canvasList(ScriptEngine &engine, const std::vector<VTModelPtr> &canvases)
{
    std::vector<std::unique_ptr<ScriptObject>> objects;
    for (const auto &canvas : canvases)
        objects.push_back(std::make_unique<ScriptCanvas>(canvas));
    return engine.elements(std::move(objects));
}

using D = ScriptDocument;
using Flag = VTPortfolio::ViewFlag;

void addFlag(ScriptClass &c, const QString &name, Flag flag)
{
    c.property<D>(
        name, [flag](D &d, ScriptEngine &) { return QJSValue(d.target()->portfolio()->viewFlag(flag)); },
        [flag, name](D &d, ScriptEngine &, const QJSValue &v) {
            d.target()->portfolio()->setViewFlag(flag, ScriptValues::requireBool(v, name));
        },
        tr("Change View Settings"));
}

constexpr std::array<ScriptValues::Code, 5> ExportAreas {{{0, "selection", "VTe0"},
                                                          {1, "all objects", "VTe1"},
                                                          {2, "canvas range", "VTe2"},
                                                          {3, "current canvas", "VTe3"},
                                                          {4, "entire document", "VTe4"}}};

/// The export options of a script: area, scale (bitmaps), includeBorder, borderAmount,
/// drawsBackground, includeNonPrintingLayers.
std::function<void(VTExportSettings &)> exportOptions(const QJSValue &options, const QString &type)
{
    std::vector<std::function<void(VTExportSettings &)>> changes;
    auto option = [&options](const char *name) { return options.property(QString::fromLatin1(name)); };
    if (const QJSValue area = option("area"); !ScriptValues::isMissing(area)) {
        const auto value = VTExportAreaType(ScriptValues::requireCode(ExportAreas, area, QStringLiteral("area")));
        changes.push_back([value](VTExportSettings &s) { s.exportAreaType = value; });
    }
    if (const QJSValue scale = option("scale"); !ScriptValues::isMissing(scale)) {
        const double value = ScriptValues::requireNumber(scale, QStringLiteral("scale"));
        const auto exportType = ExportTypes::exportTypeForIdentifier(type);
        if (!(value > 0) || !exportType || !ExportTypes::isBitmap(*exportType))
            throw ScriptError(ScriptErrors::WrongType, tr("A scale is a positive number, for pictures of pixels only."));
        changes.push_back([value, exportType](VTExportSettings &s) { s.setPixelsPerPoint(value, *exportType); });
    }
    if (const QJSValue border = option("includeBorder"); !ScriptValues::isMissing(border)) {
        const bool value = ScriptValues::requireBool(border, QStringLiteral("includeBorder"));
        changes.push_back([value](VTExportSettings &s) { s.borderSpace = value; });
    }
    if (const QJSValue amount = option("borderAmount"); !ScriptValues::isMissing(amount)) {
        const double value = ScriptValues::requireNumber(amount, QStringLiteral("borderAmount"));
        if (value < 0)
            throw ScriptError::wrongType(QStringLiteral("borderAmount"), QStringLiteral("negative number"), QStringLiteral("0 or more"));
        changes.push_back([value](VTExportSettings &s) { s.borderAmount = float(value); });
    }
    if (const QJSValue background = option("drawsBackground"); !ScriptValues::isMissing(background)) {
        const bool value = ScriptValues::requireBool(background, QStringLiteral("drawsBackground"));
        changes.push_back([value](VTExportSettings &s) { s.drawTIFFBackground = value; });
    }
    if (const QJSValue layers = option("includeNonPrintingLayers"); !ScriptValues::isMissing(layers)) {
        const bool value = ScriptValues::requireBool(layers, QStringLiteral("includeNonPrintingLayers"));
        changes.push_back([value](VTExportSettings &s) { s.exportNonPrintingLayers = value; });
    }
    return [changes](VTExportSettings &settings) {
        for (const auto &change : changes)
            change(settings);
    };
}

ScriptClass makeClass()
{
    // The class the automation calls "TavloDocument".
    ScriptClass c(QStringLiteral("TavloDocument"), nullptr);
    c.property<D>(QStringLiteral("name"), [](D &d, ScriptEngine &) { return QJSValue(d.target()->displayName()); });
    c.property<D>(QStringLiteral("path"), [](D &d, ScriptEngine &) {
        const QString path = d.target()->fileURL();
        return path.isEmpty() ? QJSValue(QJSValue::NullValue) : QJSValue(path);
    });
    c.property<D>(QStringLiteral("models"), [](D &d, ScriptEngine &e) { return canvasList(e, d.target()->portfolio()->models()); });
    c.property<D>(QStringLiteral("canvases"), [](D &d, ScriptEngine &e) { return canvasList(e, d.target()->portfolio()->models()); });
    c.property<D>(QStringLiteral("masterModels"), [](D &d, ScriptEngine &e) {
        return canvasList(e, d.target()->portfolio()->masterModels());
    });
    addFlag(c, QStringLiteral("smartGuidesEnabled"), Flag::SmartGuidesEnabled);
    addFlag(c, QStringLiteral("distanceGuidesEnabled"), Flag::DistanceGuidesEnabled);
    addFlag(c, QStringLiteral("linksVisible"), Flag::LinksVisible);
    addFlag(c, QStringLiteral("magnetsVisible"), Flag::MagnetsVisible);
    addFlag(c, QStringLiteral("pageBreaksVisible"), Flag::PageBreaksVisible);
    addFlag(c, QStringLiteral("showGuides"), Flag::ShowGuides);
    c.property<D>(
        QStringLiteral("template"), [](D &, ScriptEngine &) { return QJSValue(QJSValue::NullValue); },
        [](D &, ScriptEngine &, const QJSValue &) {
            throw ScriptError(ScriptErrors::CannotHandle, tr("A template may only be set when making a new document."));
        },
        QString());
    c.property<D>(QStringLiteral("edited"), [](D &d, ScriptEngine &) { return QJSValue(d.target()->isDocumentEdited()); });
    c.property<D>(QStringLiteral("portfolio"), [](D &d, ScriptEngine &e) {
        return e.wrap(std::make_unique<ScriptPortfolio>(d.target()));
    });
    c.property<D>(QStringLiteral("windows"), [](D &d, ScriptEngine &e) {
        std::vector<std::unique_ptr<ScriptObject>> objects;
        for (TavloWindowController *controller : e.host().windows(*d.target()))
            objects.push_back(std::make_unique<ScriptWindow>(controller));
        return e.elements(std::move(objects));
    });
    c.method<D>(QStringLiteral("addLocalizations"), 1, [](D &, ScriptEngine &, const QJSValueList &a) -> QJSValue {
        ScriptValues::requireText(a[0], QStringLiteral("text"));
        throw ScriptError(ScriptErrors::CannotHandle, tr("Documents keep no localised texts of scripts."));
    });
    c.method<D>(QStringLiteral("export"), 1, [](D &d, ScriptEngine &, const QJSValueList &a) {
        // The current canvas unless the options name another area; the native type without a format.
        const QString path = ScriptValues::requireText(a[0], QStringLiteral("path"));
        const QString type = a.size() > 1 ? ScriptValues::requireText(a[1], QStringLiteral("format")) : QString();
        if (path.isEmpty())
            throw ScriptError(ScriptErrors::MissingValue, tr("The export needs a file to write."));
        const QJSValue options = a.value(2);
        if (!ScriptValues::isMissing(options) && (!options.isObject() || options.isArray()))
            throw ScriptError::wrongType(QStringLiteral("options"), ScriptValues::typeName(options), QStringLiteral("record"));
        // Read before anything is written: a wrong option writes nothing.
        std::function<void(VTExportSettings &)> adjust = exportOptions(options, type);
        Error error;
        if (!d.target()->scriptingSaveTo(QFileInfo(path).absoluteFilePath(), type, adjust, &error))
            throw ScriptError(ScriptErrors::WrongType, QStringLiteral("%1: %2").arg(path, error.localizedDescription()));
        return QJSValue(path);
    });
    c.method<D>(QStringLiteral("insertCanvas"), 1, [](D &d, ScriptEngine &e, const QJSValueList &a) {
        // A canvas of this document moves; one of another document is copied, which stays as it is.
        auto *given = e.unwrapAs<ScriptCanvas>(a[0]);
        if (!given)
            throw ScriptError::wrongType(QStringLiteral("canvas"), ScriptValues::typeName(a[0]), QStringLiteral("canvas"));
        const auto canvas = given->target();
        VTPortfolio *portfolio = d.target()->portfolio();
        const bool shared = a.size() > 2 && ScriptValues::requireBool(a[2], QStringLiteral("shared"));
        const int count = int(shared ? portfolio->masterModels().size() : portfolio->models().size());
        const double index = a.size() > 1 && !ScriptValues::isMissing(a[1]) ? ScriptValues::requireNumber(a[1], QStringLiteral("index")) : count;
        if (index < 0 || index > count || index != std::floor(index))
            throw ScriptError(ScriptErrors::NoSuchObject, tr("There is no place %1 among %2 canvases.").arg(index).arg(count));
        if (canvas->portfolio() == portfolio) {
            if (!canvas->isMasterModel() && !shared)
                portfolio->moveModel(canvas.get(), int(index));
            return e.wrap(std::make_unique<ScriptCanvas>(canvas));
        }
        VTModel *copy = portfolio->duplicateModel(*canvas, int(index), shared);
        if (!copy)
            throw ScriptError(ScriptErrors::CannotHandle, tr("The canvas cannot be copied."));
        return e.wrap(std::make_unique<ScriptCanvas>(ScriptCanvas::sharedCanvas(copy)));
    }, tr("Insert Canvas"));
    c.method<D>(QStringLiteral("import"), 1, [](D &d, ScriptEngine &e, const QJSValueList &a) {
        // The file's canvases are added at the end: the file is read, never opened.
        const QString path = ScriptValues::requireText(a[0], QStringLiteral("path"));
        Error error;
        const auto read = e.host().readDocument(QFileInfo(path).absoluteFilePath(), &error);
        if (!read)
            throw ScriptError(ScriptErrors::WrongType, QStringLiteral("%1: %2").arg(path, error.localizedDescription()));
        VTPortfolio *portfolio = d.target()->portfolio();
        std::vector<std::unique_ptr<ScriptObject>> canvases;
        for (const auto &canvas : read->portfolio()->models())
            if (VTModel *copy = portfolio->duplicateModel(*canvas, int(portfolio->models().size()), false))
                canvases.push_back(std::make_unique<ScriptCanvas>(ScriptCanvas::sharedCanvas(copy)));
        return e.elements(std::move(canvases));
    }, tr("Import"));
    c.method<D>(QStringLiteral("replace"), 2, [](D &d, ScriptEngine &, const QJSValueList &a) {
        // Every canvas, then every shared canvas.
        const QString find = ScriptValues::requireText(a[0], QStringLiteral("find"));
        const QString with = ScriptValues::requireText(a[1], QStringLiteral("with"));
        int replaced = 0;
        VTPortfolio *portfolio = d.target()->portfolio();
        for (const auto &list : {portfolio->models(), portfolio->masterModels()})
            for (const auto &canvas : list)
                replaced += ScriptGraphic::replaceText(canvas->graphics(), find, with);
        return QJSValue(replaced);
    }, tr("Replace"));
    c.method<D>(QStringLiteral("undo"), 0, [](D &d, ScriptEngine &, const QJSValueList &) {
        UndoManager *undo = d.target()->undoManager();
        undo->closeAutomaticGroup();
        return QJSValue(undo->undo());
    });
    c.method<D>(QStringLiteral("redo"), 0, [](D &d, ScriptEngine &, const QJSValueList &) {
        UndoManager *undo = d.target()->undoManager();
        undo->closeAutomaticGroup();
        return QJSValue(undo->redo());
    });
    return c;
}

ScriptClass makePortfolioClass()
{
    ScriptClass c(QStringLiteral("Portfolio"), nullptr);
    c.property<ScriptPortfolio>(QStringLiteral("document"), [](ScriptPortfolio &p, ScriptEngine &e) {
        return e.wrap(std::make_unique<ScriptDocument>(p.target()));
    });
    return c;
}

} // namespace

const ScriptClass &ScriptDocument::classInfo()
{
    static const ScriptClass scriptClass = makeClass();
    return scriptClass;
}

UndoManager *ScriptDocument::undoManager() const
{
    const auto document = weakTarget().lock();
    return document ? document->undoManager() : nullptr;
}

QJsonObject ScriptDocument::describe() const
{
    QJsonObject description = ScriptObject::describe();
    const auto document = target();
    description.insert(QStringLiteral("name"), document->displayName());
    if (!document->fileURL().isEmpty())
        description.insert(QStringLiteral("path"), document->fileURL());
    return description;
}

bool ScriptDocument::matchesName(const QString &name) const
{
    return target()->displayName() == name;
}

const ScriptClass &ScriptPortfolio::classInfo()
{
    static const ScriptClass scriptClass = makePortfolioClass();
    return scriptClass;
}
