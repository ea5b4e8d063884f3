/*
 * Turns an outliner file into shapes on a canvas, styled after a template document whose texts
 * each stand for an outline column. setupForURL loads the outline, collects the usable columns,
 * opens a template and stores mapping hints. findUniqueArraysOfText then combines template texts,
 * columns and hints into the mapping, which the panel can change row by row through
 * chooseColumnForRow. readFromFileWithError feeds mapping and template to the importer, copies the
 * template's layout settings and lays out the canvas. The importer object holds the outline,
 * columns, hints and mapping between these steps, so setupForURL comes before the settings and
 * panel calls.
 */
#include "VTTreelaneFilter.h"

#include "OutlineConversionPanel.h"
#include "OutlineKeys.h"
#include "OutlineStrings.h"

#include <ImportSupport/ImportLayout.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/VFPreferenceWrapper.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QSet>
#include <QtWidgets/QApplication>

#include <algorithm>

using namespace OutlineKeys;

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// Lets numbers and booleans from a settings list serve as template texts or column names: integer
// 3 gives "3", real 2.5 gives "2.5", true gives "YES".
QString textForm(const Plist &value)
{
    if (value.isInteger())
        return QString::number(value.toInteger());
    if (value.isReal())
        return QString::number(value.toReal());
    if (value.isBoolean())
        return value.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
    return value.toString();
}

// Gives null for a missing document, a missing portfolio or one without models. The pointer is not
// owning, so it is valid only while the document keeps that model.
VTModel *firstCanvas(GraphDocument *document)
{
    if (!document || !document->portfolio() || document->portfolio()->models().empty())
        return nullptr;
    return document->portfolio()->models().front().get();
}

/// The key source of an import that may not ask: an encrypted document fails as encrypted.
class NoInteractionKeySource final : public VFCMSKeySource
{
public:
    std::optional<VFPassword> promptForPassword(int, const QString &, Error *error) override
    {
        setError(error, Error(VantaErrors::Domain, VantaErrors::UserCancelled, OutlineStrings::passwordCancelled()));
        return std::nullopt;
    }
    bool isUserInteractionAllowed() const override { return false; }
};

// The importer is handed this object's address, so it has to outlive the importer; a
// function-local static does.
VFCMSKeySource &keysWithoutInteraction()
{
    static NoInteractionKeySource keys;
    return keys;
}

void sortTopToBottom(GraphicList &graphics)
{
    // Stable, so graphics with equal tops keep their order and the rows come out the same on each
    // run.
    std::stable_sort(graphics.begin(), graphics.end(),
                     [](const GraphicPtr &a, const GraphicPtr &b) { return a->bounds().top() < b->bounds().top(); });
}

} // namespace

void VTTreelaneFilter::setTemplateSource(TemplateSource source)
{
    VTImportTemplates::setSource(std::move(source));
}

QUrl VTTreelaneFilter::templateWithTitle(const QString &title)
{
    const QUrl found = VTImportTemplates::templateNamed(title);
    // A template of this title from the template source wins; the built-in one only fills the gap.
    // Any other unknown title gives an empty URL.
    if (found.isEmpty() && title == TPOutlinerImport::DefaultImportTemplateTitle)
        return TPOutlinerImport::defaultOutlinerImportTemplateURL();
    return found;
}

QStringList VTTreelaneFilter::templateTitles()
{
    QStringList titles = VTImportTemplates::titles();
    // Added only when the source doesn't list it already and its URL exists, so the title appears
    // once and can be opened.
    if (!titles.contains(TPOutlinerImport::DefaultImportTemplateTitle)
        && !TPOutlinerImport::defaultOutlinerImportTemplateURL().isEmpty())
        titles << TPOutlinerImport::DefaultImportTemplateTitle;
    return titles;
}

