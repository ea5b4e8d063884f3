/*
 * Writes a canvas's page, margin, autosizing, alignment and spacing settings into its property
 * list and reads them back. encode leaves out values equal to the defaults it compares with, and
 * decode calls a setter only for a key that is present and acceptable. A left-out key therefore
 * keeps whatever the model holds, so decode counts on a model that still has its defaults. Both
 * directions share the key constants and the margin table. Printing on one page and the magnet set
 * belong to the appearance settings and are passed over when the model has none.
 */
#include "CanvasPageCoding.h"

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Graphics/VTMagnetSet.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <limits>

namespace {

const QString PageOrientationKey = QStringLiteral("PageOrientation");
const QString CustomMarginsKey = QStringLiteral("CustomMargins");
const QString AutosizingBehaviorKey = QStringLiteral("AutosizingBehavior");
const QString AutosizingMarginKey = QStringLiteral("AutosizingMargin");
const QString SizeInPagesKey = QStringLiteral("SizeInPages");
const QString PrintOnOnePageKey = QStringLiteral("PrintOnOnePage");
const QString DefaultMagnetSetKey = QStringLiteral("DefaultMagnetSet");
const QString RowAlignmentKey = QStringLiteral("RowAlignment");
const QString ColumnAlignmentKey = QStringLiteral("ColumnAlignment");
const QString RowSpacingKey = QStringLiteral("RowSpacing");
const QString ColumnSpacingKey = QStringLiteral("ColumnSpacing");

// Ties a key to the getter and setter of one margin, so that encode and decode loop over the same
// table and a further margin needs only a row.
struct MarginKey
{
    QString key;
    double (VTModel::*get)() const;
    void (VTModel::*set)(double);
};

const MarginKey marginKeys[] = {
    {QStringLiteral("LeftMargin"), &VTModel::leftMargin, &VTModel::setLeftMargin},
    {QStringLiteral("RightMargin"), &VTModel::rightMargin, &VTModel::setRightMargin},
    {QStringLiteral("TopMargin"), &VTModel::topMargin, &VTModel::setTopMargin},
    {QStringLiteral("BottomMargin"), &VTModel::bottomMargin, &VTModel::setBottomMargin},
};

// A number of the dictionary (integer or real), or null.
std::optional<double> numberValue(const PlistDictionary &plist, const QString &key)
{
    // Whole numbers may be stored as integers, so both kinds are accepted. An absent key, another
    // type, NaN or infinity gives null, and the callers then leave the model alone.
    const Plist &value = plist.value(key);
    if (value.isInteger())
        return double(value.toInteger());
    if (value.isReal() && std::isfinite(value.toReal()))
        return value.toReal();
    return std::nullopt;
}

} // namespace

