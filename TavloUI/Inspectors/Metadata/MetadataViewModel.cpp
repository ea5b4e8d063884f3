#include "MetadataViewModel.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSet>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MetadataViewModel", text);
}

/// A graphic's own name, notes and data.
class GraphicMetadata : public MetadataInspectable
{
public:
    explicit GraphicMetadata(GraphicPtr graphic) : m_graphic(std::move(graphic)) {}
    QString name() const override { return m_graphic->graphicName(); }
    void setName(const QString &name) override { m_graphic->setGraphicName(name); }
    AttributedString notes() const override { return m_graphic->notes(); }
    void setNotes(const AttributedString &notes) override { m_graphic->setNotes(notes); }
    PlistDictionary userData() const override { return m_graphic->userData(); }
    void setUserData(const PlistDictionary &data) override { m_graphic->setUserData(data); }

private:
    GraphicPtr m_graphic;
};

/// A canvas: its title, and the notes and data of its background.
class CanvasMetadata : public MetadataInspectable
{
public:
    explicit CanvasMetadata(VTModelPtr canvas) : m_canvas(std::move(canvas)), m_background(m_canvas->canvasBackgroundGraphic()) {}
    QString name() const override { return m_canvas->sheetTitle(); }
    void setName(const QString &name) override { m_canvas->setSheetTitle(name); }
    AttributedString notes() const override { return m_background->notes(); }
    void setNotes(const AttributedString &notes) override { m_background->setNotes(notes); }
    PlistDictionary userData() const override { return m_background->userData(); }
    void setUserData(const PlistDictionary &data) override { m_background->setUserData(data); }

private:
    VTModelPtr m_canvas;
    GraphicPtr m_background;
};

/// `notes` with its text replaced by `text`: only the part between the unchanged start and end
/// is replaced, so the rest keeps its formatting.
AttributedString notesWithText(AttributedString notes, const QString &text)
{
    const QString &old = notes.text();
    int start = 0;
    while (start < old.size() && start < text.size() && old[start] == text[start])
        ++start;
    int oldEnd = int(old.size());
    int newEnd = int(text.size());
    while (oldEnd > start && newEnd > start && old[oldEnd - 1] == text[newEnd - 1]) {
        --oldEnd;
        --newEnd;
    }
    if (start == oldEnd && start == newEnd)
        return notes;
    notes.replace(start, oldEnd - start, text.mid(start, newEnd - start));
    return notes;
}

} // namespace

std::vector<Metadata> MetadataInspectable::metadata() const
{
    std::vector<Metadata> rows;
    const PlistDictionary data = userData();
    for (const auto &[key, value] : data)
        if (value.isString())
            rows.push_back({QUuid::createUuid(), key, value.toString(), MetadataState::shared});
    return rows;
}

bool metadataListsMatch(const std::vector<Metadata> &a, const std::vector<Metadata> &b)
{
    if (a.size() != b.size())
        return false;
    for (const Metadata &row : b) {
        const auto found = std::find_if(a.begin(), a.end(), [&](const Metadata &other) { return other.key == row.key; });
        if (found == a.end() || found->value != row.value || found->state != row.state)
            return false;
    }
    return true;
}

MetadataViewModel::MetadataViewModel(TavloViewModel *viewModel, bool inspectingCanvas)
    : GraphicInspectorViewModel(viewModel), m_inspectingCanvas(inspectingCanvas),
      m_name([](MetadataInspectable &object) -> std::optional<QString> { return object.name(); },
             [](MetadataInspectable &object, const QString &name) {
                 if (object.name() != name)
                     object.setName(name);
             }),
      m_notes([](MetadataInspectable &object) -> std::optional<QString> { return object.notes().text(); },
              [](MetadataInspectable &object, const QString &text) {
                  const AttributedString notes = object.notes();
                  if (notes.text() != text)
                      object.setNotes(notesWithText(notes, text));
              })
{
}

MetadataViewModel::Objects MetadataViewModel::editableMetadataObjects() const
{
    Objects objects;
    if (!m_inspectingCanvas) {
        for (const GraphicPtr &graphic : editableGraphics())
            objects.push_back(std::make_shared<GraphicMetadata>(graphic));
        return objects;
    }
    if (!viewModel() || viewModel()->readOnly())
        return objects;
    for (const VTModelPtr &canvas : inspectedModels())
        if (canvas)
            objects.push_back(std::make_shared<CanvasMetadata>(canvas));
    return objects;
}

std::vector<InspectedObject> MetadataViewModel::editableObjects() const
{
    std::vector<InspectedObject> objects;
    for (const std::shared_ptr<MetadataInspectable> &object : editableMetadataObjects())
        objects.emplace_back(object);
    return objects;
}

