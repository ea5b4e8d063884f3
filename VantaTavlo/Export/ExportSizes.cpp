/*
 * Works out the scale, suffix and table texts of export size rows, converts rows to and from
 * stored pairs, and applies the edits of the sizes table. The row type holds one of two variants
 * and forwards each question to it. Edits check their row index, change the list and then notify,
 * while a rejected edit returns silently. The list keeps at least one row throughout.
 */
#include "ExportSizes.h"

#include <TavloShapes/Export/VTExportSettings.h>

#include <algorithm>
#include <cmath>

namespace {

// Infinities and NaN become 1, not the nearest bound. The clamp runs in double, before narrowing:
// 250 gives 100 and 0 gives 0.01.
float clampedScale(double scale)
{
    if (!std::isfinite(scale))
        return 1.0f;
    return float(std::clamp(scale, double(SmallestExportScale), double(LargestExportScale)));
}

QString integerText(double value)
{
    // Checked before rounding, as llround has no defined result for values that do not fit a long
    // long.
    if (!std::isfinite(value) || std::fabs(value) > 1e15)
        return QStringLiteral("-");
    return QString::number(static_cast<long long>(std::llround(value)));
}

/// A target side as the table shows it: the whole pixels, "" while it is not set.
QString pixelsText(double value)
{
    // Also catches NaN, which therefore reads as not set. Fractions are cut off below, so 99.9
    // shows as 99.
    if (!(value > 0.0))
        return {};
    if (!std::isfinite(value) || value > 1e15)
        return QStringLiteral("-");
    return QString::number(static_cast<long long>(std::trunc(value)));
}

} // namespace

float ScaledExport::scale() const
{
    return clampedScale(storedScale);
}

QString ScaledExport::suffix() const
{
    // A stored empty string counts as stored and suppresses the derived suffix.
    if (storedSuffix)
        return *storedSuffix;
    // Scale 2 gives 200 and "@2x"; 1.5 gives 150, which is no multiple of 100, and 1 gives 100,
    // which is below 101, so both have no suffix.
    const long long percent = static_cast<long long>(double(scale()) * 100.0);
    if (percent >= 101 && percent % 100 == 0)
        return QStringLiteral("@%1x").arg(percent / 100);
    return {};
}

std::optional<QString> ScaledExport::scaleString() const
{
    return integerText(double(scale()) * 100.0);
}

float FitToSizeExport::scale() const
{
    if (!size || !baseSize || !(baseSize->width() > 0.0) || !(baseSize->height() > 0.0))
        return 1.0f;
    const bool byWidth = size->width() > 0.0;
    const bool byHeight = size->height() > 0.0;
    if (!byWidth && !byHeight)
        return 1.0f;
    // An unset side becomes infinite, so the minimum picks the other one. A 400 x 400 base in a
    // 200 x 100 target gives 0.5 and 0.25, hence 0.25; with only the width set it gives 0.5.
    const double across = byWidth ? size->width() / baseSize->width() : HUGE_VAL;
    const double down = byHeight ? size->height() / baseSize->height() : HUGE_VAL;
    return clampedScale(std::min(across, down));
}

QString FitToSizeExport::suffix() const
{
    if (storedSuffix)
        return *storedSuffix;
    if (!size || (!(size->width() > 0.0) && !(size->height() > 0.0)))
        return {};
    // A target of 200 x 100 gives "@200x100", and one with only the width set "@200x".
    return QStringLiteral("@%1x%2").arg(pixelsText(size->width()), pixelsText(size->height()));
}

QString FitToSizeExport::widthString() const
{
    const QString pixels = size ? pixelsText(size->width()) : QString();
    return pixels.isEmpty() ? pixels : pixels + QLatin1String("px");
}

QString FitToSizeExport::heightString() const
{
    const QString pixels = size ? pixelsText(size->height()) : QString();
    return pixels.isEmpty() ? pixels : pixels + QLatin1String("px");
}

float ExportInforming::scale() const
{
    return std::visit([](const auto &row) { return row.scale(); }, m_row);
}

float ExportInforming::scaleFor(const QSizeF &natural) const
{
    if (const auto *fit = std::get_if<FitToSizeExport>(&m_row)) {
        // The natural size goes into a copy, so one row can serve canvases of different sizes
        // without remembering any of them.
        FitToSizeExport sized = *fit;
        sized.baseSize = natural;
        return sized.scale();
    }
    return scale();
}

QString ExportInforming::suffix() const
{
    return std::visit([](const auto &row) { return row.suffix(); }, m_row);
}

void ExportInforming::setSuffix(const QString &suffix)
{
    // Even an empty string is stored, which ends the derived suffix for this row.
    std::visit([&suffix](auto &row) { row.storedSuffix = suffix; }, m_row);
}

