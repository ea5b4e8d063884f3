/*
 * Builds the tables of properties and commands through which scripts read and change a document
 * and its portfolio. Each command gets the document's wrapper and settled arguments from the
 * engine's bridge, converts and checks what it was given, and then works on the portfolio; a
 * failure leaves as a ScriptError, which the bridge raises in the script. An entry's undo name
 * makes the bridge record its changes as one step, so an entry without one records none. Canvases
 * go back to the script in new wrappers. The commands that insert and replace canvases share one
 * path, which moves a canvas of this document and copies one of another.
 */
#include "ScriptDocument.h"

#include "ScriptCanvas.h"
#include "ScriptEngine.h"
#include "ScriptExportSettings.h"
#include "ScriptGraphic.h"
#include "ScriptHost.h"
#include "ScriptValues.h"
#include "ScriptWindow.h"

#include "Documents/VTAbstractDocument.h"
#include "Documents/VTTavloDocument.h"

#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Export/VTExportSettings.h>
#include <TavloShapes/Import/VTImportFilter.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Scripting::tr;

// The list is a snapshot with a new wrapper for each canvas: canvases added later do not show in
// it, and two reads give different objects for the same canvas. The engine's elements() adds
// byName and byId to it.
QJSValue canvasList(ScriptEngine &engine, const std::vector<VTModelPtr> &canvases)
{
    std::vector<std::unique_ptr<ScriptObject>> objects;
    for (const auto &canvas : canvases)
        objects.push_back(std::make_unique<ScriptCanvas>(canvas));
    return engine.elements(std::move(objects));
}

using D = ScriptDocument;
using Flag = VTPortfolio::ViewFlag;

// The flag and the name are captured by value, because the lambdas stay in the class table long
// after this call has returned.
void addFlag(ScriptClass &c, const QString &name, Flag flag)
{
    c.property<D>(
        name, [flag](D &d, ScriptEngine &) { return QJSValue(d.target()->portfolio()->viewFlag(flag)); },
        [flag, name](D &d, ScriptEngine &, const QJSValue &v) {
            d.target()->portfolio()->setViewFlag(flag, ScriptValues::requireBool(v, name));
        },
        tr("Change View Settings"));
}

/// The settings of a scripted export: a settings object as it is, or fresh settings with the
/// area of the options (the current canvas without one) and the options as the format's record.
VTExportSettings exportSettingsOf(ScriptEngine &engine, const QJSValue &options, const QString &type)
{
    // The return copies the settings, so what the export changes in them afterwards does not reach
    // the script's own object. The format is not applied to them here.
    if (auto *given = engine.unwrapAs<ScriptExportSettings>(options))
        return *given->settings();
    // Arrays and wrappers are objects to the script engine too, so both are ruled out by name: a
    // canvas passed as the options ends here instead of being read as a record without any known
    // key.
    if (!ScriptValues::isMissing(options) && (!options.isObject() || options.isArray() || engine.unwrap(options)))
        throw ScriptError::wrongType(QStringLiteral("options"), ScriptValues::typeName(options), QStringLiteral("record"));
    VTExportSettings settings;
    settings.exportAreaType = VTExportAreaType::CurrentCanvas;
    if (ScriptValues::isMissing(options))
        return settings;
    // The options are the settled copy the bridge made, so reading a property here runs no getter
    // of the script.
    if (const QJSValue area = options.property(QStringLiteral("area")); !ScriptValues::isMissing(area))
        ScriptExportSettings::setArea(settings, area);
    // The native type (no format) has no record of its own.
    if (const auto exportType = ExportTypes::exportTypeForIdentifier(type))
        ScriptExportSettings::applyFormatRecord(settings, *exportType, options);
    return settings;
}

// The size that bounds an index: canvasIndex takes it as it is for a canvas that must exist, and
// plus one for a place to insert at.
int canvasCount(const VTPortfolio &portfolio, bool shared)
{
    return int(shared ? portfolio.masterModels().size() : portfolio.models().size());
}

/// A whole number below `end`; error -1728 for any other.
int canvasIndex(const QJSValue &value, int end)
{
    // The checks work on the double, before the conversion to int, so a huge number is refused and
    // cannot overflow. With an end of 3, 0 and 2 pass, while 3, -1 and 1.5 are refused. NaN fails
    // too, since it differs from its own floor, and an end of 0 refuses every number.
    const double index = ScriptValues::requireNumber(value, QStringLiteral("index"));
    if (index < 0 || index >= end || index != std::floor(index))
        throw ScriptError(ScriptErrors::NoSuchObject, tr("There is no place %1 among %2 canvases.").arg(index).arg(end));
    return int(index);
}

