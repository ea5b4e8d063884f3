/*
 * Declares an EditingHost that serves one TavloWindowController, which it watches without owning.
 * Callers that work against the EditingHost interface ask it about the canvas, the view and the
 * selection, and send it redraws, drop feedback, text editing requests and messages. Besides the
 * controller, the only state kept here is the text of the last message.
 */
#pragma once
// The editing host of a document window: its canvas view's canvas, selection and visible
// area; messages as window-modal alerts.

#include "EditingHost.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointer>

class TavloWindowController;

class VANTATAVLOAPP_EXPORT WindowEditingHost : public EditingHost
{
public:
    // Takes a reference, so a host starts out with a real controller; only the address is kept,
    // and ownership stays with the caller.
    explicit WindowEditingHost(TavloWindowController &controller) : m_controller(&controller) {}

    VTModel *graphModel() const override;
    VTSelection *selection() const override;
    QRectF visibleRect() const override;
    QRectF viewBounds() const override;
    QSizeF canvasSize() const override;
    QSizeF windowUnitSize() const override;
    double pixelsPerPoint() const override;
    double devicePixelsPerPoint() const override;
    bool isReadOnly() const override;
    bool isPresenting() const override;
    void redisplay() override;
    void scrollSelectionToVisible() override;
    void beep() override;
    void showMessage(const QString &message) override;
    bool canvasHasKeys() const override;
    QPointF viewToCanvas(const QPointF &point) const override;
    GraphicPtr graphicUnderPoint(const QPointF &point) const override;
    CommandAnswer validateCommand(const QString &command) const override;
    TavloViewModel *viewModel() const override;
    QWidget *dialogParent() const override;
    void prepareToAddGraphics() override;
    Group *innermostOpenGroup() const override;
    void closeOpenGroups() override;
    void setDropOutline(const QRectF &rect, const QImage &preview) override;
    GraphicList dropGuideGraphics() const override;
    void showDropGuides(const std::vector<QLineF> &guides, bool measuring) override;
    void holdSelectionHud(bool hold) override;
    void focusCanvas() override;
    bool editText(const GraphicPtr &graphic) override;
    GraphicPtr editingGraphic() const override;
    GraphicPtr contextMenuTarget() const override;
    void endTextEditing() override;

    /// The last message shown (for whoever checks what the user was told).
    QString lastMessage() const { return m_lastMessage; }

private:
    // Turns null by itself when the controller is destroyed, so a host may outlive its window. For
    // the same reason it has to be tested before each use.
    QPointer<TavloWindowController> m_controller;
    // Empty until a message is stored; lastMessage() hands out a copy, so text already fetched
    // does not change with a later message.
    QString m_lastMessage;
};
