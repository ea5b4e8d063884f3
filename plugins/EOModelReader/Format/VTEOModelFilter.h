#pragma once
// Imports an EOModel: a folder holding "index.eomodeld" (the list of entities) and one
// property list per entity (its class properties and relationships), old-style or any other
// property-list form. Each entity becomes a one-column table (a bold header over one row per
// class property); each relationship a line from the destination's header to the
// relationship's row with a cardinality label ("*" to-many, "1" mandatory to-one, "0..1"
// optional to-one); a relationship and its inverse share one line. The canvas is then laid
// out as a hierarchy.
//
// The plug-in's object is the filter itself: a QObject that is a VTImportFilter. The filter
// has no settings panel. One instance serves one import.

#include "EntityDiagram.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Import/VTImportFilter.h>

#include <Vanta/Plist.h>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>
#include <random>

class VTEOModelFilter : public QObject, public VTImportFilter
{
public:
    /// Limits on what one model may hold; beyond them the import fails with an Error.
    static constexpr qsizetype MaximumEntities = 10000;
    static constexpr qsizetype MaximumPropertiesPerEntity = 10000;
    static constexpr qsizetype MaximumRelationshipsPerEntity = 10000;

    VTEOModelFilter();

    /// Entity name -> the table made for it (or its header alone).
    const QHash<QString, GraphicPtr> &shapeDictionary() const { return m_shapeDictionary; }

    /// Builds every entity table and relationship line of the model in `folder`.
    bool loadIndexFile(const QString &folder, Error *error);
    bool createShapeForEntity(const PlistDictionary &entity, const QString &folder, Error *error);
    /// True once the entity's file is read; relationships to unknown entities are logged.
    bool createRelationshipsForEntity(const QString &entityName, const QString &folder, Error *error);
    /// The entity's own property list (`name` + ".plist" inside `folder`).
    std::optional<PlistDictionary> dictionaryForEntity(const QString &entityName, const QString &folder,
                                                       Error *error);

    EntityDiagram::LinePtr findLineBetween(Graphic *source, Graphic *destination) const;
    EntityDiagram::LinePtr oldFindLineBetween(Graphic *a, Graphic *b) const;
    GraphicPtr createLabel(const QString &text) const;

    /// The layout step run after loading: layout settings, automatic layout, then the lines'
    /// tidy-up (orthogonal, labels 14 points from the nearer end).
    void layOutDiagram();

protected:
    bool readFromFileWithError(Error *error) override;

private:
    QHash<QString, GraphicPtr> m_shapeDictionary;
    /// The lines handed to the canvas, kept for the tidy-up after layout.
    GraphicList m_collectedLines;
    std::minstd_rand m_bends{1};
};
