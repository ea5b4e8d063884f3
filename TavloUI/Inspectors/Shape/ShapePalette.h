#pragma once
// The shape palette and the controls it is made of.
//
//   full     the shape button (its preview opens the shape picker), the shape's name, the
//            corner radius, the combine buttons; then whether lines may connect, and the
//            magnet pop-up
//   medium   the first part of full
//   hud      the shape picker alone
//   ruler, smart  the palette's button, the shape pop-up button and the corner radius field
//
// ShapePicker is the grid of shape previews in four collapsible categories; a click gives the
// inspected shaped graphics that shape.

#include <TavloUI/Inspectors/Shape/ShapeViewModel.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <memory>
#include <vector>

class QLabel;
class TavloViewModel;

enum class ShapeCategory { common, adjustable, uncommon, custom };

namespace ShapeCategories {
TAVLOUI_EXPORT QString rawValue(ShapeCategory category);
TAVLOUI_EXPORT std::optional<ShapeCategory> fromRawValue(const QString &raw);
TAVLOUI_EXPORT QString title(ShapeCategory category);
TAVLOUI_EXPORT const ShapeList &shapes(const ShapeViewModel &model, ShapeCategory category);
} // namespace ShapeCategories

/// What the shape name label says for the inspected shapes.
TAVLOUI_EXPORT QString shapeNameLabelText(const MultipleValues<InspectedShape> &shape, bool *dimmed = nullptr);

class TAVLOUI_EXPORT ShapePicker : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int columns = 6;
    static constexpr int cellSide = 44;

    explicit ShapePicker(std::shared_ptr<ShapeViewModel> model, QWidget *parent = nullptr);

    /// The cell of `shape`'s name in `category`, or null.
    QToolButton *cell(ShapeCategory category, const QString &shapeName) const;
    /// The cells marked as the inspected shape.
    std::vector<QToolButton *> markedCells() const;
    /// Marks the inspected shape's cell again.
    void refreshMarks();
    /// Opens a picker for `model` in a popover below `anchor`; the popover goes when it closes.
    static QWidget *popUpBelow(QWidget *anchor, const std::shared_ptr<ShapeViewModel> &model);

protected:
    void showEvent(QShowEvent *event) override;
    /// Draws the previews again after a change between light and dark.
    void changeEvent(QEvent *event) override;

private:
    struct Cell
    {
        ShapeCategory category;
        ShapePtr shape;
        QToolButton *button;
    };
    std::shared_ptr<ShapeViewModel> m_model;
    std::vector<Cell> m_cells;
    NotificationToken m_refreshToken;
};

/// The shape button of the medium and full layouts: the inspected shape's preview; a click
/// opens the shape picker below it, and the button stays down while the picker is open.
class TAVLOUI_EXPORT ShapeButton : public QToolButton
{
    Q_OBJECT

public:
    static constexpr int previewSize = 60;
    explicit ShapeButton(std::shared_ptr<ShapeViewModel> model, QWidget *parent = nullptr);
    void refresh();
    void showPicker();
    ShapePicker *picker() const;

protected:
    /// Draws the preview again after a change between light and dark.
    void changeEvent(QEvent *event) override;

private:
    /// Shows `icon`, the picture `key` names (0 for none), unless it is shown already: a new
    /// icon lays the button out and draws it again.
    void showPreview(const QIcon &icon, qint64 key);

    std::shared_ptr<ShapeViewModel> m_model;
    QPointer<QWidget> m_popover;
    qint64 m_shownPreview = 0;
};

class TAVLOUI_EXPORT ShapePalette : public QWidget
{
    Q_OBJECT

public:
    ShapePalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);

    /// Follows the shape view model's refreshes.
    void refresh();
    /// The corner radius field of the context palette's shape row.
    static QWidget *cornerRadiusField(const std::shared_ptr<ShapeViewModel> &model, bool ruler);
    static void registerContent();

private:
    QWidget *mediumLayout();
    QWidget *magnetButton();
    void rebuildMagnetButton();

    TavloViewModel *m_window = nullptr;
    std::shared_ptr<ShapeViewModel> m_model;
    DisplayMode m_mode;
    NotificationToken m_refreshToken;
    QWidget *m_medium = nullptr;
    QLabel *m_name = nullptr;
    ShapeButton *m_shapeButton = nullptr;
    std::vector<std::pair<QToolButton *, bool (ShapeViewModel::*)() const>> m_combineButtons;
    QWidget *m_connections = nullptr;
    QWidget *m_magnetHolder = nullptr;
    QString m_magnetKey;
};
