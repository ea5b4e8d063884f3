#pragma once
// The tip that introduces the selection HUD the first time it shows: a small note below the
// bar pointing to the canvas settings, where the HUD is switched off or made to appear less
// often. It shows once; the flag that it has been shown is kept as a preference.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QUrl>
#include <QtWidgets/QFrame>

class VFPreference;

class TAVLOUI_EXPORT SelectionHUDTip : public QFrame
{
    Q_OBJECT

public:
    /// "SelectionHUDTipShown": whether the tip has been shown.
    static VFPreference *shownPreference();
    static QString title();
    /// The message, with "Canvas settings" linking to canvasSettingsURL().
    static QString message();
    static QUrl canvasSettingsURL();

    /// Shows the tip below `anchor` unless it has been shown before; the tip, or null.
    static SelectionHUDTip *showOnce(QWidget *anchor);

protected:
    /// Keys never stop at the tip: a desktop may send them to it (the window under the
    /// pointer), and they go on to what has the focus in the anchor's window, the canvas or
    /// the text being edited.
    bool event(QEvent *event) override;

private:
    explicit SelectionHUDTip(QWidget *anchor);
};
