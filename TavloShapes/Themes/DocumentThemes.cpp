/*
 * Decides whether a theme can be used in a document as it is or must be copied first. With a null
 * portfolio no theme counts as the document's, so takeIn() copies it; a null theme comes back
 * null.
 */
#include <TavloShapes/Themes/DocumentThemes.h>

#include <TavloShapes/Model/VTPortfolio.h>

namespace DocumentThemes {

bool isThemeOfDocument(const VTPortfolio *portfolio, const VTModelPtr &theme)
{
    if (!portfolio || !theme)
        return false;
    if (portfolio->sharedTheme() == theme)
        return true;
    // Canvases of scope 0 are passed over: they follow the shared theme, which was compared above.
    for (const std::vector<VTModelPtr> *canvases : {&portfolio->models(), &portfolio->masterModels()})
        for (const VTModelPtr &canvas : *canvases)
            if (canvas && canvas->themeScope() != 0 && canvas->theme() == theme)
                return true;
    return false;
}

VTModelPtr takeIn(const VTPortfolio *portfolio, const VTModelPtr &theme)
{
    if (!theme || isThemeOfDocument(portfolio, theme))
        return theme;
    return theme->themeCopy();
}

} // namespace DocumentThemes
