#pragma once
// An alert a palette shows while its `isPresented` flag is true: message, informative text,
// buttons that each run their action, an optional accessory widget, and the live message box
// handed to the owner while it is up (so it can retitle buttons). It is a sheet on the
// palette's window when there is one, application-modal otherwise.
//
// Closing an alert from its window (the window manager's close button, Alt+F4) is Escape: its
// cancelling button answers it and runs its action once; an alert with no cancelling button
// stays up. The rule is the application's for every message box, alert or not: this library
// sets it up as the application starts.

#include "ControlBinding.h"

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QMessageBox>

#include <functional>
#include <vector>

class QWidget;

struct AlertActionInfo
{
    QString label;
    std::function<void()> action;
    /// Whether Escape and closing the alert press this button (a last "Cancel" does so anyway).
    bool cancels = false;
};

class TAVLOUI_EXPORT AlertWithAccessory : public QObject
{
    Q_OBJECT

public:
    /// The alert belongs to `anchor` and is shown over its window.
    AlertWithAccessory(QWidget *anchor, const QString &messageText, ControlBinding<bool> isPresented,
                       std::vector<AlertActionInfo> actions, const QString &message, QWidget *accessory = nullptr,
                       ControlBinding<QMessageBox *> alertBinding = {});

    /// The alert on screen, or null.
    QMessageBox *alert() const { return m_alert; }
    /// The title and message of the next showing (for texts that depend on what is inspected).
    void setTexts(const QString &messageText, const QString &message)
    {
        m_messageText = messageText;
        m_message = message;
    }
    /// Handles the end of the alert with the button at `index` (-1: no button).
    void respond(int index);

private:
    void present();
    void letGoOfAccessory();

    QWidget *m_anchor;
    QString m_messageText;
    ControlBinding<bool> m_isPresented;
    std::vector<AlertActionInfo> m_actions;
    QString m_message;
    QPointer<QWidget> m_accessory;
    ControlBinding<QMessageBox *> m_alertBinding;
    QPointer<QMessageBox> m_alert;
    NotificationToken m_token;
};

/// Retitles the button at `index` of `alert` and lays the alert out again; an index outside
/// its buttons changes nothing.
TAVLOUI_EXPORT void setTitleForButtonAtIndex(QMessageBox *alert, const QString &title, int index);
