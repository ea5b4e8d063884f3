#pragma once
// The first row of a tool's options: the tool's picture and long name, the commands that act
// on the tool (reset to the canvas style, sample a style, clear), a help button, and below them
// one sentence on how to use the tool.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/TavloViewModelTypes.h>

#include <QtWidgets/QWidget>

#include <memory>

class QAbstractButton;
class QLabel;
class TavloViewModel;

class TAVLOUI_EXPORT ToolHeaderView : public QWidget
{
    Q_OBJECT

public:
    ToolHeaderView(int toolType, TavloViewModel *viewModel, QWidget *parent = nullptr);

    /// How to use the tool of raw value `toolType`; empty for the divider and unknown values.
    static QString helpText(int toolType);
    /// The help anchor of a tool labelled `label` ("Rubber Stamp": "anchor:tool-rubber-stamp").
    static QString helpAnchor(const QString &label);

    QLabel *nameLabel() const { return m_name; }
    QLabel *helpLabel() const { return m_help; }
    /// The command buttons shown, by name ("clear", "reset", "sample", "help").
    QAbstractButton *command(const QString &name) const;

    /// Resets the tool's prototype to the canvas style: no inheritance, then the theme.
    void resetToCanvasStyle();

protected:
    void changeEvent(QEvent *event) override;

private:
    /// The sentence in the secondary label colour of the palette in force.
    void showHelpColor();

    int m_toolType;
    TavloViewModel *m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    QLabel *m_name;
    QLabel *m_help;
};
