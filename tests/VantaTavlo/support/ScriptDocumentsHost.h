#pragma once
// The open documents of a test's document controller, as the application gives them to scripts
// (a script can open, make or follow nothing else).

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Scripting/ScriptHost.h>

class ScriptDocumentsHost : public ScriptHost
{
public:
    explicit ScriptDocumentsHost(VTDocumentController &documents) : m_documents(documents) {}
    std::vector<std::shared_ptr<VTAbstractDocument>> documents() const override { return m_documents.documents(); }
    std::shared_ptr<VTAbstractDocument> openDocument(const QString &, Error *) override { return nullptr; }
    std::shared_ptr<VTAbstractDocument> newDocument(const QString &, Error *) override { return nullptr; }
    bool openURL(const QUrl &, Error *) override { return false; }

protected:
    VTDocumentController &m_documents;
};
