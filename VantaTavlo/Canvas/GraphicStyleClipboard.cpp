#include "GraphicStyleClipboard.h"

#include <TavloUI/Styles/VTStyleMatrix.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Plist.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace {
/// Every kind of style a graphic has.
constexpr StyleTypeMask AllStyleTypes = 0xFFFFFF;
} // namespace

void GraphicStyleClipboard::copyStyleOf(const Graphic &graphic)
{
    PlistDictionary style;
    graphic.addStyle(AllStyleTypes, style);
    auto *data = new QMimeData;
    data->setData(VTStyleMatrix::GraphicStyleType, PlistIO::write(Plist(style), PlistIO::Format::Binary));
    QGuiApplication::clipboard()->setMimeData(data);
}
