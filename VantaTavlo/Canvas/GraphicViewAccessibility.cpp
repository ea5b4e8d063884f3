/*
 * Presents the graphics on a GraphicView to assistive technology as a tree of Qt accessible
 * elements. Qt's factory call yields a canvas element for the view; that element makes one child
 * element per graphic on demand, registers it with Qt and keeps its id in a map. Graphic elements
 * go back to the canvas element for their parent, members and coordinates, so they must not
 * outlive it. Selection changes travel the other way, as events raised on the view, and install()
 * has to run before Qt can use the factory.
 */
#include "GraphicViewAccessibility.h"

#include "GraphicView.h"

#include <TavloShapes/Graphics/GraphicDescription.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/TextAttributes.h>
#include <TavloShapes/TextStyles/TextCommands.h>

#include <QtGui/QAccessible>
#include <QtWidgets/QAccessibleWidget>

#include <algorithm>
#include <unordered_map>

namespace {

// Declared ahead because graphic elements hold a reference to the canvas element; their methods
// that call into it are defined after both classes.
class CanvasAccessible;

// The texts of a graphic (a group's or table's are its members'), in order.
std::vector<SolidGraphic *> textsOf(Graphic &graphic)
{
    // Raw pointers, so callers keep a shared pointer to the graphic in a local while they use the
    // list.
    std::vector<SolidGraphic *> texts;
    TextCommands::addText(graphic, texts);
    return texts;
}

// Stands for one graphic of the canvas; made once per graphic and kept by the canvas element.
// Its value is the graphic's texts joined by commas; its text (by range, with attributes) is
// those texts run together.
class GraphicAccessible : public QAccessibleInterface, public QAccessibleActionInterface, public QAccessibleTextInterface
{
public:
    GraphicAccessible(CanvasAccessible &canvas, const GraphicPtr &graphic) : m_canvas(canvas), m_graphic(graphic) {}

    // Null once the graphic has been deleted; every caller has to test for that, as the element
    // can remain registered for a while afterwards.
    GraphicPtr graphic() const { return m_graphic.lock(); }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    // Zero for anything that is not a Group, since members() is then empty.
    int childCount() const override { return int(members().size()); }
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;
    // Each cast moves the pointer to the matching base class before it becomes void*. Handing out
    // plain `this` would give Qt the wrong address, as the class has several bases.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return nullptr;
    }

    // Press is the one action offered, and doAction() compares against this same name.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // The text, read only: no selection, the cursor at the start.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return contents().length(); }
    QString attributes(int offset, int *startOffset, int *endOffset) const override;
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Positions of characters are not provided: every query gets an empty rectangle here, and -1
    // for the offset at a point.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    // Built anew on each call, with no separator between texts. Texts "ab" and "cd" give "abcd",
    // so offset 2 is the "c", while the Value string is "ab, cd"; offsets must not be applied to
    // Value.
    AttributedString contents() const
    {
        AttributedString all;
        if (const GraphicPtr own = graphic())
            for (const SolidGraphic *text : textsOf(*own))
                all.append(text->textContents());
        return all;
    }

    GraphicList members() const
    {
        const auto group = std::dynamic_pointer_cast<Group>(graphic());
        return group ? group->graphics() : GraphicList {};
    }

    // A plain reference: the canvas element's destructor deletes the registered graphic elements,
    // which keeps it from dangling.
    CanvasAccessible &m_canvas;
    // Weak, so that an element never keeps a deleted graphic alive.
    std::weak_ptr<Graphic> m_graphic;
};

// The canvas view: its children are the graphics of the shown canvas.
class CanvasAccessible : public QAccessibleWidget
{
public:
    explicit CanvasAccessible(GraphicView *view) : QAccessibleWidget(view, QAccessible::Canvas) {}

    // Qt owns the registered elements and would keep them after the canvas element is gone, each
    // with a dead reference to it.
    ~CanvasAccessible() override
    {
        for (const auto &[graphic, id] : m_elements)
            QAccessible::deleteAccessibleInterface(id);
    }

    // The cast holds because the constructor accepts nothing but a GraphicView.
    GraphicView *view() const { return static_cast<GraphicView *>(widget()); }

