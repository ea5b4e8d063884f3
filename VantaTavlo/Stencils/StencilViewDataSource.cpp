#include "StencilViewDataSource.h"

#include "Documents/DocumentReading.h"
#include "Documents/ResourceFolders.h"

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Error.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

StencilViewDataSource::StencilViewDataSource(const std::shared_ptr<VTModel> &referenceGraphicModel, VTModel *theme,
                                             const std::shared_ptr<CanvasAppearanceSettings> &canvasAppearanceSettings)
    : m_referenceModel(referenceGraphicModel), m_theme(theme), m_settings(canvasAppearanceSettings)
{
}

StencilViewDataSource::~StencilViewDataSource() = default;

QStringList StencilViewDataSource::stencilFiles()
{
    const QString extension = VFTypeRegistry::shared().preferredExtension(DocumentTypes::Stencil);
    QStringList folders {ResourceFolders::stencilsURL()};
    folders << ResourceFolders::internalStencilsURLs();
    QStringList files;
    for (const QString &folder : std::as_const(folders)) {
        if (folder.isEmpty())
            continue;
        const QFileInfoList entries = QDir(folder).entryInfoList({QStringLiteral("*.") + extension},
                                                                 QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries)
            if (!files.contains(entry.absoluteFilePath()))
                files << entry.absoluteFilePath();
    }
    return files;
}

GraphDocument *StencilViewDataSource::stencilDocument(const QString &path, Error *error)
{
    if (auto found = m_documents.find(path); found != m_documents.end())
        return found->second.get();
    std::unique_ptr<GraphDocument> document = DocumentReading::readDocument(path, error);
    if (!document)
        return nullptr;
    return m_documents.emplace(path, std::move(document)).first->second.get();
}
