#include "ScriptWindow.h"

#include "ScriptCanvas.h"
#include "ScriptDocument.h"
#include "ScriptEngine.h"
#include "ScriptGraphic.h"
#include "ScriptValues.h"

#include "Canvas/GraphicView.h"
#include "Canvas/GraphicViewController.h"
#include "Documents/VTAbstractDocument.h"
#include "Window/TavloWindowController.h"
#include "Window/VTWindow.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <algorithm>

namespace {

constexpr double MinimumZoom = 0.05;
constexpr double MaximumZoom = 64.0;
/// The error of a zoom value out of range.
constexpr int ZoomOutOfRange = -15279;

/// One graphic or a list of them.
GraphicList graphicsOf(ScriptEngine &engine, const QJSValue &value)
{
    if (value.isArray())
        return ScriptGraphic::listOf(engine, value);
    auto *graphic = engine.unwrapAs<ScriptGraphic>(value);
    if (!graphic)
        throw ScriptError::wrongType(QStringLiteral("graphics"), ScriptValues::typeName(value), QStringLiteral("graphic"));
    return {graphic->target()};
}

/// The canvas the window shows, or null.
QJSValue shownCanvas(ScriptEngine &engine, TavloWindowController &controller)
{
    const VTModelPtr canvas = ScriptCanvas::sharedCanvas(controller.currentModel());
    return canvas ? engine.wrap(std::make_unique<ScriptCanvas>(canvas)) : QJSValue(QJSValue::NullValue);
}

std::unique_ptr<ScriptActionSelection> selectionOf(TavloWindowController &controller)
{
    VTSelection *selection = controller.tavloView() ? controller.tavloView()->selection() : nullptr;
    return std::make_unique<ScriptActionSelection>(controller.document(), &controller,
                                                   selection ? selection->selectedGraphics() : GraphicList());
}

using W = ScriptWindow;
using GV = ScriptGraphicView;
using S = ScriptActionSelection;

ScriptClass makeWindowClass()
{
    // A document window.
    ScriptClass c(QStringLiteral("Window"), nullptr);
    c.property<W>(
        QStringLiteral("selection"), [](W &w, ScriptEngine &e) { return e.wrap(selectionOf(w.controller())); },
        [](W &w, ScriptEngine &e, const QJSValue &v) {
            // The graphics of the canvas shown, in the list's order; others are skipped.
            VTSelection *selection = w.controller().tavloView() ? w.controller().tavloView()->selection() : nullptr;
            if (!selection)
                return;
            if (!v.isArray())
                throw ScriptError(ScriptErrors::NotAList, Scripting::tr("Direct parameter must be a list"));
            // A list inside the list (canvas.shapes, say) counts as its items, after the others;
            // anything that is no graphic of the canvas shown is skipped.
            GraphicList shown;
            VTModel *canvas = w.controller().currentModel();
            const auto itemsOf = [](const QJSValue &list) {
                std::vector<QJSValue> items;
                const quint32 length = list.property(QStringLiteral("length")).toUInt();
                for (quint32 k = 0; k < length; ++k)
                    items.push_back(list.property(k));
                return items;
            };
            std::vector<QJSValue> items, inner;
            for (const QJSValue &item : itemsOf(v))
                (item.isArray() ? inner : items).push_back(item);
            for (const QJSValue &list : inner)
                for (const QJSValue &item : itemsOf(list))
                    items.push_back(item);
            for (const QJSValue &item : items) {
                if (auto *graphic = e.unwrapAs<ScriptGraphic>(item); graphic && graphic->isValid()) {
                    const GraphicPtr target = graphic->target();
                    if (canvas && target->model() == canvas && !target->group())
                        shown.push_back(target);
                }
            }
            selection->clearAndSelectGraphics(shown);
        },
        QString());
    c.property<W>(QStringLiteral("document"), [](W &w, ScriptEngine &e) {
        return e.wrap(std::make_unique<ScriptDocument>(w.controller().document()));
    });
    c.property<W>(
        QStringLiteral("page"), [](W &w, ScriptEngine &e) { return shownCanvas(e, w.controller()); },
        [](W &w, ScriptEngine &e, const QJSValue &v) {
            auto *canvas = e.unwrapAs<ScriptCanvas>(v);
            if (!canvas)
                throw ScriptError::wrongType(QStringLiteral("page"), ScriptValues::typeName(v), QStringLiteral("canvas"));
            const auto target = canvas->target();
            // A shared canvas or one of another document is not shown.
            const auto &models = w.controller().portfolio()->models();
            if (std::find(models.begin(), models.end(), target) != models.end())
                w.controller().displayModel(target.get());
        },
        QString());
    c.property<W>(
        QStringLiteral("zoom"), [](W &w, ScriptEngine &) {
            TavloView *view = w.controller().tavloView();
            return QJSValue(view ? view->zoomLevel() : 0.0);
        },
        [](W &w, ScriptEngine &, const QJSValue &v) {
            const double zoom = ScriptValues::requireNumber(v, QStringLiteral("zoom"));
            if (TavloView *view = w.controller().tavloView())
                view->setZoomLevel(std::clamp(zoom, MinimumZoom, MaximumZoom));
        },
        QString());
    // The window's zoom as the window's scripting property: null stands for 100 %; a zoom of 0
    // or less, or above 1,000,000,000, is refused (error -15279) and changes nothing.
    c.property<W>(
        QStringLiteral("zoomValue"), [](W &w, ScriptEngine &) {
            TavloView *view = w.controller().tavloView();
            return QJSValue(view ? view->zoomLevel() : 0.0);
        },
        [](W &w, ScriptEngine &, const QJSValue &v) {
            const double zoom = ScriptValues::isMissing(v) ? 1.0 : ScriptValues::requireNumber(v, QStringLiteral("zoomValue"));
            if (zoom <= 0 || zoom > 1e9)
                throw ScriptError(ZoomOutOfRange, Scripting::tr("Zoom value is out of range (%1 ... %2)")
                                                      .arg(MinimumZoom).arg(MaximumZoom));
            if (TavloView *view = w.controller().tavloView())
                view->setZoomLevel(std::clamp(zoom, MinimumZoom, MaximumZoom));
        },
        QString());
    c.property<W>(
        QStringLiteral("centerVisiblePoint"), [](W &w, ScriptEngine &e) {
            TavloView *view = w.controller().tavloView();
            return ScriptValues::pointValue(e.js(), view ? view->visibleDocumentRect().center() : QPointF());
        },
        [](W &w, ScriptEngine &, const QJSValue &v) {
            const QPointF center = ScriptValues::requirePoint(v, QStringLiteral("centerVisiblePoint"));
            if (TavloView *view = w.controller().tavloView()) {
                const QRectF visible = view->visibleDocumentRect();
                w.controller().scroll(center - QPointF(visible.width() / 2, visible.height() / 2));
            }
        },
        QString());
    c.method<W>(QStringLiteral("setViewForCanvas"), 3, [](W &w, ScriptEngine &e, const QJSValueList &a) {
        auto *canvas = e.unwrapAs<ScriptCanvas>(a[0]);
        if (!canvas)
            throw ScriptError::wrongType(QStringLiteral("canvas"), ScriptValues::typeName(a[0]), QStringLiteral("canvas"));
        const double zoom = std::clamp(ScriptValues::requireNumber(a[1], QStringLiteral("zoom")), MinimumZoom, MaximumZoom);
        const QPointF center = ScriptValues::requirePoint(a[2], QStringLiteral("center"));
        TavloWindowController &controller = w.controller();
        if (!controller.tavloView() || !controller.viewModel())
            return QJSValue();
        // Done on the next turn of the main loop: the script goes on at once.
        QPointer<TavloWindowController> guarded = &controller;
        std::weak_ptr<VTModel> weakCanvas = canvas->target();
        QTimer::singleShot(0, &controller, [guarded, weakCanvas, zoom, center] {
            const auto target = weakCanvas.lock();
            if (!guarded || !target || !guarded->tavloView() || !guarded->viewModel())
                return;
            const QRectF visible = guarded->tavloView()->visibleDocumentRect();
            const QRectF shown(center - QPointF(visible.width() / 2, visible.height() / 2), visible.size());
            if (guarded->viewModel()->currentModel() == target.get()) {
                guarded->tavloView()->setZoomLevel(zoom);
                guarded->scroll(shown.topLeft());
            } else {
                guarded->viewModel()->setZoomLevelForModel(zoom, target.get());
                guarded->viewModel()->setScrollRectForModel(shown, target.get());
            }
        });
        return QJSValue();
    });
    return c;
}

ScriptClass makeViewClass()
{
    ScriptClass c(QStringLiteral("GraphicView"), nullptr);
    c.property<GV>(
        QStringLiteral("visibleRect"), [](GV &v, ScriptEngine &e) {
            TavloView *view = v.controller().tavloView();
            return ScriptValues::rectValue(e.js(), view ? view->visibleDocumentRect() : QRectF());
        },
        [](GV &v, ScriptEngine &, const QJSValue &value) {
            const QRectF wanted = ScriptValues::requireRect(value, QStringLiteral("visibleRect"));
            TavloView *view = v.controller().tavloView();
            if (!view || wanted.width() <= 0 || wanted.height() <= 0)
                return;
            const QRectF current = view->visibleDocumentRect();
            const double ratio = wanted.width() * current.height() > current.width() * wanted.height()
                                     ? current.width() / wanted.width()
                                     : current.height() / wanted.height();
            // The ratio scales the zoom there is, so the rectangle is shown whole at any zoom.
            view->setZoomLevel(std::clamp(view->zoomLevel() * ratio, MinimumZoom, MaximumZoom));
            v.controller().scroll(wanted.topLeft());
        },
        QString());
    c.property<GV>(
        QStringLiteral("canvas"), [](GV &v, ScriptEngine &e) { return shownCanvas(e, v.controller()); },
        [](GV &v, ScriptEngine &e, const QJSValue &value) {
            auto *canvas = e.unwrapAs<ScriptCanvas>(value);
            if (!canvas)
                throw ScriptError::wrongType(QStringLiteral("canvas"), ScriptValues::typeName(value), QStringLiteral("canvas"));
            const auto target = canvas->target();
            // Only a canvas of the view's own document.
            if (target->portfolio() == v.controller().portfolio())
                v.controller().displayModel(target.get());
        },
        QString());
    c.method<GV>(QStringLiteral("select"), 1, [](GV &v, ScriptEngine &e, const QJSValueList &a) {
        const GraphicList graphics = graphicsOf(e, a[0]);
        VTSelection *selection = v.controller().tavloView() ? v.controller().tavloView()->selection() : nullptr;
        if (!selection)
            return QJSValue();
        if (a.size() > 1 && ScriptValues::requireBool(a[1], QStringLiteral("extending")))
            selection->selectGraphics(graphics);
        else
            selection->clearAndSelectGraphics(graphics);
        return QJSValue();
    });
    c.method<GV>(QStringLiteral("deselect"), 1, [](GV &v, ScriptEngine &e, const QJSValueList &a) {
        const GraphicList graphics = graphicsOf(e, a[0]);
        if (VTSelection *selection = v.controller().tavloView() ? v.controller().tavloView()->selection() : nullptr)
            selection->deselectGraphics(graphics);
        return QJSValue();
    });
    c.method<GV>(QStringLiteral("edit"), 1, [](GV &v, ScriptEngine &e, const QJSValueList &a) {
        auto *graphic = e.unwrapAs<ScriptSolid>(a[0]);
        if (!graphic)
            throw ScriptError::wrongType(QStringLiteral("solid"), ScriptValues::typeName(a[0]), QStringLiteral("solid"));
        VTWindow *window = v.controller().window();
        if (window && window->graphicViewController() && window->graphicViewController()->graphicView())
            window->graphicViewController()->graphicView()->editText(graphic->target());
        return QJSValue();
    });
    return c;
}

ScriptClass makeSelectionClass()
{
    ScriptClass c(QStringLiteral("ActionSelection"), nullptr);
    c.property<S>(QStringLiteral("document"), [](S &s, ScriptEngine &e) -> QJSValue {
        const auto document = s.m_document.lock();
        return document ? e.wrap(std::make_unique<ScriptDocument>(document)) : QJSValue(QJSValue::NullValue);
    });
    c.property<S>(QStringLiteral("view"), [](S &s, ScriptEngine &e) -> QJSValue {
        return s.m_controller && s.m_controller->tavloView() ? e.wrap(std::make_unique<ScriptGraphicView>(s.m_controller))
                                                             : QJSValue(QJSValue::NullValue);
    });
    c.property<S>(QStringLiteral("graphics"), [](S &s, ScriptEngine &e) {
        GraphicList living;
        for (const GraphicPtr &graphic : s.m_graphics)
            if (graphic->model())
                living.push_back(graphic);
        return e.elements(ScriptGraphic::makeAll(living));
    });
    return c;
}

} // namespace

TavloWindowController &ScriptWindowHandle::controller() const
{
    checkValid();
    return *m_controller;
}

const ScriptClass &ScriptWindow::classInfo()
{
    static const ScriptClass scriptClass = makeWindowClass();
    return scriptClass;
}

const ScriptClass &ScriptGraphicView::classInfo()
{
    static const ScriptClass scriptClass = makeViewClass();
    return scriptClass;
}

const ScriptClass &ScriptActionSelection::classInfo()
{
    static const ScriptClass scriptClass = makeSelectionClass();
    return scriptClass;
}
