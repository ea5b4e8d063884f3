/*
 * Ties a preferences page to the keys it edits. configure() stores the keys and observes each one;
 * a change to one of them, a call of valuesHaveChanged() or the page being shown ends in
 * updateUI(), which a page overrides to fill its controls.
 */
#include "PreferenceClient.h"

#include <Vanta/VFPreference.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QMetaObject>

PreferenceClient::PreferenceClient(QWidget *parent) : QWidget(parent) {}

PreferenceClient::~PreferenceClient() = default;

QString PreferenceClient::identifierForClassName(const QString &className)
{
    return QStringLiteral("com.vantaworks.VantaTavlo.") + className + QStringLiteral(".Basic");
}

void PreferenceClient::configure(const QString &title, const QStringList &defaultsKeys,
                                 PreferencesController *controller)
{
    m_title = title;
    m_defaultsKeys = defaultsKeys;
    m_controller = controller;
    followKeys();
}

QString PreferenceClient::identifier() const
{
    if (!m_identifier.isEmpty())
        return m_identifier;
    // The virtual metaObject() names the most derived class that has Q_OBJECT; a page without the
    // macro would take its base's identifier.
    return identifierForClassName(QString::fromLatin1(metaObject()->className()));
}

VFPreferenceWrapper &PreferenceClient::defaults() const
{
    return VFPreferenceWrapper::sharedPreferenceWrapper();
}

void PreferenceClient::followKeys()
{
    // Emptied first, so that a second configure() leaves one token per key now listed.
    m_keyObservers.clear();
    for (const QString &key : m_defaultsKeys) {
        m_keyObservers.push_back(VFPreference::addObserverForPreference(
            VFPreference::preferenceForKey(key), [this](VFPreference *) {
                // A page writing its own key refreshes once, from valuesHaveChanged().
                if (!m_updating)
                    updateUI();
            }));
    }
}

void PreferenceClient::valuesHaveChanged()
{
    emit valuesChanged();
    updateUI();
}

void PreferenceClient::restoreDefaultsNoPrompt()
{
    // While this is set, the observers from followKeys() skip their refresh. It is cleared before
    // valuesHaveChanged(), which then signals and refreshes once, however many keys were restored.
    m_updating = true;
    for (const QString &key : m_defaultsKeys)
        VFPreference::preferenceForKey(key)->restoreDefaultValue();
    m_updating = false;
    valuesHaveChanged();
}

bool PreferenceClient::haveAnyDefaultsChanged() const
{
    for (const QString &key : m_defaultsKeys)
        if (VFPreference::preferenceForKey(key)->hasNonDefaultValue())
            return true;
    return false;
}

void PreferenceClient::showEvent(QShowEvent *event)
{
    updateUI();
    QWidget::showEvent(event);
}
