#pragma once
// The thin bar above the canvas while a window edits its document's reference objects: a
// button that closes the editor, a back button, an icon, the name of the reference object
// being edited, and a colour well for the fill of the canvas background. The bar keeps the
// window view model it was made with until it goes.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>

class QLineEdit;
class QToolButton;
class TavloViewModel;

class VANTATAVLOAPP_EXPORT ReferenceObjectsToolbar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Height = 38;
    /// The name field's prompt, and the text never written as a name.
    static inline const QString DefaultText = QStringLiteral("<reference graphic>");

    explicit ReferenceObjectsToolbar(const std::shared_ptr<TavloViewModel> &viewModel, QWidget *parent = nullptr);

    QToolButton *closeButton() const { return m_close; }
    QToolButton *backButton() const { return m_back; }
    QLineEdit *nameField() const { return m_name; }

    /// The name of the first focused graphic (empty when none is focused or it has none).
    QString name() const;
    /// Names every focused graphic `name`; nothing without focused graphics or for the prompt.
    void setName(const QString &name);
    void refresh();

private:
    std::shared_ptr<TavloViewModel> m_viewModel;
    QToolButton *m_close;
    QToolButton *m_back;
    QLineEdit *m_name;
    NotificationToken m_focusToken;
    NotificationToken m_stackToken;
};