// Translates command arguments into the settings setupForURL reads: "importTemplate" becomes
// "template" and "templateMapping" becomes "mapping", either as a dictionary from text to column
// or as a flat list alternating the two.
PlistDictionary VTTreelaneFilter::copySettings(const PlistDictionary &settings, const QVariantMap &command)
{
    PlistDictionary result = VTImportFilter::copySettings(settings, command);
    if (command.contains(QStringLiteral("importTemplate")))
        result.insert(QStringLiteral("template"), command.value(QStringLiteral("importTemplate")).toString());
    if (command.contains(QStringLiteral("templateMapping"))) {
        const QVariant mapping = command.value(QStringLiteral("templateMapping"));
        if (mapping.typeId() == QMetaType::QVariantMap) {
            PlistDictionary map;
            const QVariantMap given = mapping.toMap();
            for (auto it = given.begin(); it != given.end(); ++it)
                map.insert(it.key(), it.value().toString());
            result.insert(QStringLiteral("mapping"), map);
        } else {
            PlistArray list;
            for (const QVariant &entry : mapping.toList())
                list.push_back(entry.toString());
            // The key is stored even when the list is empty; readFromFileWithError tests for its
            // presence, not its content.
            result.insert(QStringLiteral("mapping"), list);
        }
    }
    return result;
}

VTTreelaneFilter::VTTreelaneFilter() = default;
VTTreelaneFilter::~VTTreelaneFilter() = default;

void VTTreelaneFilter::openTemplate(const QUrl &url)
{
    // Dropped first, so a URL that is not local or cannot be read leaves no template rather than
    // the previous one. Load errors are discarded because an import can go on without a template.
    m_currentTemplate.reset();
    m_templateURL = url;
    if (!url.isLocalFile())
        return;
    const QString path = url.toLocalFile();
    Error ignored;
    const QString type = VFUTIForFileURLPreferringNative(path, &ignored);
    std::unique_ptr<GraphDocument> document = GraphDocument::documentWithContentsOfURL(path, type, &ignored);
    if (document && firstCanvas(document.get()))
        m_currentTemplate = std::move(document);
}

bool VTTreelaneFilter::setupForURL(const QUrl &url, const PlistDictionary &settings, Error *error)
{
    if (!m_importer) {
        m_importer = std::make_unique<TPOutlinerImport>();
        m_importer->setModel(model());
    }
    // An import that may show no window asks for no password either.
    if (!settings.boolValue(AllowInteractionImportSetting, true))
        m_importer->setEncryptedKeySource(&keysWithoutInteraction());
    try {
        if (!m_importer->loadOutline(url, typeToBeOpened(), error))
            return false;
    } catch (const std::exception &exception) {
        return setError(error, errorFromException(exception));
    }
    TPOutlinerImport &importer = *m_importer;
    // Relies on the successful loadOutline above having set the dictionary.
    const PlistDictionary &outline = *importer.outlineDictionary();
    importer.validColumns.clear();
    importer.validColumnTitles.clear();
    importer.outlineColumnIdentifier = outline.stringValue(key(TLOutlineOutlineColumnKey));
    importer.notesColumnIdentifier = outline.stringValue(key(TLOutlineNoteColumnKey));
    for (const Plist &entry : outline.arrayValue(key(TLOutlineColumnsKey))) {
        const PlistDictionary &column = entry.toDictionary();
        const QString identifier = column.stringValue(key(TLOutlineColumnIdentifierKey));
        const Plist &type = column.value(key(TLOutlineColumnTypeKey));
        const QString typeName = type.toString();
        // A column without an identifier cannot be mapped to, and one of another type is not
        // offered. A missing type is accepted like the four named ones.
        if (identifier.isEmpty()
            || !(type.isNull() || typeName == u"text" || typeName == u"number" || typeName == u"date"
                 || typeName == u"duration"))
            continue;
        importer.validColumns << identifier;
        // The notes column goes by the standard notes title instead of its own, the same title
        // findUniqueArraysOfText gives its row.
        importer.validColumnTitles.insert(identifier, identifier == importer.notesColumnIdentifier
                                                          ? OutlineStrings::notes()
                                                          : column.stringValue(key(TLOutlineColumnTitleKey)));
    }

    // The template the settings name, else the default import template.
    const QString title = settings.stringValue(u"template");
    QUrl templateURL = templateWithTitle(title);
    // The title follows the template really used: an unknown title ends up as the default title,
    // or empty if there is no default template either.
    m_templateTitle = templateURL.isEmpty() ? QString() : title;
    if (templateURL.isEmpty()) {
        templateURL = TPOutlinerImport::defaultOutlinerImportTemplateURL();
        if (!templateURL.isEmpty())
            m_templateTitle = TPOutlinerImport::DefaultImportTemplateTitle;
    }
    openTemplate(templateURL);

    const Plist &mapping = settings.value(u"mapping");
    if (mapping.isArray()) {
        const PlistArray &list = mapping.toArray();
        // Entries are read as text, column pairs. The bound i + 1 drops an unpaired last entry, so
        // five entries give two hints; for a repeated text the later pair wins.
        for (size_t i = 0; i + 1 < list.size(); i += 2)
            importer.mappingDictionaryHints.insert(textForm(list[i]), textForm(list[i + 1]));
    } else if (mapping.isDictionary()) {
        for (const auto &[text, column] : mapping.toDictionary())
            importer.mappingDictionaryHints.insert(text, textForm(column));
    }
    return VTImportFilter::setupForURL(url, settings, error);
}

