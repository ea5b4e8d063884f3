/*
 * Creates an XML document with a namespaced root, then hangs elements, attributes, text and cells
 * on it through static helpers that work on whatever node they are given. A new element takes its
 * parent's namespace, so a tree grown from the root stays in one namespace. A lookup table, built
 * on first use, tells which section element a cell name belongs in, and its result can go straight
 * to group() before the cell is added. The finished tree is turned into bytes by a separate
 * function that leaves the document with its owner.
 */
#include "VdxBuilder.h"

#include <QtCore/QHash>

#include <libxml/xmlsave.h>

namespace {
// libxml2 reads these bytes as UTF-8, so text from a QString has to go through toUtf8() first.
const xmlChar *x(const char *text) { return reinterpret_cast<const xmlChar *>(text); }

// Turns the readable list of sections inside out, so that a cell name finds its section. The
// stored pointers refer to string literals and stay valid for the whole run.
QHash<QString, const char *> buildCellGroups()
{
    const std::initializer_list<std::pair<const char *, const char *>> groups {
        {"XForm", "PinX PinY Width Height LocPinX LocPinY Angle FlipX FlipY ResizeMode"},
        {"XForm1D", "BeginX BeginY EndX EndY"},
        {"Line", "LineWeight LineColor LinePattern Rounding EndArrowSize BeginArrow EndArrow LineCap BeginArrowSize LineColorTrans CompoundType"},
        {"Fill", "FillForegnd FillBkgnd FillPattern ShdwForegnd ShdwBkgnd ShdwPattern FillForegndTrans FillBkgndTrans ShdwForegndTrans "
                 "ShdwBkgndTrans ShapeShdwType ShapeShdwOffsetX ShapeShdwOffsetY ShapeShdwObliqueAngle ShapeShdwScaleFactor"},
        {"TextXForm", "TxtPinX TxtPinY TxtWidth TxtHeight TxtLocPinX TxtLocPinY TxtAngle"},
        {"TextBlock", "LeftMargin RightMargin TopMargin BottomMargin VerticalAlign TextBkgnd DefaultTabStop TextDirection TextBkgndTrans"},
        {"Protection", "LockWidth LockHeight LockMoveX LockMoveY LockAspect LockDelete LockBegin LockEnd LockRotate LockCrop LockVtxEdit "
                       "LockTextEdit LockFormat LockGroup LockCalcWH LockSelect LockCustProp"},
        {"Misc", "NoObjHandles NonPrinting NoCtlHandles NoAlignBox UpdateAlignBox HideText DynFeedback GlueType WalkPreference BegTrigger "
                 "EndTrigger ObjType Comment IsDropSource NoLiveDynamics LocalizeMerge Calendar LangID ShapeKeywords DropOnPageScale"},
        {"Layout", "ShapePermeableX ShapePermeableY ShapePermeablePlace ShapeFixedCode ShapePlowCode ShapeRouteStyle ConFixedCode "
                   "ConLineJumpCode ConLineJumpStyle ConLineJumpDirX ConLineJumpDirY ShapePlaceFlip ConLineRouteExt ShapeSplit ShapeSplittable"},
        {"PageProps", "PageWidth PageHeight ShdwOffsetX ShdwOffsetY PageScale DrawingScale DrawingSizeType DrawingScaleType InhibitSnap "
                      "UIVisibility ShdwType ShdwObliqueAngle ShdwScaleFactor DrawingResizeType PageLockReplace PageLockDuplicate"},
        {"PageLayout", "ResizePage EnableGrid DynamicsOff CtrlAsInput PlaceStyle RouteStyle PlaceDepth PlowCode LineJumpCode LineJumpStyle "
                       "PageLineJumpDirX PageLineJumpDirY LineToNodeX LineToNodeY BlockSizeX BlockSizeY AvenueSizeX AvenueSizeY LineToLineX "
                       "LineToLineY LineJumpFactorX LineJumpFactorY LineAdjustFrom LineAdjustTo PlaceFlip LineRouteExt PageShapeSplit"},
        {"PrintProps", "PageLeftMargin PageRightMargin PageTopMargin PageBottomMargin ScaleX ScaleY PagesX PagesY CenterX CenterY OnPage "
                       "PrintGrid PrintPageOrientation PaperKind PaperSource"},
        {"RulerGrid", "XRulerDensity YRulerDensity XRulerOrigin YRulerOrigin XGridDensity YGridDensity XGridSpacing YGridSpacing XGridOrigin YGridOrigin"},
        {"Event", "TheData TheText EventDblClick EventXFMod EventDrop"},
        {"Group", "SelectMode DisplayMode IsDropTarget IsSnapTarget IsTextEditTarget DontMoveChildren"},
        {"Image", "Gamma Contrast Brightness Sharpen Blur Denoise Transparency"},
        {"Foreign", "ImgOffsetX ImgOffsetY ImgWidth ImgHeight"},
        {"Help", "HelpTopic Copyright"},
        {"StyleProp", "EnableLineProps EnableFillProps EnableTextProps HideForApply"},
    };
    QHash<QString, const char *> table;
    // Names are split at single spaces. A long list made of several literals needs the space at
    // each joint, or two names would fuse into one that is never found.
    for (const auto &[group, cells] : groups)
        for (const QString &cellName : QString::fromLatin1(cells).split(QLatin1Char(' ')))
            table.insert(cellName, group);
    return table;
}
}

