#pragma once
// A document window showing one canvas with one shape of text on it, selected, to type into
// the way a person does: Return edits the selected shape's text.

#include "AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/TextEditor/CanvasTextEditing.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/UndoManager.h>

#include <QtTest/QTest>

struct TextWindow
{
    TextWindow(VTDocumentController &documents, CommandRouter &router, const QRectF &bounds, const AttributedString &text)
        : windows(documents, router), shape(ShapedGraphic::make(bounds))
    {
        VFWithoutUndo(document->undoManager(), [&] {
            document->portfolio()->addModel()->addGraphics({shape});
            shape->setTextContents(text);
        });
        documents.addDocument(document);
        windows.showDocument(*document);
        controller = windows.controllersFor(document.get()).front();
        view = controller->tavloView();
        controller->viewModel()->currentSelection()->clearAndSelectGraphic(shape);
    }

    /// Presses Return on the canvas; the editing of the shape's text, or null.
    CanvasTextEditing *startTyping()
    {
        QTest::keyClick(view, Qt::Key_Return);
        CanvasTextEditing *editing = controller->modeController()->textEditing();
        return editing && editing->editingGraphic() == shape.get() ? editing : nullptr;
    }

    DocumentWindows windows;
    std::shared_ptr<VTTavloDocument> document = std::make_shared<VTTavloDocument>();
    std::shared_ptr<ShapedGraphic> shape;
    TavloWindowController *controller = nullptr;
    TavloView *view = nullptr;
};
