#include "StyleTypeIdentifiers.h"

#include <TavloShapes/FileFormat/DragIdentities.h>
#include <TavloShapes/Themes/ThemeManager.h>

#include <QtCore/QtGlobal>

namespace {

const VFType &declaredType(const QString &identifier)
{
    const VFType *type = VFTypeRegistry::shared().typeForIdentifier(identifier);
    if (!type)
        qFatal("The type %s is not declared", qPrintable(identifier));
    return *type;
}

} // namespace

namespace UTType {

// Function-local statics: made once, the first use on any thread waiting for it.
const VFType &shapeStyle()
{
    static const VFType &type = declaredType(DragIdentities::ShapeStyleType);
    return type;
}

const VFType &lineStyle()
{
    static const VFType &type = declaredType(DragIdentities::LineStyleType);
    return type;
}

const VFType &textStyle()
{
    static const VFType &type = declaredType(DragIdentities::TextStyleType);
    return type;
}

const VFType &themeVariant()
{
    static const VFType &type = declaredType(DragIdentities::ThemeVariantType);
    return type;
}

const VFType &theme()
{
    static const VFType &type = declaredType(ThemeManager::TavloThemeUTType);
    return type;
}

} // namespace UTType
