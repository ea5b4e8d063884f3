#pragma once
// The colours of one colour list as rows of a chit and the colour's name, for a list opened in
// the swatch lists. A click on a row sets the colour; a chit dragged out carries its colour; the
// context menu is the grid's.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <TavloShapes/Color/VTColor.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPoint>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class ColorInspectorViewModel;
class ColorList;

class TAVLOUI_EXPORT ColorGridList : public QWidget
{
    Q_OBJECT

public:
    using ColorBinding = ControlBinding<MultipleValues<VTColor>>;
    ColorGridList(std::shared_ptr<ColorList> list, ColorBinding color, std::shared_ptr<ColorInspectorViewModel> colorViewModel,
                  QWidget *parent = nullptr);

    /// The row of key `index`, in the list's coordinates.
    QRect rowRect(int index) const;
    int rowAt(const QPoint &point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;

private:
    int rowHeight() const;

    std::shared_ptr<ColorList> m_list;
    QStringList m_keys;
    ColorBinding m_color;
    std::weak_ptr<ColorInspectorViewModel> m_colorViewModel;
    std::optional<QPoint> m_pressAt;
    int m_pressRow = -1;
    NotificationToken m_listToken;
};