void MetadataViewModel::updatePalette()
{
    GraphicInspectorViewModel::updatePalette();
    const Objects objects = editableMetadataObjects();
    setDisabled(objects.empty());
    m_name.update(objects, *this, MultipleValuesGathering::CollectAllValues);
    m_notes.update(objects, *this, MultipleValuesGathering::CollectAllValues);
    m_disabledContextMenu = !m_inspectingCanvas && inspectedGraphics().empty();
    std::vector<Metadata> rows = mergedMetadata(objects);
    // The rows' identities are new with every merge: only a change of what they show is told.
    if (!metadataListsMatch(m_metadata.get(), rows))
        m_metadata.set(std::move(rows));
    didRefresh();
}

std::vector<Metadata> MetadataViewModel::mergedMetadata(const Objects &objects)
{
    std::vector<Metadata> rows;
    auto demoteShared = [&rows] {
        for (Metadata &row : rows)
            if (row.state == MetadataState::shared)
                row = {QUuid::createUuid(), row.key, row.value, MetadataState::mixed};
    };
    bool first = true;
    for (const std::shared_ptr<MetadataInspectable> &object : objects) {
        const bool isFirst = std::exchange(first, false);
        const std::vector<Metadata> own = object->metadata();
        if (object->userData().isEmpty()) {
            demoteShared();
            continue;
        }
        if (rows.empty()) {
            rows = own;
            if (!isFirst)
                demoteShared();
            continue;
        }
        QSet<QString> listed;
        for (const Metadata &row : rows)
            listed.insert(row.key);
        QSet<QString> keys;
        for (const Metadata &row : own) {
            keys.insert(row.key);
            const auto found = std::find_if(rows.begin(), rows.end(), [&](const Metadata &r) { return r.key == row.key; });
            if (found == rows.end())
                rows.push_back({QUuid::createUuid(), row.key, row.value, MetadataState::single});
            else if (found->state == MetadataState::shared && found->value != row.value) {
                const Metadata mixed {QUuid::createUuid(), found->key, found->value, MetadataState::mixed};
                rows.erase(found);
                rows.push_back(mixed);
            }
        }
        for (const QString &key : listed)
            if (!keys.contains(key)) {
                const auto found = std::find_if(rows.begin(), rows.end(), [&](const Metadata &r) { return r.key == key; });
                const Metadata single {QUuid::createUuid(), found->key, found->value, MetadataState::single};
                rows.erase(found);
                rows.push_back(single);
            }
    }
    return rows;
}

void MetadataViewModel::setNotesText(const QString &text)
{
    m_notes.setWrappedValue(MultipleValues<QString>::one(text));
    updatePalette();
}

void MetadataViewModel::changeData(const std::function<bool(PlistDictionary &)> &change)
{
    performEdit([&] {
        for (const std::shared_ptr<MetadataInspectable> &object : editableMetadataObjects()) {
            PlistDictionary data = object->userData();
            if (change(data) && data != object->userData())
                object->setUserData(data);
        }
    });
    updatePalette();
}

bool MetadataViewModel::renameKey(const QString &oldKey, const QString &newKey, QString *error)
{
    if (newKey == oldKey)
        return true;
    auto refuse = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (newKey.trimmed().isEmpty())
        return refuse(tr("A key cannot be empty."));
    // Moving a value onto a key an object already has would lose that object's value.
    for (const std::shared_ptr<MetadataInspectable> &object : editableMetadataObjects()) {
        const PlistDictionary data = object->userData();
        if (data.contains(oldKey) && data.contains(newKey))
            return refuse(tr("The key \u201c%1\u201d is already used.").arg(newKey));
    }
    changeData([&](PlistDictionary &data) {
        if (!data.contains(oldKey))
            return false;
        Plist value = data.value(oldKey);
        data.remove(oldKey);
        data.insert(newKey, std::move(value));
        return true;
    });
    return true;
}

void MetadataViewModel::setValue(const QString &value, const QString &key)
{
    changeData([&](PlistDictionary &data) {
        if (data.isEmpty())
            return false;
        data.insert(key, Plist(value));
        return true;
    });
}

void MetadataViewModel::removeKey(const QString &key)
{
    changeData([&](PlistDictionary &data) { return data.remove(key); });
}

QString MetadataViewModel::addMetadata()
{
    QString key = QStringLiteral("key");
    int counter = 0;
    const std::vector<Metadata> &rows = m_metadata.get();
    while (std::any_of(rows.begin(), rows.end(), [&](const Metadata &row) { return row.key == key; }))
        key = QStringLiteral("key <%1>").arg(++counter);
    changeData([&](PlistDictionary &data) {
        data.insert(key, Plist(QString()));
        return true;
    });
    return key;
}

void MetadataViewModel::deleteAllKeys()
{
    changeData([](PlistDictionary &data) {
        data.clear();
        return true;
    });
}

void MetadataViewModel::clearAllValues()
{
    changeData([](PlistDictionary &data) {
        // Every key, whatever kind of value it held.
        for (auto &[key, value] : data)
            value = Plist(QString());
        return true;
    });
}
