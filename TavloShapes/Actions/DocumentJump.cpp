/*
 * Builds jumps, tests whether their target still exists, and converts them to and from property
 * lists. Targets are held weakly, so a jump can lose its target after it was built; isValid()
 * therefore works the answer out on each call, and the jump type decides which fields it looks at.
 * Reading back needs a portfolio to turn identifiers into objects. A jump whose target is not
 * found there is still returned, and isValid() tells it apart.
 */
#include "DocumentJump.h"

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <cmath>

namespace {

PlistArray numbers(std::initializer_list<double> values)
{
    PlistArray list;
    for (double v : values)
        list.push_back(v);
    return list;
}

// All or nothing: a wrong count, an entry that is no number, an infinity or a NaN rejects the
// whole list, and the caller then keeps its default. With a count of 2, [10, 20] is accepted while
// [10] and [10, 20, 30] are not.
std::optional<std::vector<double>> readNumbers(const Plist &value, size_t count)
{
    const PlistArray &list = value.toArray();
    if (list.size() != count)
        return std::nullopt;
    std::vector<double> result;
    for (const Plist &v : list) {
        if (!v.isNumber() || !std::isfinite(v.toReal()))
            return std::nullopt;
        result.push_back(v.toReal());
    }
    return result;
}

// Casting a number outside 1 to 3 would give a region that has no enumerator, so 0 or 7 becomes
// AsIs while 2 stays EntireCanvas.
CanvasJumpRegion regionFrom(qint64 raw)
{
    return raw >= 1 && raw <= 3 ? CanvasJumpRegion(raw) : CanvasJumpRegion::AsIs;
}

} // namespace

DocumentJump DocumentJump::previousModelJumpWithRegion(CanvasJumpRegion region)
{
    DocumentJump jump;
    jump.m_type = DocumentJumpType::PreviousModel;
    jump.m_region = region;
    return jump;
}

DocumentJump DocumentJump::nextModelJumpWithRegion(CanvasJumpRegion region)
{
    DocumentJump jump;
    jump.m_type = DocumentJumpType::NextModel;
    jump.m_region = region;
    return jump;
}

DocumentJump::DocumentJump(const std::shared_ptr<VTModel> &model, CanvasJumpRegion region)
    : m_type(DocumentJumpType::GivenModel)
    , m_region(region)
    , m_model(model)
{
}

DocumentJump DocumentJump::toGraphic(const GraphicPtr &graphic)
{
    DocumentJump jump;
    jump.m_type = DocumentJumpType::HighlightObject;
    jump.m_graphic = graphic;
    // The model is recorded too because fromPropertyList() can find a graphic only inside a model
    // it has found first.
    if (graphic && graphic->model())
        jump.m_model = graphic->model()->weak_from_this();
    return jump;
}

DocumentJump DocumentJump::toPoint(const std::shared_ptr<VTModel> &model, const QPointF &center)
{
    DocumentJump jump;
    jump.m_type = DocumentJumpType::CenterOnPoint;
    jump.m_model = model;
    jump.m_center = center;
    return jump;
}

bool DocumentJump::isValid() const
{
    switch (m_type) {
    case DocumentJumpType::PreviousModel:
    case DocumentJumpType::NextModel:
        return true;
    case DocumentJumpType::GivenModel:
    case DocumentJumpType::CenterOnPoint:
        return model() && !model()->isInvalid();
    case DocumentJumpType::HighlightObject:
        // Being alive is not enough: a graphic without a layer may still be held somewhere, but it
        // is no target.
        return graphic() && graphic()->layer();
    case DocumentJumpType::ZoomToRect:
        // QRectF::isEmpty() is true when the width or the height is zero or less, so the default
        // rectangle never makes a valid jump.
        return model() && !m_zoomRect.isEmpty();
    }
    return false;
}

PlistDictionary DocumentJump::propertyListRepresentation() const
{
    PlistDictionary plist{{QStringLiteral("Type"), int(m_type)}, {QStringLiteral("Region"), int(m_region)}};
    // Identifiers are written only while their object is alive; otherwise the key is left out and
    // the jump reads back without that target.
    if (auto m = model())
        plist.insert(QStringLiteral("ModelID"), m->uniqueID());
    if (auto g = graphic())
        plist.insert(QStringLiteral("GraphicID"), g->uniqueID());
    if (m_type == DocumentJumpType::CenterOnPoint)
        plist.insert(QStringLiteral("CenterPoint"), numbers({m_center.x(), m_center.y()}));
    if (m_type == DocumentJumpType::ZoomToRect)
        plist.insert(QStringLiteral("ZoomRect"),
                     numbers({m_zoomRect.x(), m_zoomRect.y(), m_zoomRect.width(), m_zoomRect.height()}));
    return plist;
}

std::optional<DocumentJump> DocumentJump::fromPropertyList(const PlistDictionary &plist, VTPortfolio *portfolio)
{
    const qint64 type = plist.integerValue(u"Type", 0);
    if (type < 1 || type > 6)
        return std::nullopt;
    DocumentJump jump;
    jump.m_type = DocumentJumpType(type);
    jump.m_region = regionFrom(plist.integerValue(u"Region", 1));
    VTModel *model = nullptr;
    const Plist &modelID = plist.value(u"ModelID");
    // The range is tested before narrowing to int, since 4294967297 would otherwise turn into 1
    // and find an unrelated model.
    if (portfolio && modelID.isInteger() && modelID.toInteger() > 0 && modelID.toInteger() <= INT_MAX)
        model = portfolio->modelWithUniqueID(int(modelID.toInteger()));
    if (model)
        jump.m_model = model->weak_from_this();
    const Plist &graphicID = plist.value(u"GraphicID");
    if (model && graphicID.isInteger() && graphicID.toInteger() > 0 && graphicID.toInteger() <= INT_MAX)
        if (Graphic *graphic = model->getGraphicForUniqueID(int(graphicID.toInteger())))
            jump.m_graphic = graphic->weak_from_this();
    if (auto c = readNumbers(plist.value(u"CenterPoint"), 2))
        jump.m_center = QPointF((*c)[0], (*c)[1]);
    if (auto r = readNumbers(plist.value(u"ZoomRect"), 4))
        jump.m_zoomRect = QRectF((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
    return jump;
}

// Targets are compared by the objects that are alive now, so two jumps whose different graphics
// have both been destroyed no longer differ in that respect.
bool DocumentJump::operator==(const DocumentJump &other) const
{
    return m_type == other.m_type && m_region == other.m_region && model() == other.model() &&
           graphic() == other.graphic() && m_center == other.m_center && m_zoomRect == other.m_zoomRect;
}
