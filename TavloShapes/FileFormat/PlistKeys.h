/*
 * Holds the strings under which documents, canvases, layers and graphics are stored in a property
 * list, so that writer and reader cannot drift apart in spelling. Each is an inline constant, one
 * object shared by every source file that includes the table. A constant's name may differ from
 * its string, and only the string reaches a file: a constant can be renamed freely, but a changed
 * string leaves existing documents with entries that no reader looks up.
 */
#pragma once
// The keys of the native property-list form, in one table. Companion tools read documents
// without the model, so these strings are part of the file format (docs/file-format.md).

#include <QtCore/QString>

namespace PlistKeys {

// Document ---------------------------------------------------------------------------------
inline const QString DocumentVersion = QStringLiteral("DocumentVersion");
// Written even when the document has no canvases. A document whose value here is not an array is
// itself read as one canvas, provided it holds GraphicsList, Layers or SheetTitle.
inline const QString Sheets = QStringLiteral("Sheets");             // `ModelsKey`
inline const QString MasterSheets = QStringLiteral("MasterSheets");
// One canvas dictionary, not an array like the two above; left out when that canvas has no
// graphics.
inline const QString ReferenceSheet = QStringLiteral("ReferenceSheet"); // reference-objects canvas
inline const QString UserInfo = QStringLiteral("UserInfo");
/// A document's related stencils: an array of file paths.
inline const QString DocumentStencils = QStringLiteral("DocumentStencils");
inline const QString Creator = QStringLiteral("Creator");
inline const QString CreationDate = QStringLiteral("CreationDate");
inline const QString Modifier = QStringLiteral("Modifier");
inline const QString ModificationDate = QStringLiteral("ModificationDate");
inline const QString QuickLookThumbnail = QStringLiteral("QuickLookThumbnail");
inline const QString QuickLookPreview = QStringLiteral("QuickLookPreview");
inline const QString SaveQuickLookFiles = QStringLiteral("saveQuickLookFiles");
inline const QString FileType = QStringLiteral("FileType");
inline const QString FileTypePackage = QStringLiteral("package");
inline const QString FileTypeFlat = QStringLiteral("flat");
inline const QString ColorProfiles = QStringLiteral("ColorProfiles");
inline const QString WindowInfo = QStringLiteral("WindowInfo");
inline const QString ExportSettings = QStringLiteral("ExportSettings");
inline const QString PrintInfo = QStringLiteral("PrintInfo");
// Left out when the canvases referred to no image while they were written.
inline const QString ImageList = QStringLiteral("ImageList");       // `ImageListKey`
// Counts from 1 in the order the images were first met while writing; 0 stands for no image.
inline const QString ImageReferenceID = QStringLiteral("ImageID");  // `ImageReferenceIDKey`
// Added when the bytes are kept out of the property list, with a name such as image3.png.
inline const QString ImageFile = QStringLiteral("File");     // an image's file inside a package
// A dictionary that is document and canvas at once can hold this beside CanvasUUID, as the strings
// differ.
inline const QString DocumentUUID = QStringLiteral("UUID");
inline const QString CurrentSheet = QStringLiteral("CurrentSheet");
inline const QString ReadOnly = QStringLiteral("ReadOnly");
inline const QString StencilViewMode = QStringLiteral("StencilViewMode");

// Canvas -----------------------------------------------------------------------------------
inline const QString SheetTitle = QStringLiteral("SheetTitle");     // `SheetTitleKey`
inline const QString GraphicsList = QStringLiteral("GraphicsList"); // `GraphicsListKey`
inline const QString Layers = QStringLiteral("Layers");             // `LayersKey`
inline const QString HPages = QStringLiteral("HPages");
inline const QString VPages = QStringLiteral("VPages");
inline const QString UniqueID = QStringLiteral("UniqueID");
inline const QString CanvasUUID = QStringLiteral("CanvasUUID");
inline const QString CanvasSize = QStringLiteral("CanvasSize");
inline const QString SizingMode = QStringLiteral("SizingMode");
inline const QString ActiveLayerIndex = QStringLiteral("ActiveLayerIndex");
inline const QString CombinedLayers = QStringLiteral("CombinedLayers"); // `CombinedLayersKey`
inline const QString ExportShapes = QStringLiteral("ExportShapes");     // `ExportShapesKey`

// Layer ------------------------------------------------------------------------------------
inline const QString Name = QStringLiteral("Name");                 // `ModelNameKey`
inline const QString LayerID = QStringLiteral("LayerID");
inline const QString LayerClones = QStringLiteral("LayerClones");
inline const QString MasterSheetID = QStringLiteral("MasterSheetID");
inline const QString CombinedIndex = QStringLiteral("CombinedIndex");
// This string and the next two differ from their constants: "View", "Print" and "Lock". Searching
// a document for the constant's name finds nothing.
inline const QString Visible = QStringLiteral("View");
inline const QString Printable = QStringLiteral("Print");
inline const QString LayerLocked = QStringLiteral("Lock");
inline const QString Artboard = QStringLiteral("Artboard");
inline const QString Opacity = QStringLiteral("Opacity");

// Graphic ----------------------------------------------------------------------------------
inline const QString Class = QStringLiteral("Class");
inline const QString UID = QStringLiteral("ID");                    // `UIDKey`
// Holds a position in the canvas's list of layers, so the layers must be known before a graphic
// can be placed.
inline const QString LayerIndex = QStringLiteral("LayerIndex");     // `LayerIndexKey`
// Takes the part of LayerIndex in a list of layers; one letter away from Layers, which is a
// different key.
inline const QString Layer = QStringLiteral("Layer");               // `LayerKey`
inline const QString Bounds = QStringLiteral("Bounds");
inline const QString Rotation = QStringLiteral("Rotation");
inline const QString FlipH = QStringLiteral("FlipH");
inline const QString FlipV = QStringLiteral("FlipV");
// A graphic uses "Locked" and a layer "Lock", so exchanging the two constants would compile and
// then miss the stored value.
inline const QString Locked = QStringLiteral("Locked");
inline const QString Hidden = QStringLiteral("Hidden");
inline const QString Notes = QStringLiteral("Notes");
inline const QString Text = QStringLiteral("Text");
inline const QString Labels = QStringLiteral("Labels");
inline const QString Label = QStringLiteral("Label");
inline const QString Link = QStringLiteral("Link");
inline const QString Style = QStringLiteral("Style");
inline const QString Shape = QStringLiteral("Shape");               // `ShapeKey`
inline const QString Graphics = QStringLiteral("Graphics");

// Package ----------------------------------------------------------------------------------
inline const QString PackageDataFile = QStringLiteral("data.plist");
inline const QString PackageQuickLookFolder = QStringLiteral("QuickLook");

} // namespace PlistKeys
