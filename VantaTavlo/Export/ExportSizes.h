#pragma once
// The size rows of an export: each row makes one more output of every exported canvas, at
// its own scale and with its own file-name suffix. A row is scaled (a factor) or fitted to
// a size in pixels: each output then gets the factor that fits its own natural size (its
// area at 100 %) inside the target, keeping its proportions, so canvases of different sizes
// all come out within the same box.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

enum class ExportSizingType : unsigned char { Scaled = 0, FitToSize = 1 };

/// Scales outside these bounds (read from a file, typed, or worked out from a size) are
/// brought inside them: 0, negative or huge scales would give empty or enormous renderings.
inline constexpr float SmallestExportScale = 0.01f;
inline constexpr float LargestExportScale = 100.0f;

struct VANTATAVLOAPP_EXPORT ScaledExport
{
    float storedScale = 1.0f;
    std::optional<QString> storedSuffix;

    float scale() const;
    /// The stored suffix, else "@Nx" for whole multiples of 100 % above 100 %, else "".
    QString suffix() const;
    std::optional<QString> scaleString() const;
    QString widthString() const { return {}; }
    QString heightString() const { return {}; }
};

struct VANTATAVLOAPP_EXPORT FitToSizeExport
{
    std::optional<QString> storedSuffix;
    std::optional<QSizeF> baseSize;
    /// The target in pixels; a side of 0 (not typed yet) does not constrain.
    std::optional<QSizeF> size;

    /// The factor that fits the base size inside the target size; 1 while either is missing,
    /// the base size is empty or no side of the target is set.
    float scale() const;
    /// The stored suffix, else "@WxH" of the target (a side not set stays empty), else "".
    QString suffix() const;
    std::optional<QString> scaleString() const { return std::nullopt; }
    QString widthString() const;
    QString heightString() const;
};

/// One row of either kind.
class VANTATAVLOAPP_EXPORT ExportInforming
{
public:
    ExportInforming(ScaledExport row = {})
        : m_row(row)
    {
    }
    ExportInforming(FitToSizeExport row)
        : m_row(row)
    {
    }

    ExportSizingType kind() const { return m_row.index() == 0 ? ExportSizingType::Scaled : ExportSizingType::FitToSize; }
    float scale() const;
    /// The factor of an output whose natural size is `natural`: a fit-to-size row fits it
    /// into its target, a scaled row answers its scale.
    float scaleFor(const QSizeF &natural) const;
    QString suffix() const;
    void setSuffix(const QString &suffix);
    std::optional<QString> scaleString() const;
    QString widthString() const;
    QString heightString() const;
    const std::variant<ScaledExport, FitToSizeExport> &row() const { return m_row; }

private:
    std::variant<ScaledExport, FitToSizeExport> m_row;
};

using ExportSizes = std::vector<ExportInforming>;

namespace ExportSizeRows {
/// The rows as the export settings store them: (scale, suffix) pairs in row order.
VANTATAVLOAPP_EXPORT std::vector<std::pair<double, QString>> storedPairs(const ExportSizes &rows);
/// Stored pairs back as scaled rows (each string becomes the stored suffix); one 100 % row
/// when nothing usable is stored.
VANTATAVLOAPP_EXPORT ExportSizes rowsFromPairs(const std::vector<std::pair<double, QString>> &pairs);
} // namespace ExportSizeRows

/// The rows of the sizes table and their edits.
class VANTATAVLOAPP_EXPORT ExportSizesViewModel
{
public:
    explicit ExportSizesViewModel(std::function<void()> somethingChanged = {});

    const ExportSizes &exports() const { return m_exports; }
    void setExports(const ExportSizes &exports);
    ExportSizingType defaultRowType() const { return m_defaultRowType; }
    /// Replaces every row by one fresh row of that kind.
    void setDefaultRowType(ExportSizingType type);

    /// A scaled row one whole step above the last row's scale, or a new fit-to-size row.
    void addRow(ExportSizingType type);
    /// The last row stays.
    void removeRow(int row);
    void setScale(float scale, int row);
    void setSuffix(const QString &suffix, int row);
    /// The target of a fit-to-size row (ignored for scaled rows); sides of 0 are not set.
    void setTargetSize(const QSizeF &size, int row);

private:
    void changed();

    std::function<void()> m_somethingChanged;
    ExportSizes m_exports {ScaledExport {}};
    ExportSizingType m_defaultRowType = ExportSizingType::Scaled;
};
