#include "PaletteContent.h"
#include "PaletteContainer.h"
#include "PaletteContainerGroup.h"
#include "PaletteGroup.h"

#include "PaletteStrings.h"
#include "StencilPalettes.h"

#include <TavloUI/CanvasPalette/CanvasView.h>
#include <TavloUI/Inspectors/InspectorPalettes.h>
#include <TavloUI/ViewModel/InspectorViewFollower.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

QHash<PaletteType, PaletteContentRegistry::Maker> &makers()
{
    static QHash<PaletteType, PaletteContentRegistry::Maker> table;
    return table;
}

QWidget *textView(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setObjectName(name);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setMinimumHeight(48);
    return label;
}

} // namespace

void PaletteContentRegistry::registerMaker(PaletteType type, Maker maker)
{
    makers().insert(type, std::move(maker));
}

PaletteContentRegistry::Maker PaletteContentRegistry::maker(PaletteType type)
{
    Maker make = makers().value(type);
    if (!make)
        return make;
    // However a palette's view is placed, it follows the inspectors it shows.
    return [make = std::move(make), type](const Palette &palette, const PaletteEnvironment &environment) {
        QWidget *view = make(palette, environment);
        InspectorViewFollower::follow(view, InspectorPalettes::shownViewModels(type, environment.viewModel));
        return view;
    };
}

namespace PaletteContentTexts {

QString emptyPalette()
{
    return PaletteStrings::tr("empty palette");
}

QString stencilURLProblem()
{
    return PaletteStrings::tr("stencil url problem");
}

QString comingSoon(PaletteType type)
{
    return PaletteStrings::tr("%1 coming soon!").arg(PaletteTypes::title(type));
}

} // namespace PaletteContentTexts

QWidget *Palette::contentView(const PaletteEnvironment &environment) const
{
    QWidget *view = nullptr;
    switch (m_type) {
    case PaletteType::none:
        view = textView(PaletteContentTexts::emptyPalette(), QStringLiteral("emptyPalette"));
        break;
    case PaletteType::stencils:
        view = new StencilBrowserPalette(environment);
        break;
    case PaletteType::stencilURL:
        if (m_stencilURL.isEmpty())
            view = textView(PaletteContentTexts::stencilURLProblem(), QStringLiteral("stencilURLProblem"));
        else
            view = new SingleStencilPalette(m_stencilURL, environment);
        break;
    case PaletteType::canvas: {
        // Compact Mode in the canvas list switches this palette's display size, once the menu closed.
        const QUuid id = m_id;
        const std::weak_ptr<PaletteContainerGroup> places = environment.group;
        view = new CanvasView(m_userDisplayMode, environment, nullptr, [id, places](DisplayMode mode) {
            QTimer::singleShot(0, qApp, [id, places, mode] {
                const PaletteContainerGroupPtr group = places.lock();
                if (!group)
                    return;
                for (const PaletteContainerPtr &container : group->containers())
                    for (const PaletteGroupPtr &paletteGroup : container->paletteGroups())
                        for (const PalettePtr &palette : paletteGroup->palettes())
                            if (palette->id() == id) {
                                container->setPaletteDisplayMode(*palette, mode);
                                return;
                            }
            });
        });
        break;
    }
    case PaletteType::documentStencil:
        view = new QWidget; // draws nothing; the host still pads it and gives it its width
        break;
    case PaletteType::unlock:
    case PaletteType::editingTextPosition:
        view = textView(PaletteContentTexts::comingSoon(m_type), QStringLiteral("comingSoon"));
        break;
    default:
        if (const PaletteContentRegistry::Maker maker = PaletteContentRegistry::maker(m_type))
            view = maker(*this, environment);
        // Every kind has its inspector in the application; a library without them shows none.
        if (!view)
            view = textView(PaletteContentTexts::emptyPalette(), QStringLiteral("emptyPalette"));
    }
    view->setProperty("paletteType", PaletteTypes::rawValue(m_type));
    view->setProperty("paletteDisplayMode", DisplayModes::rawValue(m_userDisplayMode));
    return view;
}
