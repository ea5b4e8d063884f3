#pragma once
// The tools of one document window: its mode controller in front of the canvas view and the
// tool bar that chooses among them.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <memory>

class TavloWindowController;
class ToolBar;
class VTModeController;
class WindowToolServices;

class VANTATAVLOAPP_EXPORT WindowTools
{
public:
    explicit WindowTools(TavloWindowController &controller);
    ~WindowTools();

    VTModeController &modeController() const { return *m_modes; }
    ToolBar *toolBar() const { return m_toolBar; }
    /// What the palettes ask of the window about its tools.
    WindowToolServices &services() const { return *m_services; }
    /// The document (and so its read-only state) is in place: start with the selection tool,
    /// or the action tool in a read-only document.
    void documentLoaded();

private:
    TavloWindowController &m_controller;
    std::unique_ptr<VTModeController> m_modes;
    std::unique_ptr<WindowToolServices> m_services;
    ToolBar *m_toolBar = nullptr;
};