/// Puts a canvas at `index` of the canvases (or shared canvases): one of this document moves
/// there; one of another document is copied, and stays as it is.
/// The canvas a command puts into the canvases (or, with `shared`, the shared canvases); error 4
/// for one of this document that would change lists.
std::shared_ptr<VTModel> insertableCanvas(ScriptEngine &engine, const VTPortfolio &portfolio, const QJSValue &value, bool shared)
{
    auto *given = engine.unwrapAs<ScriptCanvas>(value);
    if (!given)
        throw ScriptError::wrongType(QStringLiteral("canvas"), ScriptValues::typeName(value), QStringLiteral("canvas"));
    const auto canvas = given->target();
    // Only a canvas of this portfolio is held to its kind, because it would be moved. One of
    // another document passes either way: its copy is made as the kind that `shared` asks for.
    if (canvas->portfolio() == &portfolio && canvas->isMasterModel() != shared)
        throw ScriptError(ScriptErrors::CannotHandle, canvas->isMasterModel()
                                                          ? tr("A shared canvas of this document cannot become one of its canvases.")
                                                          : tr("A canvas of this document cannot become one of its shared canvases."));
    return canvas;
}

// For a canvas of this portfolio the result wraps the same canvas; for another one it wraps the
// new copy, so a script that goes on with the result works on the canvas that is in this document.
QJSValue insertCanvas(ScriptEngine &engine, VTPortfolio &portfolio, const QJSValue &value, int index, bool shared)
{
    const auto canvas = insertableCanvas(engine, portfolio, value, shared);
    if (canvas->portfolio() == &portfolio) {
        if (!shared) {
            portfolio.moveModel(canvas.get(), index);
        } else {
            // A shared canvas moves among the shared canvases; the canvases showing it keep it.
            const auto &masters = portfolio.masterModels();
            // Both places are worked out before the removal below changes the list.
            const int from = int(std::find(masters.begin(), masters.end(), canvas) - masters.begin());
            // An insertion without an index passes the count, which is one too many once the
            // canvas has left its old place. With A, B, C and A inserted at 3, `to` becomes 2:
            // removing A leaves B, C, and inserting at 2 gives B, C, A.
            const int to = std::clamp(index, 0, int(masters.size()) - 1);
            // A canvas already in its place is left alone. When the removal is refused nothing is
            // inserted, so the canvas cannot be listed twice; `canvas` keeps it alive between the
            // two calls.
            if (to != from && portfolio.deleteMasterModel(canvas.get()))
                portfolio.insertMasterModel(canvas, to);
        }
        return engine.wrap(std::make_unique<ScriptCanvas>(canvas));
    }
    VTModel *copy = portfolio.duplicateModel(*canvas, index, shared);
    if (!copy)
        throw ScriptError(ScriptErrors::CannotHandle, tr("The canvas cannot be copied."));
    return engine.wrap(std::make_unique<ScriptCanvas>(ScriptCanvas::sharedCanvas(copy)));
}

/// The drawing document that keeps localised texts; error 4 for another kind of document.
VTTavloDocument &localizedDocument(ScriptDocument &document)
{
    // Reading the texts goes through here as well as adding them, so another kind of document
    // gives an error and not an empty record.
    auto *drawing = dynamic_cast<VTTavloDocument *>(document.target().get());
    if (!drawing)
        throw ScriptError(ScriptErrors::CannotHandle, tr("This document keeps no localised texts."));
    return *drawing;
}

/// The localisations of addLocalizations' text; error 6 for a text that is not a record of
/// records of texts.
PlistDictionary localizationsFromText(const QString &text)
{
    // The texts gather in a local dictionary that is returned only when the whole text has passed.
    // In {"de": {"Hello": "Hallo"}, "fr": {"Hello": 1}} the number refuses everything, and the
    // German text is not added either.
    QJsonParseError parsed;
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8(), &parsed);
    // Only makes the error; the callers throw it, which keeps each exit visible where it happens.
    const auto refuse = [](const QString &why) {
        return ScriptError(ScriptErrors::WrongType, tr("The localizations cannot be read: %1").arg(why));
    };
    if (parsed.error != QJsonParseError::NoError)
        throw refuse(parsed.errorString());
    if (!json.isObject())
        throw refuse(tr("they must be a record of languages, each a record of texts by key."));
    PlistDictionary localizations;
    const QJsonObject languages = json.object();
    for (auto language = languages.begin(); language != languages.end(); ++language) {
        // A language needs a name, but its record may be empty: {"de": {}} is accepted and gives a
        // language without texts.
        if (language.key().isEmpty() || !language.value().isObject())
            throw refuse(tr("the language \u201c%1\u201d has no record of texts.").arg(language.key()));
        PlistDictionary texts;
        const QJsonObject entries = language.value().toObject();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            if (!entry.value().isString())
                throw refuse(tr("the entry \u201c%1\u201d of \u201c%2\u201d is no text.").arg(entry.key(), language.key()));
            texts.insert(entry.key(), entry.value().toString());
        }
        localizations.insert(language.key(), texts);
    }
    return localizations;
}

