// The text, font, magnet and spelling commands the application answers for the selected
// graphics of the front document window, with their validation, and the shared font and
// colour panels.
#include "TavloAppDelegate.h"

#include "CommandIds.h"

#include "Fonts/FontManager.h"
#include "Fonts/FontPanel.h"
#include "Preferences/PreferencesController.h"
#include "TextEditor/TextEditorCommands.h"

#include <TavloUI/Styles/FontHelper.h>
#include <TavloUI/ViewModel/ColorPanelRelay.h>

#include <TavloShapes/FileFormat/GeometryCoding.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>

namespace {

const QString MagnetsKey = QStringLiteral("magnets");
/// The name the colour panel's frame is saved under.

CommandState::Check checkFor(bool on)
{
    return on ? CommandState::Check::On : CommandState::Check::Off;
}

VTMagneticGraphic *magnetic(const GraphicPtr &graphic)
{
    return dynamic_cast<VTMagneticGraphic *>(graphic.get());
}

bool hasMagneticGraphic(const GraphicList &graphics)
{
    return std::any_of(graphics.begin(), graphics.end(), [](const GraphicPtr &g) { return magnetic(g) != nullptr; });
}

bool clipboardOffersMagnets()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(TavloAppDelegate::GraphicMagnetType);
}

/// Gives every magnetic graphic the same magnets, as one undoable action named `actionName`.
void setMagnetsOfGraphics(const GraphicList &graphics, const std::vector<ConnectionMagnet> &magnets,
                          const char *actionName)
{
    if (!hasMagneticGraphic(graphics))
        return;
    UndoManager *undo = graphics.front()->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    for (const GraphicPtr &graphic : graphics) {
        if (VTMagneticGraphic *target = magnetic(graphic))
            target->setMagnets(magnets);
    }
    if (undo) {
        undo->setActionName(UndoStrings::tr(actionName));
        undo->endUndoGrouping();
    }
}


} // namespace

GraphicList TavloAppDelegate::inspectableGraphics() const
{
    return m_hooks.inspectableGraphics ? m_hooks.inspectableGraphics() : GraphicList();
}

void TavloAppDelegate::copyMagnets()
{
    const GraphicList graphics = inspectableGraphics();
    auto first = std::find_if(graphics.begin(), graphics.end(), [](const GraphicPtr &g) { return magnetic(g); });
    if (first == graphics.end())
        return;
    PlistArray points;
    for (const ConnectionMagnet &magnet : magnetic(*first)->magnets())
        points.emplace_back(GeometryCoding::stringFromPoint(magnet.magnetLocation()));
    const PlistDictionary form {{MagnetsKey, Plist(std::move(points))}};
    auto *data = new QMimeData;
    data->setData(GraphicMagnetType, PlistIO::write(Plist(form), PlistIO::Format::ASCII));
    QGuiApplication::clipboard()->setMimeData(data);
}

void TavloAppDelegate::pasteMagnets()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(GraphicMagnetType))
        return;
    Error error;
    const Plist form = PlistIO::read(data->data(GraphicMagnetType), &error);
    // Anything but a dictionary with a list of magnets is not ours: nothing changes.
    if (!form.isDictionary() || !form.toDictionary().value(MagnetsKey).isArray())
        return;
    std::vector<ConnectionMagnet> magnets;
    for (const Plist &entry : form.toDictionary().arrayValue(MagnetsKey)) {
        if (const std::optional<QPointF> location = GeometryCoding::pointFromString(entry.toString()))
            magnets.emplace_back(*location);
    }
    setMagnetsOfGraphics(inspectableGraphics(), magnets, QT_TRANSLATE_NOOP("UndoStrings", "Paste Magnets"));
}

void TavloAppDelegate::deleteMagnets()
{
    setMagnetsOfGraphics(inspectableGraphics(), {}, QT_TRANSLATE_NOOP("UndoStrings", "Delete Magnets"));
}

