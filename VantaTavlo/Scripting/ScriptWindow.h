#pragma once
// A document window, its canvas view and an action selection as scripts see them: the
// window's selection, zoom and centre and setViewForCanvas; the view's visible rectangle,
// canvas, select, deselect and edit; the selection's document and view.

#include "ScriptClass.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include "Window/TavloWindowController.h"

#include <QtCore/QPointer>

#include <memory>

class VTAbstractDocument;

/// A script object over a document window's controller.
class VANTATAVLOAPP_EXPORT ScriptWindowHandle : public ScriptObject
{
public:
    explicit ScriptWindowHandle(TavloWindowController *controller) : m_controller(controller) {}
    bool isValid() const override { return !m_controller.isNull(); }
    /// The controller, or error -1728 when the window closed.
    TavloWindowController &controller() const;

private:
    QPointer<TavloWindowController> m_controller;
};

class VANTATAVLOAPP_EXPORT ScriptWindow : public ScriptWindowHandle
{
public:
    using ScriptWindowHandle::ScriptWindowHandle;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
};

/// The canvas view of a document window.
class VANTATAVLOAPP_EXPORT ScriptGraphicView : public ScriptWindowHandle
{
public:
    using ScriptWindowHandle::ScriptWindowHandle;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
};

/// What a window had selected when it was asked: document, view and graphics.
class VANTATAVLOAPP_EXPORT ScriptActionSelection : public ScriptObject
{
public:
    ScriptActionSelection(const std::shared_ptr<VTAbstractDocument> &document, TavloWindowController *controller,
                          GraphicList graphics)
        : m_document(document), m_controller(controller), m_graphics(std::move(graphics)) {}
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
    bool isValid() const override { return true; }

    std::weak_ptr<VTAbstractDocument> m_document;
    QPointer<TavloWindowController> m_controller;
    GraphicList m_graphics;
};