// Runs once for the whole program, so no lambda may capture a document or an engine: both arrive
// as parameters with each call. The null base means that the engine links this prototype to no
// other class.
ScriptClass makeClass()
{
    // The class the automation calls "TavloDocument".
    ScriptClass c(QStringLiteral("TavloDocument"), nullptr);
    c.property<D>(QStringLiteral("name"), [](D &d, ScriptEngine &) { return QJSValue(d.target()->displayName()); });
    // A document without a file gives null, so a script can tell it from one with a path without
    // comparing texts.
    c.property<D>(QStringLiteral("path"), [](D &d, ScriptEngine &) {
        const QString path = d.target()->fileURL();
        return path.isEmpty() ? QJSValue(QJSValue::NullValue) : QJSValue(path);
    });
    // The same list goes by two names, here and in the next entry; a change to one must be made to
    // the other.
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
    // The setter is there only for its message: without it the bridge would answer with its
    // general error for a property that cannot be set. Its undo name is empty because it changes
    // nothing.
    c.property<D>(
        QStringLiteral("template"), [](D &, ScriptEngine &) { return QJSValue(QJSValue::NullValue); },
        [](D &, ScriptEngine &, const QJSValue &) {
            throw ScriptError(ScriptErrors::CannotHandle, tr("A template may only be set when making a new document."));
        },
        QString());
    c.property<D>(QStringLiteral("edited"), [](D &d, ScriptEngine &) { return QJSValue(d.target()->isDocumentEdited()); });
    // The portfolio's wrapper holds the document, not the VTPortfolio, which is how it can lead
    // back to the document.
    c.property<D>(QStringLiteral("portfolio"), [](D &d, ScriptEngine &e) {
        return e.wrap(std::make_unique<ScriptPortfolio>(d.target()));
    });
    c.property<D>(QStringLiteral("windows"), [](D &d, ScriptEngine &e) {
        std::vector<std::unique_ptr<ScriptObject>> objects;
        for (TavloWindowController *controller : e.host().windows(*d.target()))
            objects.push_back(std::make_unique<ScriptWindow>(controller));
        return e.elements(std::move(objects));
    });
    // Localised texts for scripts, kept and saved with the document: a JSON text of languages,
    // each a record of texts by key ({"de": {"Hello": "Hallo"}}).
    c.method<D>(QStringLiteral("addLocalizations"), 1, [](D &d, ScriptEngine &, const QJSValueList &a) {
        // The text is converted in full before the document is touched, so a refused text leaves
        // its localisations as they were.
        const PlistDictionary added = localizationsFromText(ScriptValues::requireText(a[0], QStringLiteral("text")));
        localizedDocument(d).addScriptLocalizations(added);
        return QJSValue();
    }, tr("Add Localizations"));
    c.property<D>(QStringLiteral("localizations"), [](D &d, ScriptEngine &e) {
        // A new object is built at each read, so changing it in a script does not change the
        // document; texts get in through addLocalizations.
        QJSValue languages = e.js().newObject();
        for (const auto &[language, texts] : localizedDocument(d).scriptLocalizations())
            languages.setProperty(language, ScriptValues::userDataValue(e.js(), texts.toDictionary()));
        return languages;
    });
    // Each read gives a new settings object made from the defaults. A script has to keep it in a
    // variable, change it there and pass it to export: values set directly on
    // document.exportRecord are lost with the object they were set on.
    c.property<D>(QStringLiteral("exportRecord"), [](D &, ScriptEngine &e) {
        return e.wrap(std::make_unique<ScriptExportSettings>(std::make_shared<VTExportSettings>(VTExportSettings::defaultExportSettings())));
    });
    c.method<D>(QStringLiteral("export"), 1, [](D &d, ScriptEngine &e, const QJSValueList &a) {
        // The current canvas unless the options name another area; the native type without a format.
        const QString path = ScriptValues::requireText(a[0], QStringLiteral("path"));
        const QString type = a.size() > 1 ? ScriptValues::requireText(a[1], QStringLiteral("format")) : QString();
        if (path.isEmpty())
            throw ScriptError(ScriptErrors::MissingValue, tr("The export needs a file to write."));
        // Read before anything is written: a wrong option writes nothing. Only these settings
        // count, never the document's, and the export is written before the call returns.
        const VTExportSettings chosen = exportSettingsOf(e, a.value(2), type);
        const auto adjust = [&chosen](VTExportSettings &settings) {
            // The assignment replaces every setting, so the two lines after it must stay after it.
            // `chosen` is held by reference, which works because the export is finished before
            // this command returns.
            settings = chosen;
            settings.setIgnoreDocumentSettings(true);
            settings.forceMainThread = true;
        };
        Error error;
        // A relative path counts from the process's current directory. The error and the result
        // show the path as the script wrote it.
        if (!d.target()->scriptingSaveTo(QFileInfo(path).absoluteFilePath(), type, adjust, &error))
            throw ScriptError(ScriptErrors::WrongType, QStringLiteral("%1: %2").arg(path, error.localizedDescription()));
        return QJSValue(path);
    });
    c.method<D>(QStringLiteral("insertCanvas"), 1, [](D &d, ScriptEngine &e, const QJSValueList &a) {
        // Read first, because it decides which of the two lists the index is counted in.
        const bool shared = a.size() > 2 && ScriptValues::requireBool(a[2], QStringLiteral("shared"));
        const int count = canvasCount(*d.target()->portfolio(), shared);
        // The place after the last canvas is allowed: with 3 canvases 0 to 3 pass and 4 is
        // refused. Without an index the canvas goes to the end.
        const int index = a.size() > 1 && !ScriptValues::isMissing(a[1]) ? canvasIndex(a[1], count + 1) : count;
        return insertCanvas(e, *d.target()->portfolio(), a[0], index, shared);
    }, tr("Insert Canvas"));
    // The canvas at the index goes; the given one (or its copy) takes its place.
    c.method<D>(QStringLiteral("replaceCanvas"), 2, [](D &d, ScriptEngine &e, const QJSValueList &a) {
        const bool shared = a.size() > 2 && ScriptValues::requireBool(a[2], QStringLiteral("shared"));
        VTPortfolio *portfolio = d.target()->portfolio();
        // The end is the count itself, not one more as for an insertion, since the index must name
        // a canvas that exists.
        const int index = canvasIndex(a[0], canvasCount(*portfolio, shared));
        // Checked first: a canvas that cannot take the place must not take the replaced one away.
        const auto canvas = insertableCanvas(e, *portfolio, a[1], shared);
        // Taken before the insertion, which shifts the places, and later deleted by pointer for
        // the same reason. Replacing place 1 of A, B, C with X from another document gives A, X,
        // B, C, and deleting B leaves A, X, C.
        const VTModelPtr replaced = (shared ? portfolio->masterModels() : portfolio->models())[size_t(index)];
        // Without this return a canvas put in its own place would stay where it is and then be
        // deleted as the replaced one.
        if (replaced == canvas)
            return a[1];
        // The new canvas comes in first, so that a document's only canvas can be replaced too.
        const QJSValue put = insertCanvas(e, *portfolio, a[1], index, shared);
        if (shared ? !portfolio->deleteMasterModel(replaced.get()) : !portfolio->deleteModel(replaced.get()))
            throw ScriptError(ScriptErrors::CannotHandle, tr("The canvas cannot be replaced."));
        return put;
    }, tr("Replace Canvas"));
    c.method<D>(QStringLiteral("import"), 1, [](D &d, ScriptEngine &e, const QJSValueList &a) {
        // The file's canvases are added at the end: the file is read, never opened.
        std::vector<std::unique_ptr<ScriptObject>> canvases;
        // A canvas that could not be copied is missing from the result, so the list can be shorter
        // than the file's.
        for (VTModel *copy : ScriptDocument::importCanvases(e, *d.target(), a[0], a.value(1)))
            canvases.push_back(std::make_unique<ScriptCanvas>(ScriptCanvas::sharedCanvas(copy)));
        return e.elements(std::move(canvases));
    }, tr("Import"));
    c.method<D>(QStringLiteral("replace"), 2, [](D &d, ScriptEngine &, const QJSValueList &a) {
        // Every canvas, then every shared canvas.
        const QString find = ScriptValues::requireText(a[0], QStringLiteral("find"));
        const QString with = ScriptValues::requireText(a[1], QStringLiteral("with"));
        int replaced = 0;
        VTPortfolio *portfolio = d.target()->portfolio();
        // The braces copy both lists, so the loop holds on to its canvases whatever the replacing
        // does to the portfolio's own lists.
        for (const auto &list : {portfolio->models(), portfolio->masterModels()})
            for (const auto &canvas : list)
                replaced += ScriptGraphic::replaceText(canvas->graphics(), find, with);
        return QJSValue(replaced);
    }, tr("Replace"));
    // No undo name is given here or for redo: undoing must not open a step of its own on the same
    // undo manager. The automatic group is closed first so that the changes gathered in it count
    // as a finished step.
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
    // Gives a new wrapper each time, so in a script portfolio.document === document is false,
    // though both reach the same document.
    c.property<ScriptPortfolio>(QStringLiteral("document"), [](ScriptPortfolio &p, ScriptEngine &e) {
        return e.wrap(std::make_unique<ScriptDocument>(p.target()));
    });
    return c;
}

} // namespace

