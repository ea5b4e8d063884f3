#pragma once
// Imports a data model (".xcdatamodel", or the current version of a ".xcdatamodeld") into an
// entity diagram like the EOModel import's: one table per entity, a bold header over one row
// per attribute and then per relationship; one line per relationship and its inverse, from
// the inverse's row (or the destination's table) to the relationship's row, with an arrowhead
// at each to-many end. The canvas is laid out as a hierarchy.
//
// The model is read from its uncompiled XML (XCDataModel); there is no model compiler here.
// Entities are known by name and relationships by "entity.relationship".
//
// The plug-in's object is the filter itself: a QObject that is a VTImportFilter. No panel.

#include "XCDataModel.h"

#include <EOModelReader/Format/EntityDiagram.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Import/VTImportFilter.h>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>
#include <random>

class VTXCDataModelFilter : public QObject, public VTImportFilter
{
public:
    /// The type of a single model; other types this filter reads are versioned models.
    static constexpr const char *SingleModelType = "com.apple.xcode.model.data";
    /// The line-end type drawn at a to-many end.
    static constexpr int ToManyArrowType = 5;

    VTXCDataModelFilter();

    /// Entity name -> its table (or header alone).
    const QHash<QString, GraphicPtr> &shapeDictionary() const { return m_shapeDictionary; }
    /// "entity.relationship" -> the row made for the relationship.
    const QHash<QString, GraphicPtr> &relationshipSourceDictionary() const { return m_relationshipSources; }

    /// Reads the model the filter was given; null with `error` set when it cannot be read.
    std::optional<XCDataModel> openModel(Error *error);
    void configureLayout();
    bool createShapeForEntity(const XCEntity &entity);
    bool createRelationshipsForEntity(const XCEntity &entity, const XCDataModel &model);
    EntityDiagram::LinePtr findLineBetween(Graphic *source, Graphic *destination) const;

protected:
    bool settingsAreComplete() override;
    bool loadNib() override;
    bool readFromFileWithError(Error *error) override;

private:
    QHash<QString, GraphicPtr> m_shapeDictionary;
    QHash<QString, GraphicPtr> m_relationshipSources;
    /// Relationships whose line is drawn (for them or for their inverse).
    QSet<QString> m_drawnRelationships;
    std::minstd_rand m_bends{1};
    bool m_missingEntityName = false;
};
