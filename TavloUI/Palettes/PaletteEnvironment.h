#pragma once
// What palette views read from around them: the window's view model, its palette model, the
// container group (place) they sit in, the window controller's palette services, and whether they
// are shown inside a floating palette window. Views hand it down to what they build.

#include "PaletteContainerGroup.h"

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QUrl>

class PaletteModel;
class QWidget;
class TavloViewModelInterface;

/// What the palettes ask of the document window's controller; every service is pure, so a
/// window that leaves one out does not compile.
class TAVLOUI_EXPORT PaletteWindowControllerInterface
{
public:
    virtual ~PaletteWindowControllerInterface();
    /// Collapses the sidebar split item that shows `container`.
    virtual void collapseSplitViewItem(const PaletteContainer &container) = 0;
    virtual void closeAllPopovers() = 0;
    /// A new view of the stencil browser, or null (the caller owns it).
    virtual QWidget *stencilBrowserView() = 0;
    /// A new view of one stencil document, or null (the caller owns it).
    virtual QWidget *singleStencilView(const QUrl &url) = 0;
};

struct TAVLOUI_EXPORT PaletteEnvironment
{
    TavloViewModelInterface *viewModel = nullptr;
    PaletteModel *paletteModel = nullptr;
    PaletteContainerGroupPtr group;
    PaletteWindowControllerInterface *windowController = nullptr;
    bool inPaletteWindow = false;

    PaletteEnvironment withGroup(const PaletteContainerGroupPtr &newGroup) const
    {
        PaletteEnvironment copy = *this;
        copy.group = newGroup;
        return copy;
    }
};
