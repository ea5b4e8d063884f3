#pragma once
// The opacity row under the layers list: a slider from 0 to 100 % with a percent field for one
// layer (the canvas's active layer). Without a layer it reads 0 and cannot be used. The field
// takes numbers from 0 to 100 % only.

#include <TavloUI/Inspectors/PercentFormatter.h>
#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

#include <memory>

class SliderWithTextField;
class VTLayer;

/// Percentages of the opacity field: text and values outside 0 to 100 % are refused.
class TAVLOUI_EXPORT OpacityFormatter : public PercentFormatter
{
public:
    OpacityFormatter();
    std::optional<double> numberFromString(const QString &text, QString *errorDescription = nullptr) const override;
};

class TAVLOUI_EXPORT OpacitySlider : public QWidget
{
    Q_OBJECT

public:
    explicit OpacitySlider(std::shared_ptr<VTLayer> activeLayer, QWidget *parent = nullptr);

    /// Whether a layer was given.
    bool hasLayer() const { return m_hasLayer; }
    SliderWithTextField *row() const { return m_row; }
    const std::shared_ptr<OpacityFormatter> &formatter() const { return m_formatter; }

private:
    bool m_hasLayer;
    std::shared_ptr<OpacityFormatter> m_formatter;
    SliderWithTextField *m_row;
};