// A key the record leaves out is left out of the settings too, so the import's own default holds.
// Only undefined counts as left out for the key, while for the options as a whole null does as
// well.
PlistDictionary ScriptDocument::importSettings(const QJSValue &options)
{
    PlistDictionary settings;
    if (options.isUndefined() || options.isNull())
        return settings;
    if (!options.isObject() || options.isArray())
        throw ScriptError::wrongType(QStringLiteral("options"), ScriptValues::typeName(options), QStringLiteral("record"));
    const QJSValue interaction = options.property(QStringLiteral("interactionAllowed"));
    if (!interaction.isUndefined())
        settings.insert(VTImportFilter::AllowInteractionImportSetting,
                        ScriptValues::requireBool(interaction, QStringLiteral("interactionAllowed")));
    return settings;
}

std::vector<VTModel *> ScriptDocument::importCanvases(ScriptEngine &engine, VTAbstractDocument &document, const QJSValue &path,
                                                      const QJSValue &options)
{
    const QString file = ScriptValues::requireText(path, QStringLiteral("path"));
    // The settings are in force for as long as this object lives, so it needs a name and must come
    // before the reading. The options are converted here too: a wrong one stops the import before
    // the file is touched.
    const VTImportFilter::CommandSettingsScope settings(importSettings(options));
    Error error;
    const auto read = engine.host().readDocument(QFileInfo(file).absoluteFilePath(), &error);
    if (!read)
        throw ScriptError(ScriptErrors::WrongType, QStringLiteral("%1: %2").arg(file, error.localizedDescription()));
    VTPortfolio *portfolio = document.portfolio();
    std::vector<VTModel *> copies;
    // The end is asked for again for each canvas, which keeps the file's order: in a document with
    // 2 canvases, 3 new ones go to 2, 3 and 4. `read` keeps their originals alive meanwhile. The
    // file's shared canvases are not walked here.
    for (const auto &canvas : read->portfolio()->models())
        if (VTModel *copy = portfolio->duplicateModel(*canvas, int(portfolio->models().size()), false))
            copies.push_back(copy);
    return copies;
}

