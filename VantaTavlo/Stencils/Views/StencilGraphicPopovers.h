#pragma once
// The two small popovers of a stencil graphic: its notes and key/value data (shown in the
// grid and list after the pointer rests on it for a second), and its name (shown in the grid,
// list and canvas when the graphic's information is asked for from its menu).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtWidgets/QFrame>

class QLabel;

/// The notes, then the key/value data with the keys right-aligned against one another;
/// "No notes or metadata" when the graphic has neither.
class VANTATAVLOAPP_EXPORT GraphicNotesView : public QWidget
{
    Q_OBJECT

public:
    explicit GraphicNotesView(const Graphic &graphic, QWidget *parent = nullptr);
};

/// The graphic's name, or its short description when it has none.
class VANTATAVLOAPP_EXPORT StencilGraphicPopover : public QWidget
{
    Q_OBJECT

public:
    explicit StencilGraphicPopover(const Graphic &graphic, QWidget *parent = nullptr);
    QString text() const;

private:
    QLabel *m_label;
};

/// A popover window pointing down at a place of `anchor` (it takes no focus), holding `content`.
class VANTATAVLOAPP_EXPORT StencilPopoverWindow : public QFrame
{
    Q_OBJECT

public:
    StencilPopoverWindow(QWidget *content, QWidget *anchor);
    QWidget *content() const { return m_content; }
    /// Shows it above `rect` of the anchor (below when there is no room above).
    void showAt(const QRect &rect);

private:
    QWidget *m_content;
    QWidget *m_anchor;
};
