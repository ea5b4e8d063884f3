#pragma once
// A pop-up button naming the canvas a window shows: opening it lists the document's canvases in
// order, the one shown checked; choosing one shows it. Editing its title in place renames the
// canvas shown (one undo step).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "EditableTitlePopUpButton.h"

#include <memory>

class TavloViewModel;

class VANTATAVLOAPP_EXPORT CanvasPopupButton : public EditableTitlePopUpButton
{
    Q_OBJECT

public:
    explicit CanvasPopupButton(QWidget *parent = nullptr);

    void setViewModel(const std::shared_ptr<TavloViewModel> &viewModel);
    /// The title of the canvas shown; nothing when it has not changed since last shown.
    void documentChanged();
    /// The canvas shown last, as the button's title.
    const QString &lastString() const { return m_lastString; }

private:
    void willPopUp();
    void setPopUpTitle(const QString &title);
    void renameCanvas(const QString &title);

    std::weak_ptr<TavloViewModel> m_viewModel;
    QString m_lastString;
};
