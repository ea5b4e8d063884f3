/*
 * Runs an import from a URL to a filled canvas. The entry points lead into one path: a document is
 * made, its first canvas is found or added, and the URL is read into that canvas by calling the
 * subclass's overridable steps in a fixed order. The installed hooks and the command settings are
 * shared by all filters, while each filter keeps its own settings, warnings and collected
 * graphics. Collected graphics reach the canvas only when they are flushed in one step.
 */
#include "VTImportFilter.h"

#include "VTImportStatus.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Layout/LayoutManagerLineAccess.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QFileInfo>

namespace {

VTImportFilter::DocumentFactory &documentFactory()
{
    static VTImportFilter::DocumentFactory factory;
    return factory;
}

VTImportFilter::PanelPresenter &panelPresenter()
{
    static VTImportFilter::PanelPresenter presenter;
    return presenter;
}

VTImportFilter::CanvasImager &canvasImager()
{
    static VTImportFilter::CanvasImager imager;
    return imager;
}

constexpr qsizetype MaxCollected = 10000000;
// A hostile file must not make a dialog of millions of lines.
constexpr qsizetype MaxWarnings = 200;

} // namespace

void VTImportFilter::setDocumentFactory(DocumentFactory factory)
{
    documentFactory() = std::move(factory);
}

namespace {

PlistDictionary &currentCommandSettings()
{
    static PlistDictionary settings;
    return settings;
}

} // namespace

// The previous settings are copied before any entry is merged in, so nested scopes add up: inside
// an outer {a: 1, b: 2}, an inner {b: 3} gives {a: 1, b: 3}.
VTImportFilter::CommandSettingsScope::CommandSettingsScope(const PlistDictionary &settings)
    : m_previous(currentCommandSettings())
{
    for (const auto &[key, value] : settings)
        currentCommandSettings().insert(key, value);
}

VTImportFilter::CommandSettingsScope::~CommandSettingsScope()
{
    // Puts back the whole saved copy rather than removing keys, which also restores overridden
    // values; scopes must therefore end in the reverse order of their start.
    currentCommandSettings() = m_previous;
}

const PlistDictionary &VTImportFilter::commandSettings()
{
    return currentCommandSettings();
}

void VTImportFilter::setPanelPresenter(PanelPresenter presenter)
{
    panelPresenter() = std::move(presenter);
}

bool VTImportFilter::canAskUser()
{
    return bool(panelPresenter());
}

void VTImportFilter::setCanvasImager(CanvasImager imager)
{
    canvasImager() = std::move(imager);
}

QImage VTImportFilter::canvasImage(VTModel &canvas, const QSizeF &size, bool capScale, bool background)
{
    return canvasImager() ? canvasImager()(canvas, size, capScale, background) : QImage();
}

Error VTImportFilter::makeError(TavloErrors::Code code, const QString &description, const QString &reason)
{
    return Error(TavloErrors::Domain, int(code), description, reason);
}

VTImportFilter::VTImportFilter() = default;
VTImportFilter::~VTImportFilter() = default;

bool VTImportFilter::setupForURL(const QUrl &url, const PlistDictionary &settings, Error *error)
{
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isReadable())
        return setError(error, makeError(TavloErrors::ReadOrConvertFailed, UndoStrings::tr("The file could not be read."),
                                         UndoStrings::tr("\"%1\" does not exist or cannot be read.").arg(url.toDisplayString())));
    // Reached only for a readable local file, so a failed check leaves the earlier URL and
    // settings in place. The settings stored here include the command's overrides merged in by
    // readFromLocationIntoModel.
    m_url = url;
    m_settings = settings;
    return true;
}

Error VTImportFilter::errorFromException(const std::exception &exception) const
{
    return makeError(TavloErrors::ReadOrConvertFailed, UndoStrings::tr("The file could not be imported."),
                     QString::fromLocal8Bit(exception.what()));
}

