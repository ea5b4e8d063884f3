/*
 * Finds and reads a data model's XML and builds its entities in file order. open swaps a versioned
 * folder for its current version through currentVersionPath, loads the "contents" file and passes
 * the bytes to fromContents. A step that fails sets the caller's error and returns nullopt, and
 * open stops there, so a caller gets a whole model or none.
 */
#include "XCDataModel.h"

#include "XCDataModelStrings.h"

#include <ImportSupport/ModelFileReading.h>

#include <TavloShapes/Document/TavloErrors.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QXmlStreamReader>

namespace {

constexpr const char *CurrentVersionFile = ".xccurrentversion";
constexpr const char *CurrentVersionKey = "_XCCurrentVersionName";
constexpr const char *ModelExtension = ".xcdatamodel";

Error parseError(const QString &reason)
{
    return Error(TavloErrors::Domain, TavloErrors::ParseFailed, XCDataModelFilterStrings::tr("Could not parse XCDataModel"),
                 reason);
}

// Failures carry the same domain, code and title as those of parseError, so a file that cannot be
// read and one that cannot be parsed are reported alike.
bool readInFolder(const QString &folder, const QString &name, QByteArray *bytes, Error *error)
{
    return ModelFileReading::readFileInFolder(folder, name, bytes, TavloErrors::Domain, TavloErrors::ParseFailed,
                                              XCDataModelFilterStrings::tr("Could not parse XCDataModel"), error);
}

// Only these three spellings count as yes. "TRUE", "1" and a missing attribute, whose value is
// empty, all give false.
bool isYes(QStringView value)
{
    return value == u"YES" || value == u"yes" || value == u"true";
}

} // namespace

