#pragma once
// How a window views one canvas: its zoom, the rectangle scrolled into view, whether it is
// zoomed to fit the window, a zoom level the user chose outside the standard ones, and the zoom
// it had before its last change. The window's view model makes one per canvas on first request
// (settings(for:)) and shares it with the canvas view and the zoom controls.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/ObservableValue.h>

#include <QtCore/QRectF>

#include <memory>

class TavloViewModel;
class VTModel;

/// Exact equality of rectangles (stores of an equal rectangle tell nobody).
struct ExactRectEqual
{
    bool operator()(const QRectF &a, const QRectF &b) const
    {
        return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
    }
};

class TAVLOUI_EXPORT TavloViewModelSettings
{
public:
    TavloViewModelSettings() = default;
    TavloViewModelSettings(const TavloViewModelSettings &) = delete;
    TavloViewModelSettings &operator=(const TavloViewModelSettings &) = delete;

    /// The canvas described (weak).
    ObservableWeak<VTModel> model;
    /// 1.0 is actual size; a record made by the view model starts at 1.0.
    ObservableValue<double> zoomLevel {0.0};
    ObservableValue<QRectF, ExactRectEqual> scrollRect;
    ObservableValue<bool> zoomFitInWindow {false};
    ObservableValue<double> customZoomLevel {1.0};
    ObservableValue<double> lastZoomLevel {1.0};
    /// The owning view model (a non-owning link the view model clears as it goes).
    ObservableValue<TavloViewModel *> viewModel;
};

using TavloViewModelSettingsPtr = std::shared_ptr<TavloViewModelSettings>;
