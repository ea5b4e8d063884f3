/*
 * Gives access to metadata entries in the user data of the current model's portfolio and holds
 * m_list, a working copy of the list that m_pickerSelection names. A setter writes to the
 * portfolio if it may and then reloads m_list, which emits metadataListChanged for the views.
 * Committed and deleted rows take a longer way: the change is made on a copy of m_list, and that
 * copy is stored from the event loop.
 */
#include "DocumentMetadata.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTPortfolio.h>

#include <QtCore/QTimer>

DocumentMetadata::DocumentMetadata(TavloViewModel &viewModel, QObject *parent)
    : QObject(parent), m_viewModel(viewModel), m_viewModelLifetime(viewModel.lifetime())
{
}

// Looked up on each call, so reads and writes follow the current model. The lifetime check must
// come first: m_viewModel is a plain reference and may not be touched once the view model is gone.
VTPortfolio *DocumentMetadata::portfolio() const
{
    if (!TavloViewModel::isAlive(m_viewModelLifetime))
        return nullptr;
    VTModel *current = m_viewModel.currentModel();
    return current ? current->portfolio() : nullptr;
}

VTPortfolio *DocumentMetadata::writablePortfolio() const
{
    VTPortfolio *found = portfolio();
    // A portfolio that was found also proves the view model alive, so readOnly may be asked only
    // after that test.
    return found && !m_viewModel.readOnly() ? found : nullptr;
}

QString DocumentMetadata::value(const QString &key) const
{
    const VTPortfolio *found = portfolio();
    if (!found)
        return {};
    const Plist &entry = found->userData().value(key);
    return entry.isString() ? entry.toString() : QString();
}

void DocumentMetadata::setValue(const QString &text, const QString &key)
{
    if (VTPortfolio *found = writablePortfolio()) {
        // An absent key reads as empty text, so the contains test is what lets an empty text be
        // stored for the first time. An unchanged text is not written, which avoids an undo step
        // without effect.
        if (value(key) != text || !found->userData().contains(key)) {
            PlistDictionary data = found->userData();
            data.insert(key, Plist(text));
            found->setUserData(data);
        }
    }
    // Runs even if nothing was written, so the rows go back to what the document holds.
    reloadMetadataList();
}

std::optional<std::vector<MetadataItem>> DocumentMetadata::metadataItems(const QString &key) const
{
    const VTPortfolio *found = portfolio();
    if (!found)
        return std::nullopt;
    const Plist &entry = found->userData().value(key);
    if (!entry.isArray())
        return std::nullopt;
    std::vector<MetadataItem> items;
    for (const Plist &element : entry.toArray()) {
        // One element that is not a text rejects the whole list; the rows gathered so far are
        // dropped.
        if (!element.isString())
            return std::nullopt;
        items.push_back(MetadataItem {QUuid::createUuid(), element.toString()});
    }
    return items;
}

void DocumentMetadata::setValues(const QStringList &values, const QString &key)
{
    if (VTPortfolio *found = writablePortfolio()) {
        PlistArray array;
        for (const QString &text : values)
            array.push_back(Plist(text));
        PlistDictionary data = found->userData();
        data.insert(key, Plist(array));
        // Comparing whole dictionaries keeps an unchanged list from being written. An empty list
        // is stored as an empty array; its key is not removed.
        if (data != found->userData())
            found->setUserData(data);
    }
    reloadMetadataList();
}

// Starts from the stored list, not from m_list: stored "A", "B" becomes "A", "B", "new value".
void DocumentMetadata::addNewItem(const QString &key)
{
    QStringList values;
    if (const std::optional<std::vector<MetadataItem>> stored = metadataItems(key))
        for (const MetadataItem &item : *stored)
            values << item.value;
    values << NewValue;
    setValues(values, key);
}

void DocumentMetadata::setPickerSelection(const QString &key)
{
    if (key == m_pickerSelection)
        return;
    m_pickerSelection = key;
    reloadMetadataList();
}

void DocumentMetadata::reloadMetadataList()
{
    m_list = metadataItems(m_pickerSelection).value_or(std::vector<MetadataItem>());
    emit metadataListChanged();
}

void DocumentMetadata::saveMetadataList(const std::vector<MetadataItem> &items)
{
    QStringList values;
    for (const MetadataItem &item : items)
        values << item.value;
    setValues(values, m_pickerSelection);
}

void DocumentMetadata::storeLater(std::vector<MetadataItem> items)
{
    // Not while the view that reported the change is updating.
    QTimer::singleShot(0, this, [this, items = std::move(items)] { saveMetadataList(items); });
}

void DocumentMetadata::metadataItemChanged(const std::optional<MetadataItem> &item)
{
    std::vector<MetadataItem> copy = m_list;
    if (item && item->value.isEmpty()) {
        // Equality covers identifier and value, so the emptied value must already be in m_list, as
        // the list editor's commit sees to.
        const auto found = std::find(copy.begin(), copy.end(), *item);
        if (found != copy.end())
            copy.erase(found);
    }
    storeLater(std::move(copy));
}

void DocumentMetadata::metadataItemsDeleted(const std::vector<MetadataItem> &items)
{
    std::vector<MetadataItem> copy = m_list;
    for (const MetadataItem &item : items) {
        const auto found = std::find(copy.begin(), copy.end(), item);
        // All or nothing: rows get new identifiers on each reload, so a row from before a reload
        // is not found and the whole deletion is given up.
        if (found == copy.end())
            return;
        copy.erase(found);
    }
    storeLater(std::move(copy));
}

QStringList DocumentMetadata::pastedValues(const QString &text)
{
    QStringList values;
    // A carriage return before a line feed belongs to the line break and does not split.
    QString normalised = text;
    // The line separator stands in for the pair while splitting: "a\r\nb\nc" splits at the lone
    // line feed into "a\r\nb" and "c".
    normalised.replace(QStringLiteral("\r\n"), QString(QChar(0x2028)));
    for (const QString &piece : normalised.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString restored = piece;
        restored.replace(QChar(0x2028), QStringLiteral("\r\n"));
        values << restored.trimmed();
    }
    return values;
}
