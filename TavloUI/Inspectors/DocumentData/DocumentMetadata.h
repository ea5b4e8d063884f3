#pragma once
// The document's descriptive metadata that the document data palette edits: single texts and
// lists of names kept in the user data of the document under the standard metadata attribute
// names (PDF export reads them there, and tavlo-indexer prints them). Every write changes one key of a copy of
// the whole user data and gives the copy back, so keys the palette does not show survive.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUuid>

#include <memory>
#include <optional>
#include <vector>

class TavloViewModel;
class VTPortfolio;

/// One entry of a metadata list; rows are told apart by their identifiers.
struct TAVLOUI_EXPORT MetadataItem
{
    QUuid id = QUuid::createUuid();
    QString value;
    bool operator==(const MetadataItem &) const = default;
};

class TAVLOUI_EXPORT DocumentMetadata : public QObject
{
    Q_OBJECT

public:
    static inline const QString SubjectKey = QStringLiteral("kMDItemSubject");
    static inline const QString CopyrightKey = QStringLiteral("kMDItemCopyright");
    static inline const QString VersionKey = QStringLiteral("kMDItemVersion");
    static inline const QString DescriptionKey = QStringLiteral("kMDItemDescription");
    static inline const QString CommentsKey = QStringLiteral("kMDItemComments");
    static inline const QString AuthorsKey = QStringLiteral("kMDItemAuthors");
    static inline const QString OrganizationsKey = QStringLiteral("kMDItemOrganizations");
    static inline const QString LanguagesKey = QStringLiteral("kMDItemLanguages");
    static inline const QString KeywordsKey = QStringLiteral("kMDItemKeywords");
    static inline const QString ProjectsKey = QStringLiteral("kMDItemProjects");
    /// What the add button appends.
    static inline const QString NewValue = QStringLiteral("new value");

    explicit DocumentMetadata(TavloViewModel &viewModel, QObject *parent = nullptr);

    /// The text under `key`; empty without a document or when something else is stored there.
    QString value(const QString &key) const;
    /// Stores `text` under `key` (with undo), then reloads the list.
    void setValue(const QString &text, const QString &key);
    /// The list under `key`, each row with a new identifier; none when nothing or something
    /// else than a list of texts is stored there.
    std::optional<std::vector<MetadataItem>> metadataItems(const QString &key) const;
    void setValues(const QStringList &values, const QString &key);
    /// Appends "new value" to the list of `key`.
    void addNewItem(const QString &key);

    /// The key of the list being edited (authors at first); choosing another reloads it.
    const QString &pickerSelection() const { return m_pickerSelection; }
    void setPickerSelection(const QString &key);
    /// The rows shown; the list editor edits their values in place.
    std::vector<MetadataItem> &metadataList() { return m_list; }
    void reloadMetadataList();
    /// Stores the rows' values under the picker's key.
    void saveMetadataList(const std::vector<MetadataItem> &items);
    /// A row was committed (none after a paste): an emptied row goes; stored on the next turn.
    void metadataItemChanged(const std::optional<MetadataItem> &item);
    /// Rows deleted: stored on the next turn, unless one of them is no longer shown.
    void metadataItemsDeleted(const std::vector<MetadataItem> &items);

    /// The rows a pasted text makes: one per non-empty line, trimmed.
    static QStringList pastedValues(const QString &text);

signals:
    /// The list was reloaded (the rows have new identifiers).
    void metadataListChanged();

private:
    VTPortfolio *portfolio() const;
    VTPortfolio *writablePortfolio() const;
    void storeLater(std::vector<MetadataItem> items);

    TavloViewModel &m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    QString m_pickerSelection = AuthorsKey;
    std::vector<MetadataItem> m_list;
};