std::optional<QString> ExportInforming::scaleString() const
{
    return std::visit([](const auto &row) { return row.scaleString(); }, m_row);
}

QString ExportInforming::widthString() const
{
    return std::visit([](const auto &row) { return row.widthString(); }, m_row);
}

QString ExportInforming::heightString() const
{
    return std::visit([](const auto &row) { return row.heightString(); }, m_row);
}

namespace ExportSizeRows {

std::vector<std::pair<double, QString>> storedPairs(const ExportSizes &rows)
{
    std::vector<std::pair<double, QString>> pairs;
    for (const ExportInforming &row : rows)
        pairs.emplace_back(double(row.scale()), row.suffix());
    return pairs;
}

ExportSizes rowsFromPairs(const std::vector<std::pair<double, QString>> &pairs)
{
    ExportSizes rows;
    for (const auto &[scale, suffix] : pairs) {
        // The limit counts rows kept, not pairs read, so skipped pairs use up no place. A tiny
        // positive scale such as 0.001 passes and is raised to 0.01 below.
        if (!std::isfinite(scale) || scale <= 0.0 || int(rows.size()) >= VTExportSettings::MaximumExportSizes)
            continue;
        rows.push_back(ScaledExport {clampedScale(scale), suffix});
    }
    if (rows.empty())
        rows.push_back(ScaledExport {});
    return rows;
}

} // namespace ExportSizeRows

ExportSizesViewModel::ExportSizesViewModel(std::function<void()> somethingChanged)
    : m_somethingChanged(std::move(somethingChanged))
{
}

void ExportSizesViewModel::changed()
{
    // Calling an empty std::function would throw, and the callback is optional. Callers store
    // their edit first, so the callback sees the new rows.
    if (m_somethingChanged)
        m_somethingChanged();
}

void ExportSizesViewModel::setExports(const ExportSizes &exports)
{
    m_exports = exports.empty() ? ExportSizes {ScaledExport {}} : exports;
    changed();
}

void ExportSizesViewModel::setDefaultRowType(ExportSizingType type)
{
    m_defaultRowType = type;
    ExportSizes rows;
    if (type == ExportSizingType::Scaled)
        rows.push_back(ScaledExport {});
    else
        rows.push_back(FitToSizeExport {});
    setExports(rows);
}

void ExportSizesViewModel::addRow(ExportSizingType type)
{
    if (int(m_exports.size()) >= VTExportSettings::MaximumExportSizes)
        return;
    if (type == ExportSizingType::Scaled) {
        const float last = m_exports.empty() ? 0.0f : m_exports.back().scale();
        // A last scale of 1.5 gives 2, and 0.5 gives 1. After 100 the row stores 101, which its
        // scale() brings back to 100.
        m_exports.push_back(ScaledExport {std::trunc(last) + 1.0f, std::nullopt});
    } else {
        m_exports.push_back(FitToSizeExport {});
    }
    changed();
}

void ExportSizesViewModel::removeRow(int row)
{
    if (row < 0 || row >= int(m_exports.size()) || m_exports.size() < 2)
        return;
    m_exports.erase(m_exports.begin() + row);
    changed();
}

void ExportSizesViewModel::setScale(float scale, int row)
{
    if (row < 0 || row >= int(m_exports.size()))
        return;
    // Only a scaled row hands on its suffix; a fit-to-size row is replaced by a scaled one and
    // loses both its suffix and its target.
    std::optional<QString> suffix;
    if (const auto *scaled = std::get_if<ScaledExport>(&m_exports[size_t(row)].row()))
        suffix = scaled->storedSuffix;
    m_exports[size_t(row)] = ScaledExport {clampedScale(scale), suffix};
    changed();
}

void ExportSizesViewModel::setTargetSize(const QSizeF &size, int row)
{
    if (row < 0 || row >= int(m_exports.size()))
        return;
    const auto *fit = std::get_if<FitToSizeExport>(&m_exports[size_t(row)].row());
    if (!fit)
        return;
    FitToSizeExport changedRow = *fit;
    // NaN, infinite and negative sides become 0, meaning not set, and large ones stop at a million
    // pixels.
    const auto side = [](double value) { return std::isfinite(value) && value > 0.0 ? std::min(value, 1e6) : 0.0; };
    changedRow.size = QSizeF(side(size.width()), side(size.height()));
    m_exports[size_t(row)] = changedRow;
    changed();
}

void ExportSizesViewModel::setSuffix(const QString &suffix, int row)
{
    if (row < 0 || row >= int(m_exports.size()))
        return;
    m_exports[size_t(row)].setSuffix(suffix);
    changed();
}
