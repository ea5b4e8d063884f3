#pragma once
// The stencil views of a window's stencil palettes: one stencil file (StencilPalette), and the
// browser (StencilBrowser) listing every stencil file of the stencil folders beside the one
// chosen. Both read their stencils through the window's stencil data source.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtWidgets/QWidget>

#include <memory>

class PaletteView;
class QLabel;
class QListWidget;
class StencilPaletteWindowHost;
class StencilViewDataSource;
class TavloViewModel;

/// Follows its stencil file: shown again when the file changes on disk, under the new name
/// when it is renamed, and saying so when it is deleted.
class VANTATAVLOAPP_EXPORT StencilPalette : public QWidget
{
    Q_OBJECT

public:
    StencilPalette(const QUrl &url, const std::shared_ptr<TavloViewModel> &viewModel,
                   const std::shared_ptr<StencilViewDataSource> &stencilDataSource, QWidget *parent = nullptr);
    ~StencilPalette() override;

    const QUrl &url() const { return m_url; }
    /// The view of the stencil's first canvas; null when the stencil could not be read.
    PaletteView *paletteView() const { return m_view; }
    /// Why nothing shows (empty while the stencil shows).
    QString problem() const;

private:
    void load();
    void clear();
    void showProblem(const QString &problem);

    QUrl m_url;
    std::weak_ptr<TavloViewModel> m_viewModel;
    std::shared_ptr<StencilViewDataSource> m_dataSource;
    NotificationToken m_stencilChanges;
    std::unique_ptr<StencilPaletteWindowHost> m_host;
    PaletteView *m_view = nullptr;
    QLabel *m_problem = nullptr;
};

class VANTATAVLOAPP_EXPORT StencilBrowser : public QWidget
{
    Q_OBJECT

public:
    enum class DisplayMode { Compact, Full };

    StencilBrowser(const std::shared_ptr<TavloViewModel> &viewModel,
                   const std::shared_ptr<StencilViewDataSource> &stencilDataSource, DisplayMode displaySize,
                   QWidget *parent = nullptr);

    QListWidget *stencilList() const { return m_list; }
    /// The stencil shown beside the list, or null.
    StencilPalette *shownStencil() const { return m_shown; }

private:
    void showStencil(const QString &path);

    std::shared_ptr<TavloViewModel> m_viewModel;
    std::shared_ptr<StencilViewDataSource> m_dataSource;
    QListWidget *m_list = nullptr;
    QPointer<StencilPalette> m_shown;
};