bool VTTreelaneFilter::settingsAreComplete()
{
    // Hints from the settings are resolved to columns only here, once, while the mapping is still
    // empty. The importer is used unchecked, so setupForURL must have run.
    if (m_currentTemplate && !m_importer->mappingDictionaryHints.isEmpty() && m_importer->mappingDictionary.isEmpty())
        findUniqueArraysOfText();
    const bool base = VTImportFilter::settingsAreComplete();
    return !m_importer->mappingDictionary.isEmpty() && m_currentTemplate && base;
}

// Rebuilds rows and mapping from scratch. Each distinct text tries its hint, then a column of the
// same title, then the outline column if it is its shape's only text, then the first column its
// shape has not used. With columns c1 "Topic" and c2 "Status", a shape holding "Topic" and "Owner"
// maps "Topic" to c1 by title and "Owner" to c2 as the first unused.
void VTTreelaneFilter::findUniqueArraysOfText()
{
    TPOutlinerImport &importer = *m_importer;
    importer.mappingDictionary.clear();
    QStringList rows;
    QSet<QString> seen;
    GraphicList graphics;
    if (VTModel *canvas = firstCanvas(m_currentTemplate.get()))
        graphics = canvas->graphics();
    sortTopToBottom(graphics);

    const auto offeredColumn = [&](const std::function<bool(const QString &)> &accept) {
        for (const QString &column : importer.validColumns)
            if (accept(column))
                return column;
        return QString();
    };
    for (const GraphicPtr &graphic : graphics) {
        if (dynamic_cast<LineGraphic *>(graphic.get()))
            continue;
        std::vector<SolidGraphic *> texts = TPOutlinerImport::textObjects(graphic.get());
        std::stable_sort(texts.begin(), texts.end(),
                         [](SolidGraphic *a, SolidGraphic *b) { return a->bounds().top() < b->bounds().top(); });
        // Starts empty for each graphic, so two shapes may fall back to the same column while the
        // texts within one shape spread over different ones.
        QSet<QString> used;
        for (SolidGraphic *textObject : texts) {
            const QString text = textObject->textContents().plainText();
            // The mapping is keyed by text, so a text repeated on several shapes gets one row,
            // decided where it first appears.
            if (seen.contains(text))
                continue;
            seen.insert(text);
            rows << text;
            QString column;
            if (const auto hint = importer.mappingDictionaryHints.constFind(text);
                hint != importer.mappingDictionaryHints.constEnd()) {
                // A hint may name the column by identifier or by title. One that fits no offered
                // column leaves this empty, and the rules below take over.
                column = offeredColumn([&](const QString &c) {
                    return c == *hint || importer.validColumnTitles.value(c) == *hint;
                });
            }
            if (column.isEmpty())
                column = offeredColumn([&](const QString &c) { return importer.validColumnTitles.value(c) == text; });
            if (column.isEmpty() && texts.size() == 1)
                column = importer.outlineColumnIdentifier;
            if (column.isEmpty())
                column = offeredColumn([&](const QString &c) {
                    return c != importer.notesColumnIdentifier && !used.contains(c);
                });
            // With no column left, the text stays a row without a mapping, which
            // chooseColumnForRow can still fill.
            if (!column.isEmpty()) {
                importer.mappingDictionary.insert(text, column);
                used.insert(column);
            }
        }
    }
    if (!importer.notesColumnIdentifier.isEmpty()) {
        rows << OutlineStrings::notes();
        importer.mappingDictionary.insert(OutlineStrings::notes(), importer.notesColumnIdentifier);
    }
    // The order here is what chooseColumnForRow's row index refers to.
    importer.styleFields = rows;
}

