#pragma once
// Which template a new document starts from: the user's chosen default template, else the
// built-in one named by the preference's default value.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Import/VTImportTemplates.h>

#include <QtCore/QString>

class VANTATAVLOAPP_EXPORT TemplateSource
{
public:
    static inline const QString UseDefaultTemplateKey =
        QStringLiteral("TemplatePicker:UseDefaultTemplateForNewDocuments");
    static inline const QString DefaultTemplateKey = QStringLiteral("TemplatePicker:DefaultTemplate");
    static inline const QString DefaultTemplateName = QStringLiteral("UX and UI/Blank.ttemplate");

    /// Whether New makes the document from the default template instead of showing the picker.
    static bool useDocumentTemplate();
    static void setUseDocumentTemplate(bool use);
    /// Makes `path` the default template: stored relative to the template folder it lies in,
    /// absolute elsewhere. Leaves whether New uses it as it was.
    static void setDefaultTemplate(const QString &path);
    /// Makes `path` the default template and New use it; an empty path: New shows the picker.
    static void makeDefaultTemplate(const QString &path);
    /// The default template's name as the user sees it: its file name without the extension,
    /// "Blank" when there is none.
    static QString defaultTemplateName();
    /// The template the preference names when reachable (a path relative to a template
    /// folder, or absolute), else the built-in default; empty when neither is reachable.
    static QString defaultDocumentTemplateURL();
    /// The built-in template named by the preference's default value, when reachable.
    static QString builtInDefaultTemplate();

    /// The templates import filters offer, by title: each template file of the user's and the
    /// installed template folders, titled by its path there without the extension ("UX and
    /// UI/Blank"); the user's first where a title is in both.
    static QStringList importTemplateTitles();
    /// The file of the import template titled `title`, or empty.
    static QString importTemplateNamed(const QString &title);
    /// Every template the template picker lists, by its group (the subfolder it lies in;
    /// "Templates" for those at the top), groups in the order first met.
    static QList<VTImportTemplates::Group> importTemplateGroups();
    /// Makes these the templates import filters find (VTImportTemplates).
    static void installImportTemplates();
};