// Walks the XML once and tells elements apart by depth as well as by name: the model is at 1, its
// entities at 2, their properties at 3. Other elements are passed over but still counted in
// `depth`, so an "attribute" element nested at 4 is not taken for a property.
std::optional<XCDataModel> XCDataModel::fromContents(const QByteArray &xml, Error *error)
{
    XCDataModel model;
    QXmlStreamReader reader(xml);
    // Points into model.entities, which may move its elements when it grows; that is why it is set
    // anew right after each push_back and cleared when the entity closes.
    XCEntity *entity = nullptr;
    bool sawModel = false;
    int depth = 0;
    // Returns nullopt itself, so a caller can report the limit and leave in one statement.
    auto tooMany = [&](const QString &what) {
        setError(error, parseError(XCDataModelFilterStrings::tr("The model has too many %1.").arg(what)));
        return std::nullopt;
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        // A document type definition stands before the root element, so the refusal comes before
        // any entity is read.
        case QXmlStreamReader::DTD:
            setError(error, parseError(XCDataModelFilterStrings::tr("The model contains a document type definition.")));
            return std::nullopt;
        case QXmlStreamReader::StartElement: {
            ++depth;
            const QStringView name = reader.name();
            const QXmlStreamAttributes attributes = reader.attributes();
            if (depth == 1) {
                if (name != u"model") {
                    setError(error, parseError(XCDataModelFilterStrings::tr("The file is not a data model.")));
                    return std::nullopt;
                }
                sawModel = true;
            } else if (depth == 2 && name == u"entity") {
                // Tested before adding: the 10000th entity is still accepted, the next one fails
                // the whole read.
                if (qsizetype(model.entities.size()) >= MaximumEntities)
                    return tooMany(XCDataModelFilterStrings::tr("entities"));
                model.entities.push_back(XCEntity{attributes.value(QLatin1String("name")).toString(), {}, {}});
                entity = &model.entities.back();
            } else if (depth == 3 && entity && (name == u"attribute" || name == u"relationship")) {
                // Attributes and relationships share one limit: with 6000 attributes and 4000
                // relationships the entity is full.
                if (entity->attributes.size() + qsizetype(entity->relationships.size()) >= MaximumPropertiesPerEntity)
                    return tooMany(XCDataModelFilterStrings::tr("properties"));
                const QString propertyName = attributes.value(QLatin1String("name")).toString();
                if (name == u"attribute") {
                    entity->attributes.append(propertyName);
                } else {
                    XCRelationship relationship;
                    relationship.name = propertyName;
                    relationship.destinationEntity = attributes.value(QLatin1String("destinationEntity")).toString();
                    relationship.inverseName = attributes.value(QLatin1String("inverseName")).toString();
                    relationship.inverseEntity = attributes.value(QLatin1String("inverseEntity")).toString();
                    // With destinationEntity "Pet", inverseName "owner" and no inverseEntity, the
                    // inverse is looked for in "Pet".
                    if (relationship.inverseEntity.isEmpty())
                        relationship.inverseEntity = relationship.destinationEntity;
                    relationship.toMany = isYes(attributes.value(QLatin1String("toMany")));
                    entity->relationships.push_back(relationship);
                }
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            // The depth is lowered only after this test, so 2 means that a child of the model is
            // closing. Without the reset, a property-like element under a later sibling that is no
            // entity would be added to the entity before it.
            if (depth == 2)
                entity = nullptr;
            --depth;
            break;
        default:
            break;
        }
    }
    // atEnd() is also true after an error, so malformed or cut-off XML leaves the loop in the
    // ordinary way. The entities read up to then are dropped.
    if (reader.hasError()) {
        setError(error, parseError(XCDataModelFilterStrings::tr("%1 (line %2)")
                                       .arg(reader.errorString())
                                       .arg(reader.lineNumber())));
        return std::nullopt;
    }
    if (!sawModel) {
        setError(error, parseError(XCDataModelFilterStrings::tr("The file is not a data model.")));
        return std::nullopt;
    }
    return model;
}

// Takes the version's name from the marker file, or from the only version folder when there is no
// marker. Either way the name passes the same two checks below before a path is returned.
std::optional<QString> XCDataModel::currentVersionPath(const QString &versionedPath, Error *error)
{
    QByteArray bytes;
    Error readError;
    QString version;
    if (QFileInfo::exists(QDir(versionedPath).filePath(QString::fromLatin1(CurrentVersionFile)))) {
        if (!readInFolder(versionedPath, QString::fromLatin1(CurrentVersionFile), &bytes, error))
            return std::nullopt;
        const Plist plist = PlistIO::read(bytes, &readError);
        version = plist[QString::fromLatin1(CurrentVersionKey)].toString();
        if (version.isEmpty()) {
            setError(error, parseError(XCDataModelFilterStrings::tr("The model does not name its current version.")));
            return std::nullopt;
        }
    } else {
        // Without the marker, a model with a single version has no choice to make.
        const QStringList versions = QDir(versionedPath).entryList(
            {QStringLiteral("*") + QString::fromLatin1(ModelExtension)}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // No version folder and several of them fail alike, as neither leaves a single candidate.
        if (versions.size() != 1) {
            setError(error, parseError(XCDataModelFilterStrings::tr("The model does not name its current version.")));
            return std::nullopt;
        }
        version = versions.front();
    }
    // The name may come from the property list, so it must be a plain file name with the model
    // extension before a path is built from it.
    if (!ModelFileReading::isPlainFileName(version) || !version.endsWith(QString::fromLatin1(ModelExtension))) {
        setError(error, parseError(XCDataModelFilterStrings::tr("\"%1\" is not a model version inside the model.").arg(version)));
        return std::nullopt;
    }
    const QString path = QDir(versionedPath).filePath(version);
    // Canonical paths have symbolic links resolved and are empty for something that does not
    // exist, so a link that leads out of the folder is caught too. The added slash matters:
    // without it "/a/Shop.xcdatamodeld2/x" would pass as lying inside "/a/Shop.xcdatamodeld".
    const QString root = QFileInfo(versionedPath).canonicalFilePath();
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty() || root.isEmpty() || !resolved.startsWith(root + u'/') || !QFileInfo(resolved).isDir()) {
        setError(error, parseError(XCDataModelFilterStrings::tr("The model version \"%1\" is missing.").arg(version)));
        return std::nullopt;
    }
    return path;
}

std::optional<XCDataModel> XCDataModel::open(const QString &path, bool versioned, Error *error)
{
    // A versioned folder holds model folders, and "contents" lies inside one of those, so the path
    // has to be exchanged before the file is read.
    QString modelPath = path;
    if (versioned) {
        const std::optional<QString> current = currentVersionPath(path, error);
        if (!current)
            return std::nullopt;
        modelPath = *current;
    }
    QByteArray contents;
    if (!readInFolder(modelPath, QStringLiteral("contents"), &contents, error))
        return std::nullopt;
    return fromContents(contents, error);
}