void TavloAppDelegate::registerTextCommands()
{
    auto graphics = [this] { return inspectableGraphics(); };
    auto whenGraphics = [graphics](CommandState &state, const QVariant &) { state.enabled = !graphics().empty(); };
    FontHelper &fonts = FontHelper::sharedFontHelper();

    m_commands.addCommand(CommandIds::CopyFont, [=, &fonts](const QVariant &) { fonts.copyFontFromGraphics(graphics()); },
                          whenGraphics);
    m_commands.addCommand(CommandIds::PasteFont, [=, &fonts](const QVariant &) { fonts.pasteFontToGraphics(graphics()); },
                          whenGraphics);

    // The on/off commands: the menu item's state is the text's, and the helper turns the style
    // on when the item is off.
    using Toggle = void (FontHelper::*)(const QAction *, const GraphicList &);
    using Query = bool (FontHelper::*)(const GraphicList &) const;
    const std::tuple<QString, Toggle, Query> styles[] = {
        {CommandIds::Underline, &FontHelper::underline, &FontHelper::isTextUnderlinedForGraphics},
        {CommandIds::Bold, &FontHelper::bold, &FontHelper::isTextBoldedForGraphics},
        {CommandIds::Italicize, &FontHelper::italicize, &FontHelper::isTextItalicsForGraphics},
        {CommandIds::Outline, &FontHelper::outline, &FontHelper::isTextOutlinedForGraphics},
        {CommandIds::StrikeThrough, &FontHelper::strikeThrough, &FontHelper::isTextStrikeThroughForGraphics},
    };
    for (const auto &[identifier, toggle, query] : styles) {
        m_commands.addCommand(
            identifier,
            [=, &fonts](const QVariant &) {
                const GraphicList selected = graphics();
                if (selected.empty())
                    return;
                QAction sender;
                sender.setCheckable(true);
                sender.setChecked((fonts.*query)(selected));
                (fonts.*toggle)(&sender, selected);
            },
            [=, &fonts](CommandState &state, const QVariant &) {
                const GraphicList selected = graphics();
                state.enabled = !selected.empty();
                if (state.enabled)
                    state.state = checkFor((fonts.*query)(selected));
            });
    }

    const std::pair<QString, Toggle> sizes[] = {
        {CommandIds::IncreaseFontSize, &FontHelper::increaseFontSize},
        {CommandIds::DecreaseFontSize, &FontHelper::decreaseFontSize},
    };
    for (const auto &[identifier, change] : sizes) {
        m_commands.addCommand(identifier, [=, &fonts](const QVariant &) {
            if (const GraphicList selected = graphics(); !selected.empty())
                (fonts.*change)(nullptr, selected);
        });
    }
    const std::pair<QString, Toggle> kerning[] = {
        {CommandIds::LoosenKerning, &FontHelper::loosenKerning},
        {CommandIds::TightenKerning, &FontHelper::tightenKerning},
        {CommandIds::TurnOffKerning, &FontHelper::turnOffKerning},
        {CommandIds::UseStandardKerning, &FontHelper::useStandardKerning},
    };
    for (const auto &[identifier, change] : kerning)
        m_commands.addCommand(identifier, [=, &fonts](const QVariant &) { (fonts.*change)(nullptr, graphics()); });

    // Caps types as the font helper takes them: lower, all caps, small caps, title, start case.
    const QString caps[] = {CommandIds::Lowercase, CommandIds::AllCaps, CommandIds::SmallCaps, CommandIds::TitleCase,
                            CommandIds::StartCase};
    for (int type = 0; type < 5; ++type) {
        m_commands.addCommand(
            caps[type], [=, &fonts](const QVariant &) { fonts.setCapsType(type, graphics()); }, whenGraphics);
    }

    m_commands.addCommand(CommandIds::ChangeFont, [=, &fonts](const QVariant &argument) {
        if (!argument.canConvert<QFont>())
            return;
        const QFont chosen = argument.value<QFont>();
        fonts.changeFont([chosen](const QFont &) { return chosen; }, graphics());
    });
    m_commands.addCommand(CommandIds::ChangeAttributes, [=, &fonts](const QVariant &argument) {
        if (!argument.canConvert<QFont>())
            return;
        const QFont effects = argument.value<QFont>();
        fonts.changeAttributes(
            [effects](CharacterAttributes &a) {
                a.underline = TextLineStyle::turned(a.underline, effects.underline());
                a.strikethrough = TextLineStyle::turned(a.strikethrough, effects.strikeOut());
            },
            graphics());
    });
    m_commands.addCommand(CommandIds::ChangeFontColor, [=, &fonts](const QVariant &argument) {
        if (const QColor colour = argument.value<QColor>(); colour.isValid())
            fonts.changeColor(colour, graphics());
    });

    TextEditorCommands::install(m_commands, graphics);
    FontPanel::sharedFontPanel().setHooks(
        {graphics, [this](const QFont &font) { m_router.perform(CommandIds::ChangeFont, font); },
         [this](const QFont &font) { m_router.perform(CommandIds::ChangeAttributes, font); }},
        this);
    FontManager::sharedFontManager().setColorTarget([self = QPointer<TavloAppDelegate>(this)](const QColor &colour) {
        return self && self->m_router.perform(CommandIds::ChangeFontColor, colour);
    });
    m_commands.addCommand(
        CommandIds::ShowFontPanel, [](const QVariant &) { FontPanel::sharedFontPanel().show(); },
        [](CommandState &state, const QVariant &) { state.state = checkFor(FontPanel::sharedFontPanel().isVisible()); });
    m_commands.addCommand(
        CommandIds::ShowColorPanel,
        [this](const QVariant &) {
            // While no colour control holds the shared panel, its colours colour the text.
            SharedColorPanel &panel = SharedColorPanel::shared();
            panel.setDefaultAction([self = QPointer<TavloAppDelegate>(this)](const VTColor &colour) {
                if (self)
                    self->m_router.perform(CommandIds::ChangeFontColor, colour.toQColor());
            });
            panel.show(std::nullopt);
        },
        [](CommandState &state, const QVariant &) { state.state = checkFor(SharedColorPanel::shared().isVisible()); });

    m_commands.addCommand(CommandIds::CopyMagnets, [this](const QVariant &) { copyMagnets(); },
                          [graphics](CommandState &state, const QVariant &) { state.enabled = hasMagneticGraphic(graphics()); });
    m_commands.addCommand(CommandIds::PasteMagnets, [this](const QVariant &) { pasteMagnets(); },
                          [graphics](CommandState &state, const QVariant &) {
                              state.enabled = clipboardOffersMagnets() && hasMagneticGraphic(graphics());
                          });
    m_commands.addCommand(CommandIds::DeleteMagnets, [this](const QVariant &) { deleteMagnets(); },
                          [graphics](CommandState &state, const QVariant &) { state.enabled = hasMagneticGraphic(graphics()); });

    // The editors on the canvases underline misspelt words while this is on.
    m_commands.addCommand(
        CommandIds::ToggleContinuousSpellChecking,
        [](const QVariant &) {
            PreferencesController &preferences = PreferencesController::sharedPreferenceController();
            preferences.setContinuallyCheckSpelling(!preferences.continuallyCheckSpelling());
        },
        [](CommandState &state, const QVariant &) {
            state.state = checkFor(PreferencesController::sharedPreferenceController().continuallyCheckSpelling());
        });
}
