#pragma once
// Fixtures for the drawing-view and clipboard tests: a widget application, a document with
// one canvas, and a small stand-in for the window's view model.

#include <TavloUI/DrawingViews/TavloViewModelInterface.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QTemporaryDir>

#include <memory>

/// The widget application every view test needs (made once per process).
void ensureApplication();

/// A view model showing one canvas of a document at a time, with its own selection.
class TestViewModel : public TavloViewModelInterface
{
public:
    explicit TestViewModel(VTModel *model);
    VTModel *currentModel() const override { return m_model; }
    void setCurrentModel(VTModel *model) override;
    VTSelection *currentSelection() const override { return m_selection.get(); }
    GraphicList focusedGraphics() const override { return m_focus; }
    NotificationCenter &notificationCenter() const override { return NotificationCenter::defaultCenter(); }
    void setFocus(GraphicList focus) { m_focus = std::move(focus); }
    TavloWindowCommands *windowCommands() const override { return commands; }
    TavloWindowCommands *commands = nullptr;

private:
    VTModel *m_model;
    std::unique_ptr<VTSelection> m_selection;
    GraphicList m_focus;
};

/// A free-standing rectangle.
GraphicPtr makeShape(const QRectF &bounds);

/// A document with one canvas of one layer; graphics are added without undo.
struct DocumentFixture
{
    GraphDocument document;
    VTModel *canvas = nullptr;

    DocumentFixture();
    VTPortfolio &portfolio() { return *document.portfolio(); }
    /// A rectangle on `layer` (default: the canvas's first layer).
    GraphicPtr addShape(const QRectF &bounds, VTLayer *layer = nullptr);
    void withoutUndo(const std::function<void()> &f);
};

/// Keeps preferences in a private file for the test's lifetime.
class ScopedPreferences
{
public:
    ScopedPreferences();
    ~ScopedPreferences();

private:
    QTemporaryDir m_dir;
};
