#pragma once
// Turns an outliner document into a diagram: one shape per outline item, a line from each
// item's shape to each of its children's, and the items' column values as the shapes' texts
// and notes.
//
// Loading (loadOutline) reads a file of a given type into an outline dictionary: plain or
// compressed XML, a package folder, or a zip archive holding one. An encrypted document (the
// file, or a package's contents file) is decrypted first with a password from the key source:
// by default the builder itself, which asks the user in a modal prompt on the main thread,
// again after every wrong password, until the user cancels. Building (loadOutlineDictionary) adds the
// shapes and lines to `model`, each made from a prototype of the import template's style
// tree, or from plain defaults without one (a 100 x 20 shape following the theme that fits
// its text, a theme line). The mapping from template texts to outline columns decides what
// each text shows; without a mapping every text shows the item's whole row.
//
// One builder serves one import or one paste, on the caller's thread.

#include "OutlineStyleTree.h"

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/VFCMSKeySource.h>

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <memory>
#include <optional>
#include <vector>

class AttributedString;
class SolidGraphic;
class VTModel;
class VTPortfolio;

class TPOutlinerImport : public VFCMSKeySource
{
public:
    /// The title of the import template the application ships, offered beside the others.
    static inline const QString DefaultImportTemplateTitle = QStringLiteral("Outliner Import Template");
    /// The shipped import template ("Outliner Import Template.ttemplate"), or an empty URL
    /// when it is not installed.
    static QUrl defaultOutlinerImportTemplateURL();

    /// A running column summary: a number, or for "average" a sum and a count.
    struct Summary
    {
        double value = 0;
        qint64 count = 0;
        bool isPair = false;
    };
    using SummaryMap = QHash<QString, Summary>;

    /// The most bytes an outline file may have.
    static constexpr qint64 MaximumFileBytes = 256ll * 1024 * 1024;
    /// The deepest item the builder descends to; deeper items are left out with a warning.
    static constexpr int MaximumDepth = 200;

    /// A new document content from the outliner file at `url` (read as an outliner document
    /// whatever its type): one canvas built with the shipped import template, not laid out.
    /// An encrypted file takes its password from `keys` (the builder's prompt when null).
    /// None with the error when the file cannot be read or the build fails.
    static std::shared_ptr<VTPortfolio> portfolioFromOutlinerDocument(const QUrl &url, Error *error,
                                                                      VFCMSKeySource *keys = nullptr);

    TPOutlinerImport();
    ~TPOutlinerImport() override;

    static QString localizedAsIsString();
    static QString localizedNotesString();

    /// Reads `url` as an outline of type `type` into outlineDictionary(). An encrypted
    /// document that cannot be decrypted fails with "This document is encrypted."; a
    /// cancelled password prompt with the key source's error (VantaErrors::UserCancelled).
    bool loadOutline(const QUrl &url, const QString &type, Error *error);
    const std::optional<PlistDictionary> &outlineDictionary() const { return m_outlineDictionary; }
    void setOutlineDictionary(std::optional<PlistDictionary> dictionary) { m_outlineDictionary = std::move(dictionary); }

    /// Builds the shapes and lines of `dictionary` into model(), placed in one step; answers
    /// the graphics added (shapes and lines, in the order made).
    GraphicList loadOutlineDictionary(const PlistDictionary &dictionary);

    VTModel *model() const { return m_model; }
    void setModel(VTModel *model) { m_model = model; }
    const std::shared_ptr<OutlineStyleTree> &prototypeStyleTree() const { return m_styleTree; }
    void setPrototypeStyleTree(std::shared_ptr<OutlineStyleTree> tree) { m_styleTree = std::move(tree); }

    /// The text of column `column` among an item's `values`, shown with the item's child
    /// summary `childSummary`; the value is added to `running` (the parent's map) by the
    /// column's summary kind.
    QString readColumnText(const PlistArray &values, const QString &column, const std::optional<Summary> &childSummary,
                           SummaryMap *running) const;
    /// One value shown by its column's type; a number or duration in the value replaces `v`.
    static QString readColumnTextFromValue(const QString &value, const PlistDictionary &column,
                                           std::optional<double> &v);

    /// Where the passwords of encrypted documents come from; null (the default) for the builder
    /// itself. Not owned: it must outlive the loading.
    VFCMSKeySource *encryptedKeySource() const { return m_encryptedKeySource; }
    void setEncryptedKeySource(VFCMSKeySource *keys) { m_encryptedKeySource = keys; }
    /// The file being decrypted, while loadOutline runs; empty otherwise.
    const QUrl &fileURL() const { return m_fileURL; }

    /// The builder's own key source: a modal VAPassphrasePrompt for the file being read, on the
    /// main thread (a caller on another thread waits for the answer). Every attempt shows the
    /// same prompt; Cancel gives VantaErrors::UserCancelled.
    std::optional<VFPassword> promptForPassword(int count, const QString &hint, Error *error) override;
    /// True where windows can be shown (a widget application runs).
    bool isUserInteractionAllowed() const override;

    /// The texts a graphic shows, in its own order (a group's members', depth first).
    static std::vector<SolidGraphic *> textObjects(Graphic *graphic);

    // Mapping state, filled by the filter.
    QStringList validColumns;
    QHash<QString, QString> validColumnTitles;
    QString outlineColumnIdentifier;
    QString notesColumnIdentifier;
    QStringList styleFields;
    QHash<QString, QString> mappingDictionaryHints;
    QHash<QString, QString> mappingDictionary;

    const QStringList &warnings() const { return m_warnings; }

private:
    GraphicPtr addShape(const PlistDictionary &item, std::vector<int> &indexes, SummaryMap *summaries);
    GraphicPtr makeShape(const std::vector<int> &indexes);
    GraphicPtr makeLine(const std::vector<int> &indexes);
    GraphicPtr cloneOf(const GraphicPtr &prototype);
    static PlistArray sortedByRank(const PlistArray &items);
    /// The item's non-empty values one a line, each in the look its style gives it.
    AttributedString styledRowText(const PlistArray &values, const PlistArray &styles) const;

    VTModel *m_model = nullptr;
    VFCMSKeySource *m_encryptedKeySource = nullptr;
    QUrl m_fileURL;
    std::shared_ptr<OutlineStyleTree> m_styleTree;
    std::optional<PlistDictionary> m_outlineDictionary;
    QHash<const Graphic *, PlistDictionary> m_prototypeDictionary;
    quint64 m_version = 0;
    PlistArray m_columns;
    int m_noteColumnIndex = -1;
    GraphicList m_built;
    QStringList m_warnings;
};
