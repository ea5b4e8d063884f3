#include "ThemeCoding.h"

#include <TavloShapes/FileFormat/ModelCoding.h>

namespace ThemeCoding {

PlistDictionary propertyListRepresentation(const VTModel &theme, PropertyListExportContext &context)
{
    return ModelCoding::propertyListRepresentation(theme, context);
}

VTModelPtr themeWithPropertyListRepresentation(const PlistDictionary &plist, PropertyListImportContext &context,
                                               VTPortfolio *portfolio, Error *error)
{
    auto theme = std::make_shared<VTModel>();
    theme->setPortfolio(portfolio);
    if (!ModelCoding::loadPropertyListRepresentation(*theme, plist, context, error))
        return nullptr;
    theme->setIsTheme(true);
    theme->linkVariantsToBaseStyle();
    return theme;
}

} // namespace ThemeCoding