VdxBuilder::VdxBuilder()
{
    m_document.reset(xmlNewDoc(x("1.0")));
    m_root = xmlNewNode(nullptr, x("VisioDocument"));
    // From here the document owns the root; m_root is only a borrowed pointer and dies with the
    // document, also after take() has handed it over.
    xmlDocSetRootElement(m_document.get(), m_root);
    // A null prefix makes this the default namespace. Declaring it does not put the root in it,
    // hence the separate xmlSetNs; append() then passes it on to children.
    xmlSetNs(m_root, xmlNewNs(m_root, x("http://schemas.microsoft.com/visio/2003/core"), nullptr));
}

xmlNodePtr VdxBuilder::append(xmlNodePtr parent, const char *name)
{
    // Content stays null because xmlNewChild would read it as markup with entities; text goes in
    // through appendText().
    return xmlNewChild(parent, parent->ns, x(name), nullptr);
}

xmlNodePtr VdxBuilder::group(xmlNodePtr parent, const char *name)
{
    // Looks at direct children only, so a section of the same name deeper in the tree is not
    // picked up.
    for (xmlNodePtr child = parent->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, x(name)))
            return child;
    return append(parent, name);
}

void VdxBuilder::setAttribute(xmlNodePtr node, const char *name, const QString &value)
{
    // Replaces the value when the attribute already exists.
    xmlSetProp(node, x(name), x(value.toUtf8().constData()));
}

void VdxBuilder::appendText(xmlNodePtr node, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // Takes raw text and adds it after existing content; characters such as & and < are escaped
    // when the document is written.
    xmlNodeAddContentLen(node, x(utf8.constData()), int(utf8.size()));
}

xmlNodePtr VdxBuilder::cell(xmlNodePtr parent, const QString &name, const QString &value, const QString &unit, const QString &formula)
{
    const QByteArray elementName = name.toUtf8();
    // A name that cannot be an XML element name, such as "1A" or "a:b", adds nothing and gives
    // null, so callers must be ready for null.
    if (xmlValidateNCName(x(elementName.constData()), 0) != 0)
        return nullptr;
    xmlNodePtr node = append(parent, elementName.constData());
    if (!unit.isEmpty())
        setAttribute(node, "Unit", unit);
    if (!formula.isEmpty())
        setAttribute(node, "F", formula);
    appendText(node, value);
    return node;
}

const char *VdxBuilder::groupForCell(const QString &cellName)
{
    static const QHash<QString, const char *> table = buildCellGroups();
    return table.value(cellName, nullptr);
}

QByteArray vdxToBytes(xmlDoc *document)
{
    xmlChar *text = nullptr;
    int size = 0;
    // Format 0 adds no indentation, which would otherwise put white space into the content. If the
    // dump fails, text stays null and size 0, and the result is empty.
    xmlDocDumpFormatMemoryEnc(document, &text, &size, "UTF-8", 0);
    const QByteArray bytes(reinterpret_cast<const char *>(text), size);
    // The buffer belongs to libxml2's allocator; the byte array above already holds its own copy.
    xmlFree(text);
    return bytes;
}
