#pragma once
// Outliner items on the clipboard, and what the outliner import plug-in offers for pasting
// them: a converter that reads the items into an outline dictionary and a builder that makes
// the shapes and lines of that outline in a canvas. The application finds both by class name
// in the plug-in; it never links the plug-in.
//
// The items travel as one outliner document: its file's bytes (XML, or gzip- or
// bzip2-compressed XML), or a package zipped with its "contents.xml". Anything else under the
// items type is no outliner document.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Plist.h>

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

class VTModel;

namespace OutlinerPasteboard {

/// The clipboard type of the outliner's items.
inline const QString ItemsType = QStringLiteral("com.vantaworks.treelane.pboard.items-v3");
/// The outliner import plug-in and the classes it makes for a paste.
inline const QString PluginIdentifier = QStringLiteral("com.vantaworks.VantaTavlo.filter.Treelane");
inline const QString ConverterClassName = QStringLiteral("VTOutlinerXMLConverter");
inline const QString ImporterClassName = QStringLiteral("TPOutlinerImport");
/// The most bytes the items may have.
inline constexpr qsizetype MaximumItemsBytes = 256ll * 1024 * 1024;

/// The outliner document the items hold.
struct TAVLOSHAPES_EXPORT FileWrapper
{
    QByteArray contents;
    bool isZippedPackage = false;

    /// The document of the items' data; none when the data is empty, too large or no
    /// outliner document.
    static std::optional<FileWrapper> fromSerializedRepresentation(const QByteArray &data);
};

} // namespace OutlinerPasteboard

/// Reads outliner items into an outline dictionary.
class OutlinerXMLConverting
{
public:
    virtual ~OutlinerXMLConverting() = default;
    /// The outline of the document; none when it cannot be read.
    virtual std::optional<PlistDictionary> loadXMLFromFileWrapper(const OutlinerPasteboard::FileWrapper &wrapper) = 0;
};

/// Builds an outline dictionary's shapes and lines in a canvas.
class OutlinerImporting
{
public:
    virtual ~OutlinerImporting() = default;
    virtual void setModel(VTModel *model) = 0;
    /// Adds the outline's shapes and lines to the canvas (nothing for no outline); answers them.
    virtual GraphicList loadOutlineDictionary(const std::optional<PlistDictionary> &dictionary) = 0;
};

#define OutlinerXMLConverting_iid "com.vantaworks.tavloshapes.OutlinerXMLConverting/1.0"
#define OutlinerImporting_iid "com.vantaworks.tavloshapes.OutlinerImporting/1.0"
Q_DECLARE_INTERFACE(OutlinerXMLConverting, OutlinerXMLConverting_iid)
Q_DECLARE_INTERFACE(OutlinerImporting, OutlinerImporting_iid)
