#pragma once
// A document window for the inspector palettes' tests: a saved document with two shapes (200 by
// 100 at (100, 100), 50 by 80 at (400, 120)), opened in its real window, and what the tests do
// with it: select, build a palette as the window's palettes do, type into its fields, and
// compare the saved form of the canvas.

#include "AppTestSupport.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

// A saved document with two shapes, opened in its window.
class InspectorWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = sandbox.path(QStringLiteral("Geometry.tavlo"));
        {
            auto made = std::make_shared<VTTavloDocument>();
            VFWithoutUndo(made->undoManager(), [&] {
                VTModel *canvas = made->portfolio()->addModel();
                canvas->addGraphic(ShapedGraphic::make(QRectF(100, 100, 200, 100)), canvas->layerAtIndex(0));
                canvas->addGraphic(ShapedGraphic::make(QRectF(400, 120, 50, 80)), canvas->layerAtIndex(0));
            });
            Error error;
            ASSERT_TRUE(documents.saveDocumentAs(*made, path, DocumentTypes::Tavlo, &error));
        }
        Error error;
        document = documents.openDocument(path, true, &error);
        ASSERT_TRUE(document) << error.toString().toStdString();
        controller = windows.controllersFor(document.get()).front();
        controller->window()->resize(1400, 800);
        controller->window()->show();
        view = qobject_cast<GraphicView *>(controller->tavloView());
        ASSERT_TRUE(view);
        settle();
        canvas = view->graphModel();
        wide = findShape(200);
        narrow = findShape(50);
        ASSERT_TRUE(wide && narrow);
        window = controller->viewModel();
    }

    GraphicPtr findShape(double width) const
    {
        for (const GraphicPtr &graphic : canvas->allGraphics())
            if (graphic->geometricBounds().width() == width)
                return graphic;
        return nullptr;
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
    /// The palette of `type` in `mode` as the window's palettes make it.
    std::unique_ptr<QWidget> palette(PaletteType type, DisplayMode mode) const
    {
        PaletteEnvironment environment;
        environment.viewModel = window.get();
        std::unique_ptr<QWidget> content(Palette(type, mode, false).contentView(environment));
        content->resize(content->sizeHint().expandedTo(QSize(360, 0)));
        content->show();
        settle();
        return content;
    }
    /// The item of the menu named `menuName` in `content` whose title starts with `title`, the
    /// menu filled as when it opens; null when there is none.
    static QAction *menuItem(QWidget &content, const char *menuName, const QString &title)
    {
        auto *menu = content.findChild<QMenu *>(QString::fromLatin1(menuName));
        if (!menu)
            return nullptr;
        QMetaObject::invokeMethod(menu, "aboutToShow");
        for (QAction *action : menu->actions())
            if (action->text().startsWith(title))
                return action;
        return nullptr;
    }
    /// Types `text` into the field named `name` of `content` and presses Return.
    static void type(QWidget &content, const char *name, const QString &text)
    {
        auto *field = content.findChild<NewUnitTextField *>(QString::fromLatin1(name));
        ASSERT_TRUE(field) << name;
        PaletteTextField *edit = field->textField();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
    }
    /// The text of the unit field named `name`.
    static QString shown(QWidget &content, const char *name)
    {
        auto *field = content.findChild<NewUnitTextField *>(QString::fromLatin1(name));
        return field ? field->text() : QStringLiteral("<no field>");
    }

    AppTestSupport::CanvasSandbox sandbox;
    VTDocumentController documents;
    TavloAppDelegate delegate {documents};
    DocumentWindows windows {documents, delegate.router()};
    std::shared_ptr<VTAbstractDocument> document;
    TavloWindowController *controller = nullptr;
    GraphicView *view = nullptr;
    VTModel *canvas = nullptr;
    GraphicPtr wide;
    GraphicPtr narrow;
    std::shared_ptr<TavloViewModel> window;
};
