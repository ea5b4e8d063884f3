#include "ToolCatalogue.h"

#include "BasicTools.h"
#include "CreationTools.h"
#include "EditingTools.h"

namespace {

using Factory = std::function<std::unique_ptr<VTTool>()>;

template<typename T>
Factory factory()
{
    return [] { return std::make_unique<T>(); };
}

const QHash<QString, Factory> &factories()
{
    static const QHash<QString, Factory> table = {
        {QStringLiteral("VTSelectionTool"), factory<VTSelectionTool>()},
        {QStringLiteral("VTShapeTool"), factory<VTShapeTool>()},
        {QStringLiteral("VTConnectionTool"), factory<VTConnectionTool>()},
        {QStringLiteral("VTLineTool"), factory<VTLineTool>()},
        {QStringLiteral("VTTextTool"), factory<VTTextTool>()},
        {QStringLiteral("VTPenTool"), factory<VTPenTool>()},
        {QStringLiteral("VTBezierPointsTool"), factory<VTBezierPointsTool>()},
        {QStringLiteral("VTArtboardTool"), factory<VTArtboardTool>()},
        {QStringLiteral("VTDiagramTool"), factory<VTDiagramTool>()},
        {QStringLiteral("VTStyleTool"), factory<VTStyleTool>()},
        {QStringLiteral("VTStampTool"), factory<VTStampTool>()},
        {QStringLiteral("VTMagnetTool"), factory<VTMagnetTool>()},
        {QStringLiteral("VTZoomTool"), factory<VTZoomTool>()},
        {QStringLiteral("VTHandTool"), factory<VTHandTool>()},
        {QStringLiteral("VTBrowseTool"), factory<VTBrowseTool>()},
        {QStringLiteral("VTDividerTool"), factory<VTDividerTool>()},
    };
    return table;
}

} // namespace

namespace ToolCatalogue {

std::unique_ptr<VTTool> makeTool(const QString &className)
{
    const auto found = factories().constFind(className);
    return found == factories().constEnd() ? nullptr : (*found)();
}

const QStringList &defaultOrdering()
{
    static const QStringList order = {
        QStringLiteral("VTSelectionTool"), QStringLiteral("VTShapeTool"),    QStringLiteral("VTConnectionTool"),
        QStringLiteral("VTLineTool"),      QStringLiteral("VTTextTool"),     QStringLiteral("VTPenTool"),
        QStringLiteral("VTBezierPointsTool"), QStringLiteral("VTDividerTool"), QStringLiteral("VTDiagramTool"),
        QStringLiteral("VTStyleTool"),     QStringLiteral("VTStampTool"),    QStringLiteral("VTMagnetTool"),
        QStringLiteral("VTZoomTool"),      QStringLiteral("VTHandTool"),     QStringLiteral("VTBrowseTool"),
        QStringLiteral("VTArtboardTool"),
    };
    return order;
}

const QHash<QString, QString> &factoryHotKeys()
{
    static const QHash<QString, QString> keys = {
        {QStringLiteral("Artboard"), QStringLiteral("A")},     {QStringLiteral("Action"), QStringLiteral("B")},
        {QStringLiteral("Connection"), QStringLiteral("C")},   {QStringLiteral("Diagramming"), QStringLiteral("D")},
        {QStringLiteral("Hand"), QStringLiteral(" ")},         {QStringLiteral("Line"), QStringLiteral("L")},
        {QStringLiteral("Magnet"), QStringLiteral("M")},       {QStringLiteral("Pen"), QStringLiteral("E")},
        {QStringLiteral("Point Editor"), QStringLiteral("F")}, {QStringLiteral("Rubber Stamp"), QStringLiteral("R")},
        {QStringLiteral("Selection"), QStringLiteral("V")},    {QStringLiteral("Shape"), QStringLiteral("S")},
        {QStringLiteral("Style Brush"), QStringLiteral("W")},  {QStringLiteral("Text"), QStringLiteral("T")},
        {QStringLiteral("Zoom"), QStringLiteral("Z")},
    };
    return keys;
}

} // namespace ToolCatalogue
