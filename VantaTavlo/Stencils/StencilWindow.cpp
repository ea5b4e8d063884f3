/*
 * Opens a stencil file as a floating tool window that shows the first canvas of the document. The
 * document is read before the window is built, so a failed read creates no window. The window owns
 * both the document and the host its view works through, and the view has to be gone before
 * either.
 */
#include "StencilWindow.h"

#include "Documents/DocumentReading.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include "StencilCanvasArea.h"
#include "StencilPaletteWindowHost.h"

#include <TavloUI/Stencils/StencilPaletteView.h>

#include <Vanta/Error.h>

#include <QtCore/QFileInfo>
#include <QtWidgets/QVBoxLayout>

StencilWindow *StencilWindow::openWindow(const QString &stencilPath, Error *error)
{
    std::unique_ptr<GraphDocument> document = DocumentReading::readDocument(stencilPath, error);
    if (!document)
        return nullptr;
    auto *window = new StencilWindow(stencilPath, std::move(document));
    window->show();
    return window;
}

StencilWindow::StencilWindow(const QString &path, std::unique_ptr<GraphDocument> document)
    : QWidget(nullptr, Qt::Tool), m_path(path), m_document(std::move(document))
{
    // Closing frees the window, so a pointer from openWindow() must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QFileInfo(path).completeBaseName());
    const std::vector<VTModelPtr> &canvases = m_document->portfolio()->models();
    auto *scroll = new StencilCanvasArea(canvases.empty() ? nullptr : canvases.front().get(), this);
    m_view = scroll->view();
    // Double-clicks and the style brush work for the document window in front.
    m_host = StencilPaletteWindowHost::forFrontWindow();
    m_host->setView(scroll->view());
    scroll->view()->setHost(m_host.get());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    resize(260, 420);
}

// Members are destroyed right after this body, but child widgets only later in the QWidget
// destructor, hence the explicit delete.
StencilWindow::~StencilWindow()
{
    // The view goes before the canvas it shows.
    delete m_view;
    m_view = nullptr;
}
