#pragma once
// The view that carries the canvas styles editor in the document window. The canvas view
// controller puts it above the canvas when the user shows the editor and takes it out when the
// user hides it; the editor's state lives on in between.
//
//   setupEditorWithModel()       once, the first time the editor is shown
//   updateSelectionFromCanvas()  each time it is shown, with graphic palette updates disabled:
//                                the editor selects the style of the first selected graphic and
//                                the canvas selection is emptied, so the inspectors turn to it

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class ThemeEditor;
class ThemeViewModel;

class TAVLOUI_EXPORT ThemeEditorView : public QWidget
{
    Q_OBJECT

public:
    explicit ThemeEditorView(QWidget *parent = nullptr);

    void setupEditorWithModel(const std::shared_ptr<ThemeViewModel> &model);
    bool isSetUp() const;
    void updateSelectionFromCanvas();
    /// The editor, or null before setupEditorWithModel().
    ThemeEditor *themeEditor() const;

private:
    QPointer<ThemeEditor> m_themeEditor;
};