    // The one element of `graphic` (null for none).
    QAccessibleInterface *elementFor(const GraphicPtr &graphic)
    {
        if (!graphic)
            return nullptr;
        // The key is only an address, which a new graphic can reuse after an old one is freed. The
        // stored element is therefore trusted only if its weak pointer still leads to this very
        // graphic; otherwise it is deleted and replaced below.
        if (auto found = m_elements.find(graphic.get()); found != m_elements.end()) {
            auto *element = static_cast<GraphicAccessible *>(QAccessible::accessibleInterface(found->second));
            if (element && element->graphic() == graphic)
                return element;
            QAccessible::deleteAccessibleInterface(found->second); // a graphic made where one went
            m_elements.erase(found);
        }
        // Sweeping only when the map has doubled keeps the cost per new element low. The first
        // sweep comes at 128 entries; if it keeps 100, the next comes at 200, and if it keeps 10,
        // at 128 again.
        if (m_elements.size() >= 2 * m_keptAfterSweep)
            forgetDeletedGraphics();
        auto *element = new GraphicAccessible(*this, graphic);
        // Registering passes ownership to Qt, so the map stores just the id and deletion goes
        // through QAccessible.
        m_elements.emplace(graphic.get(), QAccessible::registerAccessibleInterface(element));
        return element;
    }

