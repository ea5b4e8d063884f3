#pragma once
// Draws attention to palettes: while the palette model highlights one of the kinds a view stands
// for, a tinted rounded rectangle pulses over the view (clicks still reach it). Each change of
// the highlighted kind to one of them flips the tint; a change elsewhere takes it away at once.

#include "PaletteType.h"

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QList>
#include <QtWidgets/QWidget>

class PaletteModel;
class QVariantAnimation;

class TAVLOUI_EXPORT PaletteHighlight : public QWidget
{
    Q_OBJECT

public:
    /// What the tint covers: a palette's card (less the gap below it), or the whole of a drop
    /// target's thin bar.
    enum class Shape { card, bar };
    /// The corner radius of a bar, as the drop bars have.
    static constexpr double BarCornerRadius = 2;

    /// Lays a highlight for `palettes` over `view` (nothing without a model).
    static PaletteHighlight *install(QWidget *view, const QList<PaletteType> &palettes, PaletteModel *model,
                                     Shape shape = Shape::card);

    bool backgroundHighlight() const { return m_backgroundHighlight; }
    /// The tint's opacity now (0 when off).
    double tintOpacity() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PaletteHighlight(QWidget *view, const QList<PaletteType> &palettes, PaletteModel &model, Shape shape);
    void highlightedPaletteChanged(PaletteType type);

    QList<PaletteType> m_palettes;
    Shape m_shape;
    bool m_backgroundHighlight = false;
    QVariantAnimation *m_animation;
    NotificationToken m_token;
};
