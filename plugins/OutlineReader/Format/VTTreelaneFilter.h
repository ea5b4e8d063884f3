#pragma once
// Imports an outliner document into a canvas. Set-up reads the file once through the
// builder (TPOutlinerImport) and opens the import template; the settings panel lets the user
// pick a template and map each text of the template's shapes to an outline column; reading
// builds the diagram from the template's prototypes (or plain defaults without a template)
// and lays the canvas out.
//
// Settings: "template" (a template title) and "mapping" (a map from template text to a
// column identifier or title, or a flat list of pairs). Templates are found by title through
// the installed template source; a title it does not know, or none, gives the default import
// template shipped with the application (plain shapes when that is missing too).

#include "TPOutlinerImport.h"

#include <TavloShapes/Import/VTImportFilter.h>
#include <TavloShapes/Import/VTImportTemplates.h>
#include <TavloShapes/Layout/LayoutStyles.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>

#include <functional>
#include <memory>

class GraphDocument;
class OutlineConversionPanel;

/// The preference holding the title of the template last chosen in the panel.
inline constexpr const char *LastOutlineImportStylePreferenceKey = "LastOutlineImportStyle";

class VTTreelaneFilter : public QObject, public VTImportFilter
{
public:
    /// Where import templates come from: their titles and the file of a title (the
    /// application's installed source, VTImportTemplates).
    using TemplateSource = VTImportTemplates::Source;
    static void setTemplateSource(TemplateSource source);
    /// The file of the template titled `title`, or an empty URL. The default import template
    /// answers to its own title.
    static QUrl templateWithTitle(const QString &title);
    /// The source's titles, and the default import template's when it is installed.
    static QStringList templateTitles();

    /// Copies a script command's "importTemplate" and "templateMapping" to "template" and
    /// "mapping", after the base class's copy.
    static PlistDictionary copySettings(const PlistDictionary &settings, const QVariantMap &command);

    VTTreelaneFilter();
    ~VTTreelaneFilter() override;

    TPOutlinerImport *importer() const { return m_importer.get(); }
    GraphDocument *currentTemplate() const { return m_currentTemplate.get(); }
    /// Opens the template at `url` (a native document); none when it cannot be opened.
    void openTemplate(const QUrl &url);
    /// The rows of the mapping table and the default mapping, from the template's first canvas.
    void findUniqueArraysOfText();
    /// Maps `row`'s text to the offered column at `choice`, or leaves it unchanged for
    /// choice == validColumns().size() ("<as is>").
    void chooseColumnForRow(int row, int choice);

    bool setupForURL(const QUrl &url, const PlistDictionary &settings, Error *error) override;
    bool settingsAreComplete() override;

protected:
    bool loadNib() override;
    void updateUI() override;
    QObject *settingsPanel() override;
    bool readFromFileWithError(Error *error) override;

private:
    friend class OutlineConversionPanel;
    /// The style chosen in the panel becomes the template; its category and name are kept as
    /// the last style chosen.
    void chooseStyle(const LayoutStyles::Style &style);
    void applyTemplateLayout();

    std::unique_ptr<TPOutlinerImport> m_importer;
    std::shared_ptr<GraphDocument> m_currentTemplate;
    QUrl m_templateURL;
    QString m_templateTitle;
    std::unique_ptr<OutlineConversionPanel> m_panel;
};
