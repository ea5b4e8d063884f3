#pragma once
// A document window showing one canvas with one shape of text on it, selected, to type into
// the way a person does: Return edits the selected shape's text.

#include "AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/TextEditor/CanvasTextEditing.h>
#include <VantaTavlo/TextEditor/GraphTextView.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Text/TextAttributes.h>

#include <Vanta/UndoManager.h>

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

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

/// A test in such a window, made afresh for each test: "Typing" in a shape at (100, 100) of
/// 200 by 60, with the documents autosaving into the test's sandbox.
struct TextWindowTest : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.isValid());
        documents.setAutosaveFolder(sandbox.autosaveFolder());
        GraphTextView::install();
        window = std::make_unique<TextWindow>(documents, router, QRectF(100, 100, 200, 60),
                                              AttributedString(QStringLiteral("Typing"), defaultTextAttributes()));
    }

    AppTestSupport::Sandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    std::unique_ptr<TextWindow> window;
};
