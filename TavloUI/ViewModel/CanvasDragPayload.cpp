#include "CanvasDragPayload.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>

Q_LOGGING_CATEGORY(canvasDrag, "vantatavlo.canvas-drag", QtWarningMsg)

namespace CanvasDragPayload {

namespace {

/// Identifies this run of the program, so a drop can tell its own drags from others'.
QByteArray processToken()
{
    return DragIdentities::processToken().toUtf8();
}

class CanvasMimeData final : public QMimeData
{
public:
    explicit CanvasMimeData(std::vector<VTModelPtr> models) : m_models(std::move(models)) {}

    QStringList formats() const override { return {CanvasMimeType, ProcessMimeType}; }
    bool hasFormat(const QString &type) const override { return type == CanvasMimeType || type == ProcessMimeType; }

protected:
    QVariant retrieveData(const QString &type, QMetaType) const override
    {
        if (type == ProcessMimeType)
            return processToken();
        if (type != CanvasMimeType)
            return {};
        const std::optional<PlistDictionary> plist = dragPropertyList(m_models);
        if (!plist) {
            qCDebug(canvasDrag, "problem encoding graphic data");
            return QByteArray();
        }
        return PlistIO::write(Plist(*plist), PlistIO::Format::Binary);
    }

private:
    std::vector<VTModelPtr> m_models;
};

} // namespace

PlistArray modelIDs(const std::vector<VTModelPtr> &models)
{
    PlistArray ids;
    for (const VTModelPtr &model : models)
        ids.push_back(Plist(model->uniqueID()));
    return ids;
}

std::optional<PlistDictionary> dragPropertyList(const std::vector<VTModelPtr> &models)
{
    if (models.empty())
        return std::nullopt;
    const std::unique_ptr<PasteboardHelper> helper = PasteboardHelper::sharedPasteboardHelper();
    if (!helper)
        return std::nullopt;
    std::vector<const VTModel *> canvases;
    for (const VTModelPtr &model : models)
        canvases.push_back(model.get());
    PlistDictionary plist = helper->propertyListForModels(canvases);
    DragIdentities::addCanvasDragIdentity(plist, canvases);
    return plist;
}

QMimeData *itemProvider(const std::vector<VTModelPtr> &models)
{
    return new CanvasMimeData(models);
}

bool isFromThisProcess(const QMimeData &data)
{
    return data.hasFormat(ProcessMimeType) && data.data(ProcessMimeType) == processToken();
}

} // namespace CanvasDragPayload
