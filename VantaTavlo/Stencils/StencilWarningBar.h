#pragma once
// The bar a stencil palette shows above a stencil whose script actions the user has not
// accepted. "More Info…" explains the risk and offers to remove the actions (the stencil is
// saved without them) or to accept them (kept with the scripts' digest, see StencilScriptTrust;
// the stencil then opens as a document with its actions shown).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtWidgets/QFrame>

#include <functional>

class QMessageBox;
class QPushButton;
class VTIStencilPresenter;

class VANTATAVLOAPP_EXPORT StencilWarningBar : public QFrame
{
    Q_OBJECT

public:
    StencilWarningBar(VTIStencilPresenter &presenter, QWidget *parent = nullptr);

    QPushButton *moreInfoButton() const { return m_moreInfo; }

    /// Answers an alert in place of the user (tests): the index of the button clicked.
    using Answer = std::function<int(QMessageBox &alert)>;
    static void setAnswerForTesting(Answer answer);
    /// Opens an accepted stencil as a document (installed by the application).
    static void setOpenStencil(std::function<void(const QString &path)> open);

    void moreInfo();
    void acceptActions();
    void removeActions();

private:
    VTIStencilPresenter &m_presenter;
    QPushButton *m_moreInfo;
};
