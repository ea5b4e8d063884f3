#pragma once
// The nine dots of the full geometry palette: which point of the selected graphics (a corner,
// an edge's middle or the centre) the x and y fields and the rotation refer to. The current
// anchor's dot has a thick accent border; the grid turns with the selection's rotation when
// the selection has one; a click on a dot makes it the anchor. It changes no graphic.

#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtWidgets/QWidget>

#include <memory>

class GeometryViewModel;

class TAVLOUI_EXPORT GeometryAnchorControl : public QWidget
{
    Q_OBJECT

public:
    GeometryAnchorControl(std::shared_ptr<GeometryViewModel> viewModel, ControlBinding<MultipleValues<double>> rotation,
                          QWidget *parent = nullptr);

    /// The dot side in points for the palette control size preference: 6 for mini and small,
    /// 8 otherwise.
    static double dotDiameter();
    /// The grid's turn in degrees: the selection's single rotation, else 0.
    double gridAngle() const;
    /// The centre of the dot of `anchor`, in the control's coordinates (turned with the grid).
    QPointF dotCentre(Graphic::AnchorPoint anchor) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::shared_ptr<GeometryViewModel> m_viewModel;
    ControlBinding<MultipleValues<double>> m_rotation;
    NotificationToken m_rotationToken;
    NotificationToken m_refreshToken;
};
