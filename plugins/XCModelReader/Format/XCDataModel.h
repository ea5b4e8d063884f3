#pragma once
// The entities of a data model as its uncompiled XML describes them: a ".xcdatamodel" folder
// holds the file "contents", a <model> of <entity name=...> elements, each with <attribute
// name=...> and <relationship name destinationEntity inverseName inverseEntity toMany>
// children. A ".xcdatamodeld" folder holds versions of the model; its ".xccurrentversion"
// property list names the current one ("_XCCurrentVersionName").
//
// Entities, attributes and relationships keep the order of the file.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

class Error;

struct XCRelationship
{
    QString name;
    QString destinationEntity;
    QString inverseName;
    /// The entity holding the inverse; the destination when the file does not say.
    QString inverseEntity;
    bool toMany = false;
};

struct XCEntity
{
    /// Empty when the file gives none.
    QString name;
    QStringList attributes;
    std::vector<XCRelationship> relationships;
};

struct XCDataModel
{
    /// Limits on what one model may hold; beyond them reading fails with an Error.
    static constexpr qsizetype MaximumEntities = 10000;
    static constexpr qsizetype MaximumPropertiesPerEntity = 10000;

    std::vector<XCEntity> entities;

    /// Reads a model's "contents" XML. Documents with a DTD are refused (no entity expansion).
    /// Errors are "Could not parse XCDataModel" (TavloErrorDomain, 4) with the reason.
    static std::optional<XCDataModel> fromContents(const QByteArray &xml, Error *error);

    /// Reads the model at `path`: a ".xcdatamodel" folder, or with `versioned` a
    /// ".xcdatamodeld" folder whose current version is read.
    static std::optional<XCDataModel> open(const QString &path, bool versioned, Error *error);

    /// The ".xcdatamodel" folder of a versioned model's current version.
    static std::optional<QString> currentVersionPath(const QString &versionedPath, Error *error);
};
