#pragma once
// Where templates come from and which one a new document starts from: the user's chosen
// default template, else the built-in one named by the preference's default value. The
// application says once where its template folders lie; the template picker, New, the
// preferences and the import filters all take them from here, in the one order the picker
// lists them: the built-in folders first, then the folders the user keeps templates in.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Import/VTImportTemplates.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class TAVLOUI_EXPORT TemplateSource
{
public:
    using FolderList = std::function<QStringList()>;

    /// Where the templates lie: the built-in folders, and the folders the user keeps templates
    /// in (their own, the connected ones); both asked each time, as they may change.
    static void setFolders(FolderList builtIn, FolderList added);
    static QStringList builtInFolders();
    /// Every template folder, in the picker's order, each once.
    static QStringList templateFolders();

    static inline const QString UseDefaultTemplateKey =
        QStringLiteral("TemplatePicker:UseDefaultTemplateForNewDocuments");
    static inline const QString DefaultTemplateKey = QStringLiteral("TemplatePicker:DefaultTemplate");
    static inline const QString DefaultTemplateName = QStringLiteral("UX and UI/Blank.ttemplate");

    /// Whether New makes the document from the default template instead of showing the picker.
    static bool useDocumentTemplate();
    static void setUseDocumentTemplate(bool use);
    /// Makes `path` the default template: stored relative to the built-in folder it lies in,
    /// absolute elsewhere (the user's own and connected folders too). Leaves whether New uses
    /// it as it was.
    static void setDefaultTemplate(const QString &path);
    /// Makes `path` the default template and New use it; an empty path: New shows the picker.
    static void makeDefaultTemplate(const QString &path);
    /// The default template's name as the user sees it: its file name without the extension,
    /// "Blank" when there is none.
    static QString defaultTemplateName();
    /// The template the preference names when reachable (a path relative to a template
    /// folder, the first folder holding it in the picker's order, or absolute), else the
    /// built-in default; empty when neither is reachable.
    static QString defaultDocumentTemplateURL();
    /// The built-in template named by the preference's default value, when reachable.
    static QString builtInDefaultTemplate();

    /// The templates import filters offer, by title: each template file of the template
    /// folders, titled by its path there without the extension ("UX and UI/Blank").
    static QStringList importTemplateTitles();
    /// The file of the template titled `title` in the first folder that has one, or empty.
    static QString templateNamed(const QString &title);
    /// Every import template by its group (the subfolder it lies in; "Templates" for those at
    /// the top), groups in the order first met.
    static QList<VTImportTemplates::Group> importTemplateGroups();
    /// Makes these the templates import filters find (VTImportTemplates).
    static void installImportTemplates();
};