    int childCount() const override { return int(view()->graphics().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const GraphicList graphics = view()->graphics();
        if (index < 0 || index >= int(graphics.size()))
            return nullptr;
        // Qt declares this method const, but looking up an element may create one and change the
        // map, hence the cast here and in the methods below.
        return const_cast<CanvasAccessible *>(this)->elementFor(graphics[size_t(index)]);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // An interface of another kind makes the cast null, and a deleted graphic gives a null
        // pointer; both end as -1.
        const auto *element = dynamic_cast<const GraphicAccessible *>(child);
        const GraphicList graphics = view()->graphics();
        const GraphicPtr graphic = element ? element->graphic() : nullptr;
        const auto found = std::find(graphics.begin(), graphics.end(), graphic);
        return graphic && found != graphics.end() ? int(found - graphics.begin()) : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        GraphicView *canvas = view();
        // Qt passes screen coordinates; they become widget and then document coordinates before
        // the hit test. Where nothing is hit, elementFor() turns the null graphic into a null
        // element.
        const QPointF point = canvas->viewToDocument(QPointF(canvas->mapFromGlobal(QPoint(x, y))));
        return const_cast<CanvasAccessible *>(this)->elementFor(canvas->graphicUnderPoint(point));
    }

    // The single selected graphic; none when zero or several are selected.
    QAccessibleInterface *focusChild() const override
    {
        const VTSelection *selection = view()->selection();
        // Must stay ahead of front(), which needs a list that is not empty.
        if (!selection || selection->count() != 1)
            return nullptr;
        return const_cast<CanvasAccessible *>(this)->elementFor(selection->selectedGraphics().front());
    }

    QString text(QAccessible::Text type) const override
    {
        // A name set on the widget wins; the translated fallback is used only when there is none.
        if (type == QAccessible::Name && view()->accessibleName().isEmpty())
            return QObject::tr("Canvas");
        return QAccessibleWidget::text(type);
    }

private:
    // Drops the elements of graphics deleted since (now and then, as elements are made).
    void forgetDeletedGraphics()
    {
        std::erase_if(m_elements, [](const auto &entry) {
            auto *element = static_cast<GraphicAccessible *>(QAccessible::accessibleInterface(entry.second));
            if (element && element->graphic())
                return false;
            // Comes before the entry is erased, since the id in it is the only handle kept on the
            // element.
            QAccessible::deleteAccessibleInterface(entry.second);
            return true;
        });
        // The floor of 64 stops a nearly empty map from being swept at almost every insertion.
        m_keptAfterSweep = std::max<size_t>(m_elements.size(), 64);
    }

    // Keys are for lookup only and are never dereferenced, as the graphic behind one may be gone.
    std::unordered_map<const Graphic *, QAccessible::Id> m_elements;
    size_t m_keptAfterSweep = 64;
};

bool GraphicAccessible::isValid() const
{
    return graphic() && m_canvas.isValid();
}

QWindow *GraphicAccessible::window() const
{
    return m_canvas.window();
}

// A member of a group answers with the group's element, so that parent() and child() agree. A
// top-level graphic answers with the canvas, and so does a deleted one.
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

// Tests the direct members in list order by their bounding rectangles in screen coordinates; where
// two overlap, the earlier one is returned.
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
        // An explicit name takes precedence over the generated description.
        return own->graphicName().isEmpty() ? GraphicDescription::shortHumanReadableDescription(*own) : own->graphicName();
    case QAccessible::Value: {
        QStringList texts;
        for (const SolidGraphic *text : textsOf(*own))
            texts.append(text->textContents().plainText());
        return texts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

QString GraphicAccessible::text(int startOffset, int endOffset) const
{
    // Nothing for a range reaching past the end; one ending at the end is answered.
    const AttributedString all = contents();
    // With "Hello", 1 to 3 gives "el" and 0 to 5 the whole word, while 0 to 6 gives nothing. The
    // end offset is exclusive.
    if (startOffset < 0 || endOffset < startOffset || endOffset > all.length())
        return {};
    return all.substring(startOffset, endOffset - startOffset).plainText();
}

/// A value as the attribute list carries it: its own separators behind a backslash.
QString escapedAttributeValue(QString value)
{
    // The backslash has to come first: done later, it would double the backslashes just added for
    // the other characters. The value a;b becomes a\;b.
    for (const QChar special : {u'\\', u':', u';', u',', u'='})
        value.replace(special, QStringLiteral("\\") + special);
    return value;
}

QString GraphicAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    const AttributedString all = contents();
    // Both out parameters are set on this path too, so the caller never reads them uninitialised.
    if (offset < 0 || offset >= all.length()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The run comes back as start and length, but Qt wants an exclusive end: start 3 and length 4
    // are reported as 3 and 7.
    int start = 0, length = 0;
    const CharacterAttributes a = all.attributesAt(offset, &start, &length).character;
    *startOffset = start;
    *endOffset = start + length;
    // One pass, so that a family name holding "%1" stays as it is.
    QString described = QStringLiteral("font-family:%1;font-size:%2pt;font-weight:%3;font-style:%4;color:rgb(%5,%6,%7);")
                            .arg(escapedAttributeValue(a.fontFamily), QString::number(a.fontSize),
                                 a.isBold() ? QStringLiteral("bold") : QStringLiteral("normal"),
                                 a.italic ? QStringLiteral("italic") : QStringLiteral("normal"),
                                 QString::number(a.foregroundColor.red()), QString::number(a.foregroundColor.green()),
                                 QString::number(a.foregroundColor.blue()));
    if (a.underline)
        described += QStringLiteral("text-underline-style:solid;");
    return described;
}

QRect GraphicAccessible::rect() const
{
    const GraphicPtr own = graphic();
    GraphicView *view = m_canvas.view();
    // A hidden view has no place on screen, so its graphics report an empty rectangle.
    if (!own || !view->window() || !view->isVisible())
        return {};
    // Bounds go from document to view to screen coordinates, with the corner and the size each
    // rounded to whole pixels.
    const QRectF inView = view->documentToView(own->geometricBounds());
    return QRect(view->mapToGlobal(inView.topLeft().toPoint()), inView.size().toSize());
}

QAccessible::State GraphicAccessible::state() const
{
    QAccessible::State state;
    state.selectable = true;
    const GraphicPtr own = graphic();
    const VTSelection *selection = m_canvas.view()->selection();
    // A deleted graphic or a view without a selection object reports neither selected nor focused.
    // Focus simply follows selection here.
    state.selected = own && selection && selection->graphicIsSelected(own.get());
    state.focused = state.selected;
    return state;
}

// Pressing replaces the current selection with this graphic. Unknown action names are ignored.
void GraphicAccessible::doAction(const QString &actionName)
{
    VTSelection *selection = m_canvas.view()->selection();
    if (const GraphicPtr own = graphic(); own && selection && actionName == pressAction())
        selection->clearAndSelectGraphic(own);
}

} // namespace

namespace GraphicViewAccessibility {

// Qt calls this for objects of all kinds; null tells it to try its other factories. The type is
// tested on the object itself, so subclasses of GraphicView match whatever the class name says. Qt
// takes ownership of the result.
QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    (void)className;
    if (auto *view = qobject_cast<GraphicView *>(object))
        return new CanvasAccessible(view);
    return nullptr;
}

void selectionChanged(GraphicView *view)
{
    // Skips building elements when no assistive technology is listening.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(view);
    QAccessibleEvent selection(view, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&selection);
    QAccessibleInterface *focused = canvas ? canvas->focusChild() : nullptr;
    // The index counts top-level graphics only, because the focus event names its child by
    // position in the canvas.
    const int index = focused ? canvas->indexOfChild(focused) : -1;
    if (index < 0)
        return; // none, several, or a member of a group
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
}

void install()
{
    // The static initialiser runs once, so repeated calls to install() do not register the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(&interfaceFor);
        return true;
    }();
    (void)installed;
}

} // namespace GraphicViewAccessibility