bool VTImportFilter::readFromLocationIntoModel(const QUrl &url, VTModel *model, Error *error)
{
    if (!model)
        return setError(error, makeError(TavloErrors::ReadOrConvertFailed, UndoStrings::tr("The file could not be imported."),
                                         UndoStrings::tr("There is no canvas to import into.")));
    m_model = model;
    m_haveOfferedPanel = false;
    m_warnings.clear();
    VTImportStatus &status = VTImportStatus::sharedStatus();
    status.beginOpeningFilename(QFileInfo(url.toLocalFile()).fileName());
    bool ok = false;
    // Merged into a copy, with the command's entries put in last so that they win over the
    // filter's own.
    PlistDictionary settings = m_settings;
    for (const auto &[key, value] : commandSettings())
        settings.insert(key, value);
    const bool interactionAllowed = settings.boolValue(AllowInteractionImportSetting, true);
    try {
        ok = setupForURL(url, settings, error);
        if (ok && !settingsAreComplete()) {
            if (interactionAllowed && loadNib()) {
                updateUI();
                // Without a presenter the import goes on with the settings it has; only a
                // presenter answering false cancels it, and then ok keeps the reading step from
                // running.
                if (panelPresenter() && !panelPresenter()(*this, settingsPanel()))
                    ok = setError(error, makeError(TavloErrors::ReadOrConvertFailed,
                                                   UndoStrings::tr("The import was cancelled.")));
            }
            // Set even when no panel could be made or interaction was not allowed, so it does not
            // prove that the user saw one.
            m_haveOfferedPanel = true;
        }
        if (ok)
            VFWithoutUndo(model->undoManager(), [&] { ok = readFromFileWithError(error); });
    } catch (const std::exception &exception) {
        // A std::exception from the setup or panel steps lands here too, not just one from
        // reading, and done() below still runs.
        ok = setError(error, errorFromException(exception));
    }
    // Covers a step that answered false without filling in the error; one already set is kept.
    if (!ok && error && error->isNull())
        *error = makeError(TavloErrors::ReadOrConvertFailed, UndoStrings::tr("The file could not be imported."));
    status.done();
    return ok;
}

bool VTImportFilter::readFromLocation(const QUrl &url, GraphDocument *document, Error *error)
{
    m_document = document;
    VTModel *model = nullptr;
    // A null document, or one without a portfolio, leaves the model null, which
    // readFromLocationIntoModel turns into an error.
    if (document && document->portfolio()) {
        VTPortfolio *portfolio = document->portfolio();
        // The canvas is added with undo off, so that it does not become an undoable step of its
        // own.
        if (portfolio->models().empty())
            VFWithoutUndo(portfolio->undoManager(), [&] { portfolio->addModel(); });
        model = portfolio->models().front().get();
    }
    return readFromLocationIntoModel(url, model, error);
}

std::shared_ptr<GraphDocument> VTImportFilter::makeDocumentFromLocation(const QUrl &url, bool, Error *error)
{
    std::shared_ptr<GraphDocument> document =
        documentFactory() ? documentFactory()(error) : std::make_shared<GraphDocument>();
    if (!document || !readFromLocation(url, document.get(), error))
        return nullptr;
    return document;
}

PlistDictionary VTImportFilter::copySettings(const PlistDictionary &settings, const QVariantMap &command)
{
    PlistDictionary result = settings;
    const QVariantMap given = command.value(QStringLiteral("settings")).toMap();
    for (auto it = given.begin(); it != given.end(); ++it) {
        const QVariant &v = it.value();
        // Int and LongLong are both stored as 64-bit integers, so a given Int 300 replaces the
        // entry under its key with a 64-bit 300. An unsupported type, such as a list, leaves an
        // entry already under that key unchanged.
        switch (v.typeId()) {
        case QMetaType::Bool:
            result.insert(it.key(), v.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            result.insert(it.key(), v.toLongLong());
            break;
        case QMetaType::Double:
            result.insert(it.key(), v.toDouble());
            break;
        case QMetaType::QString:
            result.insert(it.key(), v.toString());
            break;
        default:
            break; // other values are not import settings
        }
    }
    return result;
}

void VTImportFilter::addWarning(const QString &warning)
{
    // The search for a repeated text is linear, but stays short because the list stops growing at
    // MaxWarnings.
    if (!warning.isEmpty() && !m_warnings.contains(warning) && m_warnings.size() < MaxWarnings)
        m_warnings << warning;
}

void VTImportFilter::addWarnings(const QStringList &warnings)
{
    for (const QString &warning : warnings)
        addWarning(warning);
}

void VTImportFilter::addLine(const GraphicPtr &line)
{
    if (line && qsizetype(m_lines.size() + m_others.size()) < MaxCollected)
        m_lines.push_back(line);
}

void VTImportFilter::addOther(const GraphicPtr &graphic)
{
    if (graphic && qsizetype(m_lines.size() + m_others.size()) < MaxCollected)
        m_others.push_back(graphic);
}

void VTImportFilter::connectLine(const GraphicPtr &line, const GraphicPtr &tail, const GraphicPtr &head)
{
    const LayoutManagerLineAccess &access = LayoutManagerLineAccess::current();
    // When connect is unset, nothing is glued. A null tail or head is passed on as a null pointer,
    // for an end without a graphic.
    if (line && access.connect)
        access.connect(*line, tail.get(), head.get());
}

void VTImportFilter::addLinesAndOthersToModel()
{
    // Without a model the collection is kept, so a later call can still add it once setModel has
    // given one.
    if (!m_model || (m_lines.empty() && m_others.empty()))
        return;
    // Lines {L1, L2} and others {S1} go in as the single list {L1, L2, S1}. Both lists are emptied
    // afterwards, so a second call does not add the same graphics again.
    GraphicList all = m_lines;
    all.insert(all.end(), m_others.begin(), m_others.end());
    m_model->addGraphics(all);
    m_lines.clear();
    m_others.clear();
}
