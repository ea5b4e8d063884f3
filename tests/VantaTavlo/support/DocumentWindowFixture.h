#pragma once
// A saved document opened in its real window, for tests that use the window as a person does:
// the test fills the document's canvas, and the fixture saves it, opens it through the document
// controller, shows the window and keeps its canvas view, canvas and window view model at hand.

#include "AppTestSupport.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <gtest/gtest.h>

class DocumentWindowFixture : public ::testing::Test
{
protected:
    /// Fills the canvas of the document before it is saved (undo is off).
    virtual void fillCanvas(VTModel &canvas) = 0;
    virtual QSize windowSize() const { return {1400, 800}; }

    void SetUp() override
    {
        const QString path = sandbox.path(QStringLiteral("Window.tavlo"));
        {
            auto made = AppTestSupport::newDocument([this](VTPortfolio &portfolio) { fillCanvas(*portfolio.addModel()); });
            Error error;
            ASSERT_TRUE(documents.saveDocumentAs(*made, path, DocumentTypes::Tavlo, &error));
        }
        Error error;
        document = documents.openDocument(path, true, &error);
        ASSERT_TRUE(document) << error.toString().toStdString();
        controller = AppTestSupport::showWindowOf(windows, *document, windowSize());
        view = qobject_cast<GraphicView *>(controller->tavloView());
        ASSERT_TRUE(view);
        settle();
        canvas = view->graphModel();
        window = controller->viewModel();
    }

    static void settle() { AppTestSupport::settleEvents(); }
    void select(const GraphicList &graphics)
    {
        view->selection()->clearAndSelectGraphics(graphics);
        settle();
    }
    PlistDictionary savedCanvas() const
    {
        PropertyListExportContext context(document->portfolio());
        return ModelCoding::propertyListRepresentation(*canvas, context);
    }
    UndoManager *undo() const { return canvas->undoManager(); }

    AppTestSupport::CanvasSandbox sandbox;
    VTDocumentController documents;
    TavloAppDelegate delegate {documents};
    DocumentWindows windows {documents, delegate.router()};
    std::shared_ptr<VTAbstractDocument> document;
    TavloWindowController *controller = nullptr;
    GraphicView *view = nullptr;
    VTModel *canvas = nullptr;
    std::shared_ptr<TavloViewModel> window;
};
