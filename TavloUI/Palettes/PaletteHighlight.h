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
    /// Lays a highlight for `palettes` over `view` (nothing without a model).
    static PaletteHighlight *install(QWidget *view, const QList<PaletteType> &palettes, PaletteModel *model);

    bool backgroundHighlight() const { return m_backgroundHighlight; }
    /// The tint's opacity now (0 when off).
    double tintOpacity() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PaletteHighlight(QWidget *view, const QList<PaletteType> &palettes, PaletteModel &model);
    void highlightedPaletteChanged(PaletteType type);

    QList<PaletteType> m_palettes;
    bool m_backgroundHighlight = false;
    QVariantAnimation *m_animation;
    NotificationToken m_token;
};
