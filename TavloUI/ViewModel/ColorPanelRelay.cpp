#include "ColorPanelRelay.h"

#include <Vanta/CallbackList.h>

#include <QtCore/QPointer>
#include <QtWidgets/QColorDialog>

namespace {

/// A non-modal colour dialog standing for the shared colour panel.
class DialogColorPanel final : public SharedColorPanel
{
public:
    bool isVisible() const override { return m_dialog && m_dialog->isVisible(); }
    QColor color() const override { return m_dialog ? m_dialog->currentColor() : QColor(); }
    void show(const QColor &color) override
    {
        QColorDialog *panel = dialog();
        const std::function<void()> action = std::move(m_action);
        m_action = nullptr;
        if (color.isValid())
            panel->setCurrentColor(color);
        m_action = action;
        panel->show();
        panel->raise();
    }
    bool showsAlpha() const override { return m_showsAlpha; }
    void setShowsAlpha(bool shows) override
    {
        m_showsAlpha = shows;
        if (m_dialog)
            m_dialog->setOption(QColorDialog::ShowAlphaChannel, shows);
    }
    void setAction(std::function<void()> action) override
    {
        m_action = std::move(action);
        if (m_action)
            dialog();
    }
    NotificationToken observeWillClose(std::function<void()> observer) override
    {
        dialog();
        return m_willClose.add(std::move(observer));
    }

private:
    QColorDialog *dialog()
    {
        if (!m_dialog) {
            m_dialog = new QColorDialog();
            m_dialog->setOption(QColorDialog::NoButtons);
            m_dialog->setOption(QColorDialog::ShowAlphaChannel, m_showsAlpha);
            QObject::connect(m_dialog, &QColorDialog::currentColorChanged, m_dialog, [this] {
                if (m_action)
                    m_action();
            });
            QObject::connect(m_dialog, &QColorDialog::finished, m_dialog, [this] { m_willClose.notify(); });
        }
        return m_dialog;
    }

    QPointer<QColorDialog> m_dialog;
    std::function<void()> m_action;
    CallbackList<> m_willClose;
    bool m_showsAlpha = true;
};

} // namespace

SharedColorPanel::~SharedColorPanel() = default;

SharedColorPanel &SharedColorPanel::shared()
{
    static DialogColorPanel panel;
    return panel;
}
