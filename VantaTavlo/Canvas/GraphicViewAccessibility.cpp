#include "GraphicViewAccessibility.h"

#include "GraphicView.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtGui/QAccessible>
#include <QtWidgets/QAccessibleWidget>

#include <algorithm>
#include <unordered_map>

namespace {

class CanvasAccessible;

// Stands for one graphic of the canvas; made once per graphic and kept by the canvas element.
class GraphicAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    GraphicAccessible(CanvasAccessible &canvas, const GraphicPtr &graphic) : m_canvas(canvas), m_graphic(graphic) {}

    GraphicPtr graphic() const { return m_graphic.lock(); }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override { return int(members().size()); }
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    GraphicList members() const
    {
        const auto group = std::dynamic_pointer_cast<Group>(graphic());
        return group ? group->graphics() : GraphicList {};
    }

    CanvasAccessible &m_canvas;
    std::weak_ptr<Graphic> m_graphic;
};

// The canvas view: its children are the graphics of the shown canvas.
class CanvasAccessible : public QAccessibleWidget
{
public:
    explicit CanvasAccessible(GraphicView *view) : QAccessibleWidget(view, QAccessible::Canvas) {}

    ~CanvasAccessible() override
    {
        for (const auto &[graphic, id] : m_elements)
            QAccessible::deleteAccessibleInterface(id);
    }

    GraphicView *view() const { return static_cast<GraphicView *>(widget()); }

    // The one element of `graphic` (null for none).
    QAccessibleInterface *elementFor(const GraphicPtr &graphic)
    {
        if (!graphic)
            return nullptr;
        if (auto found = m_elements.find(graphic.get()); found != m_elements.end()) {
            auto *element = static_cast<GraphicAccessible *>(QAccessible::accessibleInterface(found->second));
            if (element && element->graphic() == graphic)
                return element;
            QAccessible::deleteAccessibleInterface(found->second); // a graphic made where one went
            m_elements.erase(found);
        }
        auto *element = new GraphicAccessible(*this, graphic);
        m_elements.emplace(graphic.get(), QAccessible::registerAccessibleInterface(element));
        return element;
    }

    int childCount() const override { return int(view()->graphics().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const GraphicList graphics = view()->graphics();
        if (index < 0 || index >= int(graphics.size()))
            return nullptr;
        return const_cast<CanvasAccessible *>(this)->elementFor(graphics[size_t(index)]);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *element = dynamic_cast<const GraphicAccessible *>(child);
        const GraphicList graphics = view()->graphics();
        const GraphicPtr graphic = element ? element->graphic() : nullptr;
        const auto found = std::find(graphics.begin(), graphics.end(), graphic);
        return graphic && found != graphics.end() ? int(found - graphics.begin()) : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        GraphicView *canvas = view();
        const QPointF point = canvas->viewToDocument(QPointF(canvas->mapFromGlobal(QPoint(x, y))));
        return const_cast<CanvasAccessible *>(this)->elementFor(canvas->graphicUnderPoint(point));
    }

    // The single selected graphic; none when zero or several are selected.
    QAccessibleInterface *focusChild() const override
    {
        const VTSelection *selection = view()->selection();
        if (!selection || selection->count() != 1)
            return nullptr;
        return const_cast<CanvasAccessible *>(this)->elementFor(selection->selectedGraphics().front());
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name && view()->accessibleName().isEmpty())
            return QObject::tr("Canvas");
        return QAccessibleWidget::text(type);
    }

private:
    std::unordered_map<const Graphic *, QAccessible::Id> m_elements;
};

QString kindOf(const Graphic &graphic)
{
    if (dynamic_cast<const TableGroup *>(&graphic))
        return QObject::tr("Table");
    if (dynamic_cast<const Group *>(&graphic))
        return QObject::tr("Group");
    if (graphic.isConsideredALine())
        return QObject::tr("Line");
    return QObject::tr("Shape");
}

bool GraphicAccessible::isValid() const
{
    return graphic() && m_canvas.isValid();
}

QWindow *GraphicAccessible::window() const
{
    return m_canvas.window();
}

QAccessibleInterface *GraphicAccessible::parent() const
{
    const GraphicPtr own = graphic();
    Group *group = own ? own->group() : nullptr;
    return group ? m_canvas.elementFor(group->shared_from_this()) : &m_canvas;
}

QAccessibleInterface *GraphicAccessible::child(int index) const
{
    const GraphicList graphics = members();
    return index >= 0 && index < int(graphics.size()) ? m_canvas.elementFor(graphics[size_t(index)]) : nullptr;
}

int GraphicAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *element = dynamic_cast<const GraphicAccessible *>(child);
    const GraphicList graphics = members();
    const GraphicPtr graphic = element ? element->graphic() : nullptr;
    const auto found = std::find(graphics.begin(), graphics.end(), graphic);
    return graphic && found != graphics.end() ? int(found - graphics.begin()) : -1;
}

QAccessibleInterface *GraphicAccessible::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface *element = child(i); element && element->rect().contains(x, y))
            return element;
    return nullptr;
}

QString GraphicAccessible::text(QAccessible::Text type) const
{
    const GraphicPtr own = graphic();
    if (!own)
        return {};
    switch (type) {
    case QAccessible::Name:
        return own->graphicName().isEmpty() ? kindOf(*own) : own->graphicName();
    case QAccessible::Value:
        if (const auto *solid = dynamic_cast<const SolidGraphic *>(own.get()))
            return solid->textArea()->contents().plainText();
        return {};
    default:
        return {};
    }
}

QRect GraphicAccessible::rect() const
{
    const GraphicPtr own = graphic();
    GraphicView *view = m_canvas.view();
    if (!own || !view->window() || !view->isVisible())
        return {};
    const QRectF inView = view->documentToView(own->geometricBounds());
    return QRect(view->mapToGlobal(inView.topLeft().toPoint()), inView.size().toSize());
}

QAccessible::State GraphicAccessible::state() const
{
    QAccessible::State state;
    state.selectable = true;
    const GraphicPtr own = graphic();
    const VTSelection *selection = m_canvas.view()->selection();
    state.selected = own && selection && selection->graphicIsSelected(own.get());
    state.focused = state.selected;
    return state;
}

void GraphicAccessible::doAction(const QString &actionName)
{
    VTSelection *selection = m_canvas.view()->selection();
    if (const GraphicPtr own = graphic(); own && selection && actionName == pressAction())
        selection->clearAndSelectGraphic(own);
}

} // namespace

namespace GraphicViewAccessibility {

QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    (void)className;
    if (auto *view = qobject_cast<GraphicView *>(object))
        return new CanvasAccessible(view);
    return nullptr;
}

void selectionChanged(GraphicView *view)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(view);
    QAccessibleEvent selection(view, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&selection);
    QAccessibleInterface *focused = canvas ? canvas->focusChild() : nullptr;
    const int index = focused ? canvas->indexOfChild(focused) : -1;
    if (index < 0)
        return; // none, several, or a member of a group
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
}

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&interfaceFor);
        return true;
    }();
    (void)installed;
}

} // namespace GraphicViewAccessibility
