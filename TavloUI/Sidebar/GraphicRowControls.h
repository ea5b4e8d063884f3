#pragma once
// The eye and the padlock at the end of a graphic's or an outline node's row. Each is shown
// while the row shows its controls (the pointer is over it) or while it has something to say:
// the graphic is hidden or locked, by itself or through its layer or an enclosing group. A
// state that comes only from a container is drawn faded.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtWidgets/QWidget>

class QToolButton;

class TAVLOUI_EXPORT GraphicRowControls : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize EyeSize{16, 10};
    static constexpr QSize LockSize{14, 10};
    static constexpr int Spacing = 6;
    static constexpr qreal FadedOpacity = 0.4;

    GraphicRowControls(GraphicPtr graphic, QWidget *parent = nullptr);

    /// Whether the row shows its controls (the pointer is over the row).
    void setDisplay(bool display);
    bool display() const { return m_display; }
    /// Makes both buttons inert (disabled, with `reason` as their tool tip) while `reason` is
    /// not empty: the row's document takes no change now.
    void setInertReason(const QString &reason);
    /// Reads the graphic, its layer and its groups again (after any of them changed).
    void refresh();

    static bool isHiddenByContainer(const Graphic &graphic);
    static bool isShownAsHidden(const Graphic &graphic);
    static bool isLockedByContainer(const Graphic &graphic);

    /// What the menus' Ungroup, Collapse Subgraph and Expand Subgraph act on, in the given order.
    static GraphicList ungroupableGraphics(const GraphicList &graphics);
    static GraphicList collapsedSubgraphs(const GraphicList &graphics);
    static GraphicList expandedSubgraphs(const GraphicList &graphics);

    QToolButton *eyeButton() const { return m_eye; }
    QToolButton *lockButton() const { return m_lock; }
    /// The symbol each button shows now ("eye", "eye.slash.fill", "lock.fill", "lock.open").
    QString eyeSymbol() const { return m_eyeSymbol; }
    QString lockSymbol() const { return m_lockSymbol; }
    qreal eyeOpacity() const { return m_eyeOpacity; }
    qreal lockOpacity() const { return m_lockOpacity; }
    bool placeholderShown() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void toggleVisible();
    void toggleLocked();

    std::weak_ptr<Graphic> m_graphic;
    bool m_display = false;
    QString m_inertReason;
    QToolButton *m_eye;
    QToolButton *m_lock;
    QWidget *m_placeholder;
    QString m_eyeSymbol;
    QString m_lockSymbol;
    qreal m_eyeOpacity = 1;
    qreal m_lockOpacity = 1;
};
