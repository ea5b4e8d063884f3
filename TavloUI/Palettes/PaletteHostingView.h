#pragma once
// The widget that hosts palette content in a popover or a detached panel. Its owner decides
// whether the hosted palette may take keyboard focus: an attached popover refuses, a detached
// panel accepts. containerAcceptsFirstResponder() lets any control ask that question.

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

class TAVLOUI_EXPORT PaletteHostingView : public QWidget
{
    Q_OBJECT

public:
    /// Hosts `content` (taking it over); `popoverContent` marks the content of a palette popover.
    explicit PaletteHostingView(QWidget *content, bool popoverContent = false, QWidget *parent = nullptr);

    bool acceptsFirstResponderOverride() const { return m_acceptsFirstResponder; }
    /// Takes effect at the next focus request of the controls inside.
    void setAcceptsFirstResponderOverride(bool accepts);
    bool hostsPopoverContent() const { return m_popoverContent; }
    QWidget *content() const { return m_content; }

private:
    QWidget *m_content;
    bool m_acceptsFirstResponder = true;
    bool m_popoverContent;
};

/// Whether the palette controls of `view`'s window may take the focus: false only when the
/// window's first child is a hosting view of popover content whose flag is off.
TAVLOUI_EXPORT bool containerAcceptsFirstResponder(const QWidget *view);
