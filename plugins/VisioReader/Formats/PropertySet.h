#pragma once
// Summary property sets of a compound file: the SummaryInformation set, the
// DocumentSummaryInformation set and its user-defined second section. One property is read
// at a time; text is decoded with the code page that the set itself declares.

#include "SSLResult.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class SSLRoot;

enum class PropertyStreamType : qint32 { SummaryInformation = 1, DocumentSummaryInformation = 2, UserDefined = 3 };

/// The kinds of value handed out. Picture (clipboard data) is never read.
enum class PropertyValueKind : quint32 {
    Int16 = 0, Int32 = 1, Text = 2, FileTime = 3, Picture = 4, Boolean = 5, Blob = 6, Double = 7
};

struct PropertyValue
{
    PropertyValueKind kind = PropertyValueKind::Int32;
    /// qint16, qint32 (or quint32), QString, qint64 seconds since 1970, bool, QByteArray, double.
    QVariant value;
};

/// One parsed section of a property-set stream.
class PropertySet
{
public:
    static constexpr int MaximumProperties = 40;
    static constexpr int MaximumDictionaryEntries = 40;

    /// Parses the section whose format ID is `formatId` (16 bytes as stored). A stream without
    /// that section gives an empty set. More than 40 properties gives UnreadableProperty and
    /// an empty set.
    static SSLResult parse(const QByteArray &stream, const QByteArray &formatId, PropertySet *out);

    bool isEmpty() const { return m_properties.empty(); }
    /// The property's value: PropertyMissing when absent, empty or an error code;
    /// UnreadableProperty for a stored kind that is not handed out.
    SSLResult property(quint32 id, PropertyValue *out) const;
    /// The code page of the section (property 1); 1252 when it declares none.
    quint16 codePage() const { return m_codePage; }
    /// Names of the section's dictionary (property 0), by property ID.
    const std::vector<std::pair<quint32, QString>> &dictionary() const { return m_dictionary; }

private:
    struct Property
    {
        quint32 id = 0;
        quint16 type = 0; // the stored variant type; 0 = empty
        QVariant value;
    };
    QString decodeText(const QByteArray &bytes) const;

    std::vector<Property> m_properties;
    std::vector<std::pair<quint32, QByteArray>> m_rawDictionary;
    std::vector<std::pair<quint32, QString>> m_dictionary;
    quint16 m_codePage = 1252;
};

/// Reads document properties of an open compound file, parsing each set once.
class DocumentPropertyReader
{
public:
    explicit DocumentPropertyReader(const SSLRoot &root) : m_root(root) {}

    SSLResult readDocumentProperty(PropertyStreamType set, quint32 id, PropertyValue *out);

private:
    const SSLRoot &m_root;
    std::array<std::optional<PropertySet>, 3> m_sets;
};

/// The text properties a converted drawing carries over.
struct SummaryProperties
{
    QString title, subject, author, keywords, comments, templateName, lastAuthor, applicationName;
    QString category, manager, company;
};

/// Fills the record from both sets, each read with its own property IDs. Missing or
/// unreadable properties leave their fields empty; they never fail.
SummaryProperties extractSummaryProperties(const SSLRoot &root);

/// The format ID of a set as stored (16 bytes, little-endian fields).
QByteArray propertySetFormatId(PropertyStreamType set);
