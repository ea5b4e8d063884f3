#pragma once
// The base of every page of the preferences window. A page names the defaults it edits; it
// shows them in updateUI(), writes them through defaults() and then calls valuesHaveChanged().
// A change of one of its keys made anywhere else (another page, a URL, a script) refreshes the
// page too. Pages from plug-ins derive from this class and are made by their plug-in's factory.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <vector>

class PreferencesController;
class VFPreferenceWrapper;

class VANTATAVLOAPP_EXPORT PreferenceClient : public QWidget
{
    Q_OBJECT

public:
    explicit PreferenceClient(QWidget *parent = nullptr);
    ~PreferenceClient() override;

    /// Sets the page's title, the keys it edits and its controller (null: none), and starts
    /// following those keys. Made by a plug-in, a page is configured by the controller.
    void configure(const QString &title, const QStringList &defaultsKeys, PreferencesController *controller);

    /// The page's identifier: "com.vantaworks.VantaTavlo." + class name + ".Basic" unless set.
    QString identifier() const;
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }
    QString title() const { return m_title; }
    const QStringList &defaultsKeys() const { return m_defaultsKeys; }
    PreferencesController *controller() const { return m_controller; }

    /// The user defaults the page writes.
    VFPreferenceWrapper &defaults() const;

    /// Shows the stored values in the controls.
    virtual void updateUI() {}
    /// Tells the window a value changed; the page is refreshed.
    virtual void valuesHaveChanged();
    /// Removes the stored values of the page's keys, so they read their defaults again.
    virtual void restoreDefaultsNoPrompt();
    /// Whether any of the page's keys holds a value of its own.
    virtual bool haveAnyDefaultsChanged() const;
    /// Whether the window sizes itself to the page.
    virtual bool wantsAutosizing() const { return false; }

    /// The identifier every page of class `className` has by default.
    static QString identifierForClassName(const QString &className);

signals:
    void valuesChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void followKeys();

    QString m_identifier;
    QString m_title;
    QStringList m_defaultsKeys;
    PreferencesController *m_controller = nullptr;
    std::vector<NotificationToken> m_keyObservers;
    bool m_updating = false;
};
