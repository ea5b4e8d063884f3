#pragma once
// The size rows of an export: each row makes one more output of every exported canvas, at
// its own scale and with its own file-name suffix. A row is scaled (a factor) or fitted to
// a size in pixels (the factor follows from the natural size of what is exported).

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
    std::optional<QSizeF> size;

    /// The factor that fits the base size inside the target size; 1 while either is missing
    /// or the base size is empty.
    float scale() const;
    QString suffix() const { return storedSuffix.value_or(QString()); }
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

private:
    void changed();

    std::function<void()> m_somethingChanged;
    ExportSizes m_exports {ScaledExport {}};
    ExportSizingType m_defaultRowType = ExportSizingType::Scaled;
};