// Every call must return the same object: the engine finds a wrapper's prototype by comparing
// class addresses, so a second table would give wrappers without properties or commands.
const ScriptClass &ScriptDocument::classInfo()
{
    static const ScriptClass scriptClass = makeClass();
    return scriptClass;
}

// Goes through the weak handle, so a document that is gone gives null instead of being used.
UndoManager *ScriptDocument::undoManager() const
{
    const auto document = weakTarget().lock();
    return document ? document->undoManager() : nullptr;
}

// This is what a script's result shows for a document. The engine asks only while the object is
// valid, and a document without a file has no path entry.
QJsonObject ScriptDocument::describe() const
{
    QJsonObject description = ScriptObject::describe();
    const auto document = target();
    description.insert(QStringLiteral("name"), document->displayName());
    if (!document->fileURL().isEmpty())
        description.insert(QStringLiteral("path"), document->fileURL());
    return description;
}

// The whole name must match, upper and lower case included. byName returns the first match, so of
// two documents with the same name it finds the earlier one in the list.
bool ScriptDocument::matchesName(const QString &name) const
{
    return target()->displayName() == name;
}

// One shared object for the same reason as ScriptDocument's table.
const ScriptClass &ScriptPortfolio::classInfo()
{
    static const ScriptClass scriptClass = makePortfolioClass();
    return scriptClass;
}
