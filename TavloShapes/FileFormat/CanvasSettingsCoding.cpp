/*
 * Moves the grid, guides and layout settings between a canvas and its dictionary. The three are
 * handled independently, so a missing or wrong-typed one does not stop the others. Grid and layout
 * are converted whole by their own classes, while guides go one by one and their failures end in a
 * single warning.
 */
#include "CanvasSettingsCoding.h"

#include "PropertyListContexts.h"

#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QCoreApplication>

namespace {

const QString GridInfoKey = QStringLiteral("GridInfo");
const QString GuidesKey = QStringLiteral("Guides");
const QString LayoutInfoKey = QStringLiteral("LayoutInfo");

QString tr(const char *text)
{
    return QCoreApplication::translate("ModelCoding", text);
}

} // namespace

namespace CanvasSettingsCoding {

void encode(const VTModel &model, PlistDictionary &plist)
{
    if (auto grid = model.gridInfo())
        plist.insert(GridInfoKey, grid->propertyListRepresentation());
    const auto guides = model.allGuides();
    // An empty list is not written, so a canvas without guides has no key at all.
    if (!guides.empty()) {
        PlistArray list;
        for (const auto &guide : guides)
            list.push_back(guide->propertyListRepresentation());
        plist.insert(GuidesKey, list);
    }
    if (auto layout = model.layoutInfo())
        plist.insert(LayoutInfoKey, layout->propertyListRepresentation());
}

void decode(VTModel &model, const PlistDictionary &plist, PropertyListImportContext &context)
{
    if (plist.value(GridInfoKey).isDictionary())
        model.setGridInfo(GridInfo::fromPropertyList(plist.dictionaryValue(GridInfoKey), context.propertyListVersion()));
    if (plist.value(LayoutInfoKey).isDictionary())
        model.setLayoutInfo(LayoutInfo::fromPropertyList(plist.dictionaryValue(LayoutInfoKey)));
    const PlistArray &guides = plist.arrayValue(GuidesKey);
    // One flag covers entries over the limit, unreadable ones and those addGuide refuses. With
    // 10002 guides the first 10000 are tried and the last 2 dropped, which gives one warning
    // however many are lost.
    bool skipped = qsizetype(guides.size()) > MaximumGuides;
    for (qsizetype i = 0; i < std::min(qsizetype(guides.size()), MaximumGuides); ++i) {
        auto guide = VTManualGuide::fromPropertyList(guides[size_t(i)].toDictionary());
        if (!guide || !model.addGuide(guide))
            skipped = true;
    }
    if (skipped)
        context.addWarning(tr("Some guides could not be read and were left out."));
}

} // namespace CanvasSettingsCoding
