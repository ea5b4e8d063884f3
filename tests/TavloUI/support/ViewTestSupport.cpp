/*
 * Registers a global GoogleTest environment that makes the widget application before the first
 * test runs, and builds the documents, shapes and view model that tests share. Set-up changes go
 * through withoutUndo, so they stay off the undo stack.
 */
#include "ViewTestSupport.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>

#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

void ensureApplication()
{
    if (QApplication::instance())
        return;
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // be static rather than local.
    static int argc = 1;
    static char name[] = "TavloUITest";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives for the process
}

TestViewModel::TestViewModel(VTModel *model) : m_model(model), m_selection(std::make_unique<VTSelection>())
{
    m_selection->setGraphModel(model);
}

void TestViewModel::setCurrentModel(VTModel *model)
{
    // Choosing the current model again posts nothing and leaves the selection alone.
    if (model == m_model)
        return;
    // Observers of this notice still see the old model; those of the second find both model and
    // selection switched.
    notificationCenter().post(QString::fromLatin1(CurrentModelWillChange), this);
    m_model = model;
    m_selection->setGraphModel(model);
    notificationCenter().post(QString::fromLatin1(CurrentModelDidChange), this);
}

DocumentFixture::DocumentFixture()
{
    withoutUndo([&] { canvas = portfolio().addModel(); });
}

GraphicPtr makeShape(const QRectF &bounds)
{
    return ShapedGraphic::make(bounds);
}

GraphicPtr DocumentFixture::addShape(const QRectF &bounds, VTLayer *layer)
{
    GraphicPtr shape = ShapedGraphic::make(bounds);
    withoutUndo([&] { canvas->addGraphic(shape, layer ? layer : canvas->layerAtIndex(0)); });
    return shape;
}

void DocumentFixture::withoutUndo(const std::function<void()> &f)
{
    VFWithoutUndo(document.undoManager(), f);
}

ScopedPreferences::ScopedPreferences()
{
    VFPreference::setStorageFile(m_dir.filePath(QStringLiteral("preferences.ini")));
}

ScopedPreferences::~ScopedPreferences()
{
    // Runs before `m_dir` is destroyed and its directory removed.
    VFPreference::setStorageFile({});
}

namespace {
// Every test of this layer may make widgets, also in fixture members.
struct ApplicationEnvironment : ::testing::Environment
{
    void SetUp() override { ensureApplication(); }
};
// Initialised before main, hence in time for the test run; GoogleTest takes ownership of the
// environment.
[[maybe_unused]] ::testing::Environment *const applicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);
} // namespace