void VTTreelaneFilter::chooseColumnForRow(int row, int choice)
{
    TPOutlinerImport &importer = *m_importer;
    if (row < 0 || row >= importer.styleFields.size())
        return;
    const QString text = importer.styleFields.at(row);
    // The choice indexes validColumns; a value outside it, such as -1, unmaps the row. The hint is
    // changed as well because findUniqueArraysOfText clears the mapping and would otherwise lose
    // the chosen column.
    if (choice >= 0 && choice < importer.validColumns.size()) {
        importer.mappingDictionary.insert(text, importer.validColumns.at(choice));
        importer.mappingDictionaryHints.insert(text, importer.validColumns.at(choice));
    } else {
        importer.mappingDictionary.remove(text);
        importer.mappingDictionaryHints.remove(text);
    }
}

void VTTreelaneFilter::chooseStyle(const LayoutStyles::Style &style)
{
    // A style without a usable canvas leaves the current template and mapping untouched.
    if (!style.document || !firstCanvas(style.document.get()))
        return;
    m_currentTemplate = style.document;
    m_templateURL = style.url;
    m_templateTitle = LayoutStyles::categoryAndNameForURL(style.url).value_or(QString());
    // updateUI reads this title back to reopen the same template when none is loaded.
    VFPreferenceWrapper::sharedPreferenceWrapper().setObject(m_templateTitle, key(LastOutlineImportStylePreferenceKey));
    findUniqueArraysOfText();
}

bool VTTreelaneFilter::loadNib()
{
    // Widgets need a QApplication; under a plain QCoreApplication, or none, no panel is made.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    if (!m_panel)
        m_panel = std::make_unique<OutlineConversionPanel>(*this);
    return true;
}

void VTTreelaneFilter::updateUI()
{
    if (!m_currentTemplate) {
        const QString last =
            VFPreferenceWrapper::sharedPreferenceWrapper().stringForKey(key(LastOutlineImportStylePreferenceKey));
        // The first title that opens wins: the last chosen style, then "Text".
        for (const QString &title : {last, QStringLiteral("Text")}) {
            openTemplate(templateWithTitle(title));
            if (m_currentTemplate) {
                m_templateTitle = title;
                break;
            }
        }
    }
    // Runs before the reload so that the panel shows rows belonging to the current template.
    findUniqueArraysOfText();
    if (m_panel)
        m_panel->reload();
    VTImportFilter::updateUI();
}

QObject *VTTreelaneFilter::settingsPanel()
{
    // Null until loadNib has succeeded; the filter keeps ownership.
    return m_panel.get();
}

