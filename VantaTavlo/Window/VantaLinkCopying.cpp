#include "VantaLinkCopying.h"

#include "Shell/VantaLink.h"

#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtCore/QStringList>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace VantaLinkCopying {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("VantaLinkCopying", text);
}
} // namespace

QueryItems queryItems(const GraphicList &graphics)
{
    if (graphics.empty() || !graphics.back() || !graphics.back()->model())
        return {};
    VTModel *canvas = graphics.back()->model();
    QStringList identifiers;
    for (const GraphicPtr &graphic : graphics)
        if (graphic)
            identifiers << QString::number(canvas->getUniqueIDForGraphic(*graphic));
    return {{VTVantaLinkQueryName::CanvasID, QString::number(canvas->uniqueID())},
            {VTVantaLinkQueryName::Selection, identifiers.join(VTVantaLinkQueryValue::Separator)}};
}

bool copyGraphicsAsVantaLink(const QString &documentPath, const GraphicList &graphics,
                             const ConnectedFolderRegistry *registry, Error *error)
{
    QGuiApplication::clipboard()->clear();
    if (documentPath.isEmpty())
        return setError(error, Error(QStringLiteral("VantaLinkErrorDomain"), 1,
                                     tr("A link can only be made to a document that has been saved.")));
    std::optional<qint64> canvasID;
    std::vector<qint64> selection;
    for (const auto &[name, value] : queryItems(graphics)) {
        if (name == VTVantaLinkQueryName::CanvasID)
            canvasID = value.toLongLong();
        else if (name == VTVantaLinkQueryName::Selection)
            for (const QString &identifier : value.split(VTVantaLinkQueryValue::Separator, Qt::SkipEmptyParts))
                selection.push_back(identifier.toLongLong());
    }
    const QUrl link = VantaLink::makeLink(documentPath, canvasID, selection, registry);
    auto *data = new QMimeData;
    data->setText(link.toString(QUrl::FullyEncoded));
    data->setUrls({link});
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

} // namespace VantaLinkCopying