namespace CanvasPageCoding {

void encode(const VTModel &model, PlistDictionary &plist)
{
    if (model.pageOrientation() != 0)
        plist.insert(PageOrientationKey, model.pageOrientation());
    if (model.customMargins())
        plist.insert(CustomMarginsKey, true);
    // The getter is called through its member pointer; a margin of 0 is left out.
    for (const MarginKey &margin : marginKeys)
        if ((model.*margin.get)() != 0.0)
            plist.insert(margin.key, (model.*margin.get)());
    // AutosizeAll is the value that goes unwritten, and also the highest one decode accepts.
    if (model.autosizingBehavior() != VTModel::AutosizeAll)
        plist.insert(AutosizingBehaviorKey, model.autosizingBehavior());
    if (model.autosizingMargin() != 0)
        plist.insert(AutosizingMarginKey, model.autosizingMargin());
    if (model.canvasSizeIsMeasuredInPages())
        plist.insert(SizeInPagesKey, true);
    if (const auto settings = model.appearanceSettings()) {
        if (settings->printCanvasOnOnePage())
            plist.insert(PrintOnOnePageKey, true);
        if (settings->defaultMagnetSet() != 0)
            plist.insert(DefaultMagnetSetKey, settings->defaultMagnetSet());
    }
    // From here on the model's own constants mark what to leave out. Changing one of them would
    // change the meaning of files already written without the key.
    if (model.rowAlignment() != VTModel::defaultAlignment)
        plist.insert(RowAlignmentKey, model.rowAlignment());
    if (model.columnAlignment() != VTModel::defaultAlignment)
        plist.insert(ColumnAlignmentKey, model.columnAlignment());
    if (model.spaceBetweenObjectsInRow() != VTModel::defaultObjectSpacing)
        plist.insert(RowSpacingKey, model.spaceBetweenObjectsInRow());
    if (model.spaceBetweenObjectsInColumn() != VTModel::defaultObjectSpacing)
        plist.insert(ColumnSpacingKey, model.spaceBetweenObjectsInColumn());
}

void decode(VTModel &model, const PlistDictionary &plist)
{
    // Converting a double beyond the range of int is undefined in C++, so the autosizing margin is
    // held against this limit before its cast.
    constexpr double intLimit = double(std::numeric_limits<int>::max());
    if (auto orientation = numberValue(plist, PageOrientationKey))
        model.setPageOrientation(int(*orientation));
    // A flag may be stored as a boolean or as an integer; with any other type the model keeps its
    // setting.
    if (const Plist &flag = plist.value(CustomMarginsKey); flag.isBoolean() || flag.isInteger())
        model.setCustomMargins(flag.toBool());
    for (const MarginKey &margin : marginKeys)
        if (auto points = numberValue(plist, margin.key))
            (model.*margin.set)(*points);
    // An out-of-range behaviour is dropped, not moved to the nearest valid one as the alignments
    // below are.
    if (auto behavior = numberValue(plist, AutosizingBehaviorKey); behavior && *behavior >= 0 && *behavior <= double(VTModel::AutosizeAll))
        model.setAutosizingBehavior(int(*behavior));
    // The cast cuts toward zero: 12.7 reads as 12 and -12.7 as -12.
    if (auto margin = numberValue(plist, AutosizingMarginKey); margin && std::abs(*margin) <= intLimit)
        model.setAutosizingMargin(int(*margin));
    if (const Plist &flag = plist.value(SizeInPagesKey); flag.isBoolean() || flag.isInteger())
        model.setCanvasSizeIsMeasuredInPages(flag.toBool());
    if (const auto settings = model.appearanceSettings()) {
        if (const Plist &flag = plist.value(PrintOnOnePageKey); flag.isBoolean() || flag.isInteger())
            settings->setPrintCanvasOnOnePage(flag.toBool());
        // Only the sets a picker offers; anything else reads as none.
        if (auto code = numberValue(plist, DefaultMagnetSetKey)) {
            const auto &offered = VTMagnetSet::offeredCodes();
            // The second test refuses fractions: 2.5 is cut to 2, which no longer equals 2.5.
            if (std::find(offered.begin(), offered.end(), int(*code)) != offered.end() && double(int(*code)) == *code)
                settings->setDefaultMagnetSet(int(*code));
        }
    }
    // Clamping comes before the cast, so the cast is always in range: 7 becomes 3, -4 becomes -1,
    // and 1.9 is cut to 1.
    if (auto alignment = numberValue(plist, RowAlignmentKey))
        model.setRowAlignment(int(std::clamp(*alignment, -1.0, 3.0)));
    if (auto alignment = numberValue(plist, ColumnAlignmentKey))
        model.setColumnAlignment(int(std::clamp(*alignment, -1.0, 3.0)));
    // Spacings stay real numbers, so fractions survive a save and a load.
    if (auto spacing = numberValue(plist, RowSpacingKey))
        model.setSpaceBetweenObjectsInRow(*spacing);
    if (auto spacing = numberValue(plist, ColumnSpacingKey))
        model.setSpaceBetweenObjectsInColumn(*spacing);
}

} // namespace CanvasPageCoding