void VTTreelaneFilter::applyTemplateLayout()
{
    VTModel *canvas = model();
    VTModel *templateCanvas = firstCanvas(m_currentTemplate.get());
    if (templateCanvas)
        canvas->takeAttributesFromModel(*templateCanvas);
    if (!templateCanvas || !templateCanvas->layoutInfo()) {
        // Without a template canvas or its layout info there is no layout to copy, so the canvas
        // gets the general hierarchy setup.
        ImportLayout::configureHierarchy(canvas);
        return;
    }
    const std::shared_ptr<LayoutInfo> templateInfo = templateCanvas->layoutInfo();
    std::shared_ptr<LayoutInfo> info = canvas->layoutInfo();
    if (!info) {
        info = LayoutInfo::make();
        canvas->setLayoutInfo(info);
    }
    info->setLayoutType(templateInfo->layoutType());
    info->setHierarchicalOrientation(templateInfo->hierarchicalOrientation());
    info->setLayoutTarget(0);
    if (templateInfo->layoutType() != 1)
        return;
    // A hierarchy lines its objects up at the side its ranks start from.
    switch (templateInfo->hierarchicalOrientation()) {
    // Orientations 0 and 2 set the column alignment, 1 and 3 the row alignment, to 0 for the first
    // of each pair and 2 for the second. The other axis keeps its value.
    case 0:
        canvas->setColumnAlignment(0);
        break;
    case 1:
        canvas->setRowAlignment(0);
        break;
    case 2:
        canvas->setColumnAlignment(2);
        break;
    case 3:
        canvas->setRowAlignment(2);
        break;
    default:
        break;
    }
    // One grid spacing can only match both directions when they are equal. With a spacing of 36
    // and 4 minor steps the major spacing becomes 144, so each minor step is 36.
    if (canvas->spaceBetweenObjectsInRow() == canvas->spaceBetweenObjectsInColumn()) {
        const double spacing = templateInfo->isVertical() ? canvas->spaceBetweenObjectsInColumn()
                                                          : canvas->spaceBetweenObjectsInRow();
        std::shared_ptr<GridInfo> grid = canvas->gridInfo() ? canvas->gridInfo() : GridInfo::make();
        grid->setMajorGridSpacing(spacing * grid->minorGridSteps());
        if (!canvas->gridInfo())
            canvas->setGridInfo(grid);
    }
}

bool VTTreelaneFilter::readFromFileWithError(Error *error)
{
    // Covers a read without setupForURL; the outline is then loaded further down.
    if (!m_importer)
        m_importer = std::make_unique<TPOutlinerImport>();
    m_importer->setModel(model());
    if (!model())
        return false;
    try {
        // Without the panel and without a mapping the template's texts take their default
        // columns; left unmapped, every shape would show the template's own text.
        if (m_currentTemplate && m_importer->mappingDictionary.isEmpty() && !haveOfferedPanel()
            && !settings().contains(QStringLiteral("mapping")))
            findUniqueArraysOfText();
        // Mapping and prototype styles are both in place before loadOutlineDictionary runs. The
        // tree shares ownership of the template.
        m_importer->setPrototypeStyleTree(m_currentTemplate ? std::make_shared<OutlineStyleTree>(m_currentTemplate)
                                                            : nullptr);
        // An outline already loaded by setupForURL is reused, so the file is not read twice.
        if (!m_importer->outlineDictionary()
            && !m_importer->loadOutline(fileToBeOpened(), typeToBeOpened(), error))
            return false;
        m_importer->loadOutlineDictionary(*m_importer->outlineDictionary());
        applyTemplateLayout();
    } catch (const std::exception &exception) {
        return setError(error, errorFromException(exception));
    }
    addWarnings(m_importer->warnings());
    model()->layoutInfo()->setLayoutAfterImport(true);
    ImportLayout::layOutNow(model());
    return true;
}
