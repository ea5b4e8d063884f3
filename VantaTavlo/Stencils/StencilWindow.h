#pragma once
// A floating window showing one stencil file, for dragging its shapes onto canvases. The
// window keeps the stencil's document for as long as it is open.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <memory>

class Error;
class GraphDocument;
class PaletteView;
class StencilPaletteWindowHost;

class VANTATAVLOAPP_EXPORT StencilWindow : public QWidget
{
    Q_OBJECT

public:
    /// Reads the stencil and shows it in a new floating window, placed where new windows go;
    /// null with `error` set when the file cannot be read. The window deletes itself on close.
    static StencilWindow *openWindow(const QString &stencilPath, Error *error);

    ~StencilWindow() override;

    QString stencilPath() const { return m_path; }
    GraphDocument *document() const { return m_document.get(); }
    PaletteView *paletteView() const { return m_view; }

private:
    StencilWindow(const QString &path, std::unique_ptr<GraphDocument> document);

    QString m_path;
    std::unique_ptr<GraphDocument> m_document;
    std::unique_ptr<StencilPaletteWindowHost> m_host;
    PaletteView *m_view = nullptr;
};
