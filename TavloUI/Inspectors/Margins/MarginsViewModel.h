#pragma once
// The margins palette's view model: whether the selected canvases (or the current one when
// none is selected) print with margins of their own or with the document's page margins, and
// the four margins, written to the canvas or, for a canvas using the document's margins, to
// the document's page setup (with undo, so the document counts the change).

#include <TavloUI/Inspectors/CanvasInspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <QtCore/QString>

struct PrintInfo;

class TAVLOUI_EXPORT MarginsViewModel : public CanvasInspectorViewModel
{
public:
    explicit MarginsViewModel(TavloViewModel *viewModel);

    void updatePalette() override;

    ViewModelInspectedValue<VTModel, double> leftMargin;
    ViewModelInspectedValue<VTModel, double> rightMargin;
    ViewModelInspectedValue<VTModel, double> topMargin;
    ViewModelInspectedValue<VTModel, double> bottomMargin;
    ViewModelInspectedValue<VTModel, bool> useCustomMargins;

    /// "Printable Area: <width> × <height>" of the canvases' page size, or "… mixed".
    QString printableAreaText() const;
    /// "Paper Size: <width> × <height>" of the document's paper.
    QString paperSizeText() const;
    QString paperSizeAccessibilityText() const;

private:
    enum class Edge { left, right, top, bottom };
    ViewModelInspectedValue<VTModel, double> margin(Edge edge);
    /// Gives the document the page setup with one margin changed.
    void setDocumentMargin(Edge edge, double points);
};
