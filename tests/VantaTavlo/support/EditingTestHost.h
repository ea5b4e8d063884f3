#pragma once
// A canvas with a selection for the editing commands: a portfolio of one canvas, a visible
// area the tests choose, messages kept instead of shown.

#include "AppTestSupport.h"
#include "TavloShapes/support/ModelFixture.h"

#include "Editing/EditingHost.h"

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtCore/QBuffer>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <gtest/gtest.h>

/// A base that makes the application before the members that need it.
struct WithApplication
{
    WithApplication() { AppTestSupport::ensureApplication(); }
};

/// A picture of one colour in `format` ("PNG", "PPM"...).
inline QByteArray pictureOf(int width, int height, const char *format, Qt::GlobalColor colour = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

/// A PNG of one colour.
inline QByteArray pngOf(int width, int height, Qt::GlobalColor colour = Qt::red)
{
    return pictureOf(width, height, "PNG", colour);
}

struct EditingTestHost : ModelFixture, EditingHost
{
    VTSelection canvasSelection {&center};
    QRectF visible {0, 0, 500, 400};
    QStringList messages;
    bool readOnly = false;

    EditingTestHost() { canvasSelection.setGraphModel(canvas); }

    VTModel *graphModel() const override { return canvas; }
    VTSelection *selection() const override { return const_cast<VTSelection *>(&canvasSelection); }
    QRectF visibleRect() const override { return visible; }
    bool isReadOnly() const override { return readOnly; }
    void showMessage(const QString &message) override { messages.append(message); }
    int scrolls = 0;
    void scrollSelectionToVisible() override { ++scrolls; }
    GraphicPtr graphicUnderPoint(const QPointF &point) const override { return canvas->graphicAtPoint(point); }

    /// Puts `graphics` on the canvas as a test's starting point, outside the undo history.
    void addWithoutUndo(const GraphicList &graphics)
    {
        VFWithoutUndo(&undo, [&] { canvas->addGraphics(graphics); });
    }

    /// The canvas as its property list (what a save writes).
    PlistDictionary snapshot() const
    {
        PropertyListExportContext context(const_cast<VTPortfolio *>(&portfolio));
        return ModelCoding::propertyListRepresentation(*canvas, context);
    }

    /// After a command that changed the canvas from `before`: undo gives `before` back, redo
    /// the changed canvas; ends undone.
    void expectUndoAndRedo(const PlistDictionary &before)
    {
        const PlistDictionary after = snapshot();
        EXPECT_NE(after, before);
        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(snapshot(), before);
        ASSERT_TRUE(undo.redo());
        EXPECT_EQ(snapshot(), after);
        ASSERT_TRUE(undo.undo());
    }
};

/// A test of editing commands acting in a host (EditingTestHost or one derived from it); the
/// application is made first.
template <typename Commands, typename Host = EditingTestHost>
struct EditingCommandsTest : WithApplication, ::testing::Test
{
    Host host;
    Commands commands {host};
};
