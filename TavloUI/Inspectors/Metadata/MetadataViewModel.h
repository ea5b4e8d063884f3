#pragma once
// The data palettes' view model: the name, the notes and the custom key/value data of the
// selected graphics (a group as one graphic), or with `inspectingCanvas` of the selected
// canvases (their titles, and the notes and data of their backgrounds). The data of all of
// them is merged into one list of rows that tells for each key whether they agree on it, and
// the key commands of the palette's table act on every editable object, each as one undo step.
// A rename onto a key an object already has, or to an empty key, is refused: nothing is lost.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ObservableValue.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Plist.h>

#include <QtCore/QString>
#include <QtCore/QUuid>

#include <memory>
#include <optional>
#include <vector>

/// How far the inspected objects agree on a key.
enum class MetadataState {
    shared, ///< every object has the key, all with the same value
    mixed,  ///< they disagree on the value, or some object has no data at all
    single, ///< some object with data lacks the key
};

/// One row of the data palette's table.
struct TAVLOUI_EXPORT Metadata
{
    QUuid id = QUuid::createUuid();
    QString key;
    QString value;
    MetadataState state = MetadataState::shared;
    friend bool operator==(const Metadata &, const Metadata &) = default;
};

/// Whether the two lists show the same rows, whatever their order and identifiers.
TAVLOUI_EXPORT bool metadataListsMatch(const std::vector<Metadata> &a, const std::vector<Metadata> &b);

/// What the data palettes read and write of one object: a graphic, or a canvas (its title,
/// and its background's notes and data).
class TAVLOUI_EXPORT MetadataInspectable
{
public:
    virtual ~MetadataInspectable() = default;
    virtual QString name() const = 0;
    virtual void setName(const QString &name) = 0;
    virtual AttributedString notes() const = 0;
    virtual void setNotes(const AttributedString &notes) = 0;
    /// Empty when the object has no data.
    virtual PlistDictionary userData() const = 0;
    virtual void setUserData(const PlistDictionary &data) = 0;
    /// The object's string pairs as rows, all shared, in the data's order.
    std::vector<Metadata> metadata() const;
};

class TAVLOUI_EXPORT MetadataViewModel : public GraphicInspectorViewModel
{
public:
    using Objects = std::vector<std::shared_ptr<MetadataInspectable>>;

    explicit MetadataViewModel(TavloViewModel *viewModel, bool inspectingCanvas = false);

    bool inspectingCanvas() const { return current(m_inspectingCanvas); }
    bool shouldSelectionRecurseIntoGroupContents() const override { return false; }
    std::vector<InspectedObject> editableObjects() const override;
    /// The editable objects as the data palettes read them.
    Objects editableMetadataObjects() const;
    void updatePalette() override;
    bool showsTranslations() const override { return false; }

    /// Graphics: their names; canvases: their titles. Every distinct value is collected.
    ViewModelInspectedValue<MetadataInspectable, QString> &name() { return m_name; }
    /// The plain text of the notes.
    ViewModelInspectedValue<MetadataInspectable, QString> &notes() { return m_notes; }
    /// Writes `text` as the notes of every editable object, keeping the formatting of the
    /// parts of each object's notes that stay as they were; one undo step.
    void setNotesText(const QString &text);
    const std::vector<Metadata> &metadata() const { return current(m_metadata).get(); }
    [[nodiscard]] NotificationToken observeMetadata(std::function<void(const std::vector<Metadata> &)> observer)
    {
        return m_metadata.observe(std::move(observer));
    }
    /// The object data palette's gear menu is off without a graphic inspected.
    bool disabledContextMenu() const { return current(m_disabledContextMenu); }
    /// The key whose row the table is to start editing; the table clears it.
    std::optional<QString> editingKey;

    /// Moves the value of `oldKey` to `newKey` on every editable object that has it. Refused
    /// (nothing changes, `error` says why) for an empty new key or one an object already has.
    bool renameKey(const QString &oldKey, const QString &newKey, QString *error = nullptr);
    /// Gives `key` the value on every editable object that has data.
    void setValue(const QString &value, const QString &key);
    void removeMetadata(const Metadata &row) { removeKey(row.key); }
    void removeKey(const QString &key);
    /// Adds a new key ("key", else "key <1>", "key <2>"...) with an empty value to every editable
    /// object and answers it.
    QString addMetadata();
    /// Leaves every editable object with empty data.
    void deleteAllKeys();
    /// Empties the value of every key of every editable object.
    void clearAllValues();

    /// The rows of the merged data of `objects`.
    static std::vector<Metadata> mergedMetadata(const Objects &objects);

private:
    void changeData(const std::function<bool(PlistDictionary &)> &change);

    bool m_inspectingCanvas;
    bool m_disabledContextMenu = false;
    ViewModelInspectedValue<MetadataInspectable, QString> m_name;
    ViewModelInspectedValue<MetadataInspectable, QString> m_notes;
    ObservableValue<std::vector<Metadata>> m_metadata;
};
