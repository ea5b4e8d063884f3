#pragma once
// A stencil file on this device as scripts see it: its path and name, and its document, read
// on first use without opening a window or joining the open documents.

#include "ScriptClass.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

#include <memory>

class VTAbstractDocument;

class VANTATAVLOAPP_EXPORT ScriptStencil : public ScriptObject
{
public:
    explicit ScriptStencil(QString path) : m_path(std::move(path)) {}
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
    bool isValid() const override { return true; }
    QJsonObject describe() const override;
    bool matchesName(const QString &name) const override { return this->name() == name; }

    const QString &path() const { return m_path; }
    QString name() const;
    /// The stencil's document, read once; null when the file cannot be read.
    std::shared_ptr<VTAbstractDocument> document(ScriptEngine &engine);

private:
    QString m_path;
    std::shared_ptr<VTAbstractDocument> m_document;
    bool m_read = false;
};
