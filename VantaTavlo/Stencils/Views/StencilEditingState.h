#pragma once
// What a stencil palette is editing in place: the canvas whose section title is being renamed
// (at most one per palette) and the stencil file whose title is being edited. Each palette
// (the browser, a single-stencil palette) has its own.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QObject>
#include <QtCore/QString>

class VTModel;

class VANTATAVLOAPP_EXPORT StencilEditingState : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// The canvas being renamed, or null.
    VTModel *model() const { return m_model; }
    void setModel(VTModel *model);
    /// The stencil file whose title is being edited; empty otherwise.
    const QString &titleURL() const { return m_titleURL; }
    void setTitleURL(const QString &url);

signals:
    void modelChanged();
    void titleURLChanged();

private:
    VTModel *m_model = nullptr;
    QString m_titleURL;
};
