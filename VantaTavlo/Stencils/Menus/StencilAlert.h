#pragma once
// The one confirmation a stencil palette area can have pending. Destructive stencil commands
// (deleting a section, moving stencils to the Trash) do not ask themselves: they arm the alert
// data of the palette area they were chosen in (title, message, the two button titles, the
// action) and switch its display flag on; the area's StencilAlert then shows the question and
// runs the action when the user confirms. Arming it again while a question is up replaces the
// texts and the action.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>
#include <Vanta/Property.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <optional>

class AlertWithAccessory;
class QMessageBox;
class QWidget;

class VANTATAVLOAPP_EXPORT StencilControlsAlertData
{
public:
    /// True while the question is to be shown; its dismissal sets it back to false.
    Property<bool> display{false};
    std::optional<QString> title;
    std::optional<QString> message;
    std::optional<QString> confirmButtonTitle;
    std::optional<QString> cancelButtonTitle;
    std::function<void()> action = [] {};

    /// Back to no texts and an action that does nothing; `display` is left alone.
    void reset();
    /// Sets the texts and the action, then shows the question.
    void arm(const QString &title, const QString &message, const QString &confirmButtonTitle,
             const QString &cancelButtonTitle, std::function<void()> action);
};

class VANTATAVLOAPP_EXPORT StencilAlert : public QObject
{
    Q_OBJECT

public:
    /// Wraps `area`: every stencil menu and control inside it asks through this alert's data.
    /// The alert lives as long as `area`; wrapping an area again gives its existing alert.
    static StencilAlert *install(QWidget *area);
    /// The alert of the nearest wrapped area holding `widget` (itself included), or null.
    static StencilAlert *forWidget(const QWidget *widget);
    /// The alert data of the nearest wrapped area holding `widget`, or null.
    static StencilControlsAlertData *dataForWidget(const QWidget *widget);

    StencilControlsAlertData &data() { return m_data; }
    /// The question on screen, or null.
    QMessageBox *dialog() const;

private:
    explicit StencilAlert(QWidget *area);
    void present();
    void dismissed();

    QWidget *m_area;
    StencilControlsAlertData m_data;
    NotificationToken m_displayChanged;
    QPointer<AlertWithAccessory> m_alert;
    QPointer<QMessageBox> m_dialog;
    bool m_answered = false;
};
