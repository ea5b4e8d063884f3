#pragma once
// A document's canvases as one Visio 2003 XML drawing: document settings, print set-up,
// colours and fonts, one page per canvas with its layers, shapes and connections, and the
// windows the document was shown in.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>
#include <vector>

class LineGraphic;
class QXmlStreamWriter;
class VTConnection;
class VTModel;
class VTPortfolio;
struct PrintInfo;

class VANTATAVLOAPP_EXPORT VTVisioXMLExportFilter
{
public:
    static inline const QString CoreNamespace = QStringLiteral("http://schemas.microsoft.com/visio/2003/core");

    /// What a document window showed, taken on the main thread when the export was planned.
    struct WindowState
    {
        int pageIndex = 0;
        QRectF visibleRect;
        double zoomLevel = 1.0;
        bool rulersVisible = false;
        bool gridVisible = false;
        bool pageBreaksVisible = false;
        bool snapsToGrid = false;
        bool zoomed = false;
        bool miniaturized = false;
    };

    VTVisioXMLExportFilter();
    ~VTVisioXMLExportFilter();

    void setWindowStates(std::vector<WindowState> windows) { m_windows = std::move(windows); }
    std::optional<QByteArray> dataForPortfolio(const VTPortfolio &portfolio);

    // Shared routines, public for the tests ----------------------------------------------------
    /// The colour's index in the default colour table, else "#rrggbb"; "0" for none.
    static QString stringForColor(const std::optional<QColor> &color);
    /// 1 - alpha; 0 for none.
    static double alphaForColor(const std::optional<QColor> &color);
    /// The text of a name: characters XML cannot hold dropped; names made only of white space
    /// keep it as private-use characters (which survive the readers' trimming).
    static QString escapedName(const QString &name);
    /// The Windows paper code of a portrait size in points, or 0.
    static int windowsPaperCode(const QSizeF &portraitPoints);
    static QPointF averageShadowVector(const VTModel &canvas);

private:
    struct FontEntry
    {
        QString name;
        /// The family's PANOSE-1 numbers, when it has them.
        std::optional<QString> panose;
        bool operator==(const FontEntry &) const = default;
    };
    void writePage(QXmlStreamWriter &xml, VTModel &canvas, int index, const PrintInfo &print);
    /// `container` is the page's frame, or the unturned frame of the group holding the graphics.
    void writeGraphics(QXmlStreamWriter &xml, const GraphicList &graphics, VTModel &canvas, const QRectF &container);
    void writeGraphic(QXmlStreamWriter &xml, const GraphicPtr &graphic, VTModel &canvas, const QRectF &container,
                      const Graphic *alias = nullptr);
    void writeText(QXmlStreamWriter &xml, const Graphic &source, VTModel &canvas, bool labelText);
    struct LineRecord
    {
        QString shapeID;
        std::vector<QPointF> points;
        GraphicPtr tailTarget;
        int tailInfo = 0;
        GraphicPtr headTarget;
        int headInfo = 0;
    };
    void writeConnect(QXmlStreamWriter &xml, const LineRecord &line, bool head);
    int fontID(const QString &family);

    quint64 m_globalGraphicIndex = 0;
    std::vector<FontEntry> m_documentFontEntries;
    bool m_pageSizeWasAvailableInWindows = false;
    QHash<const Graphic *, QString> m_modelGraphicsTable;
    std::vector<LineRecord> m_modelLineGraphics;
    QRectF m_canvasRect;
    std::vector<WindowState> m_windows;
    /// Kept alive while a page is written: the split copies of graphics.
    GraphicList m_temporaries;
};
