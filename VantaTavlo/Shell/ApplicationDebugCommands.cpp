// The application's debugging switches: how image tiles are drawn, and skewing shapes by
// bending their outlines. They act on the selected graphics of the front document window.
#include "TavloAppDelegate.h"

#include "CommandIds.h"

#include <TavloUI/DrawingViews/TavloView.h>

#include <TavloShapes/Images/ImageFill.h>

#include <Vanta/VFPreference.h>

#include <QtWidgets/QApplication>

namespace {

CommandState::Check checked(bool on)
{
    return on ? CommandState::Check::On : CommandState::Check::Off;
}

} // namespace

void TavloAppDelegate::redisplayAllDocumentGraphicViews()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        for (TavloView *view : window->findChildren<TavloView *>())
            view->invalidateAll();
}

void TavloAppDelegate::registerDebugCommands()
{
    auto flip = [this](VFPreference &preference) {
        preference.setBoolValue(!preference.boolValue());
        redisplayAllDocumentGraphicViews();
    };
    m_commands.addCommand(
        CommandIds::ToggleImageTiling, [flip](const QVariant &) { flip(ImageFill::disableImageTilingPreference()); },
        [](CommandState &state, const QVariant &) {
            state.state = checked(!ImageFill::disableImageTilingPreference().boolValue());
        });
    m_commands.addCommand(
        CommandIds::ToggleImageTilingLogs, [flip](const QVariant &) { flip(ImageFill::imageTilingLogsPreference()); },
        [](CommandState &state, const QVariant &) {
            state.state = checked(ImageFill::imageTilingLogsPreference().boolValue());
        });
    m_commands.addCommand(
        CommandIds::ToggleImageTileBorders,
        [this](const QVariant &) {
            ImageFill::toggleImageTileBorders();
            redisplayAllDocumentGraphicViews();
        },
        [](CommandState &state, const QVariant &) { state.state = checked(ImageFill::imageTileBordersAreVisible()); });
    m_commands.addCommand(
        CommandIds::ToggleImageTileInterpolation,
        [this](const QVariant &) {
            ImageFill::toggleImageTileInterpolation();
            redisplayAllDocumentGraphicViews();
        },
        [](CommandState &state, const QVariant &) { state.state = checked(ImageFill::imageTileInterpolation()); });
    m_commands.addCommand(
        CommandIds::ToggleGraphicSkew,
        [this](const QVariant &) {
            for (const GraphicPtr &graphic : inspectableGraphics())
                graphic->setSkewByConvertingToBezierShape(!graphic->skewByConvertingToBezierShape());
        },
        [this](CommandState &state, const QVariant &) {
            const GraphicList graphics = inspectableGraphics();
            state.enabled = !graphics.empty();
            state.state = checked(!graphics.empty() && graphics.front()->skewByConvertingToBezierShape());
        });
}
