/*
 * Remembers accepted script actions as one JSON object in a preference, with a stencil's absolute
 * path as key and the hex digest of its actions as value. accept() writes an entry; acceptance()
 * copies the object into a function that compares an entry with a digest computed from the file at
 * that moment, and isAccepted() asks that function once. For open documents, finding and stripping
 * script actions rest on the same test of a graphic's link, so they agree on what counts.
 * install() hands the presenters the two checks.
 */
#include "StencilScriptTrust.h"

#include "Preferences/VTIStencilPresenter.h"
#include "Stencils/Index/StencilSearchText.h"

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace StencilScriptTrust {

namespace {

VFPreference *acceptedPreference()
{
    return VFPreference::preferenceForKey(AcceptedScriptsKey, QString());
}

QJsonObject accepted()
{
    // Text that does not parse as a JSON object gives an empty object, so nothing then counts as
    // accepted.
    return QJsonDocument::fromJson(acceptedPreference()->stringValue().toUtf8()).object();
}

bool runsScript(const Graphic &graphic)
{
    const std::shared_ptr<const Link> link = graphic.link();
    if (!link)
        return false;
    const VTLinkType type = link->linkType();
    return type == VTLinkType::Script || type == VTLinkType::ScriptSource || type == VTLinkType::AutomationAction;
}

} // namespace

bool isAccepted(const QString &path)
{
    return acceptance()(path);
}

std::function<bool(const QString &path)> acceptance()
{
    // The stored object is captured by value when acceptance() is called, so the function touches
    // no preference later. It does not see a later accept(); ask for a new function after one.
    return [stored = accepted()](const QString &path) {
        // accept() must form its key in the same way, or its entries would not be found here.
        const QString key = QFileInfo(path).absoluteFilePath();
        const QJsonValue digestAccepted = stored.value(key);
        if (!digestAccepted.isString())
            return false;
        const QByteArray digest = StencilSearchText::scriptActionsDigestOfFile(key);
        return !digest.isEmpty() && digestAccepted.toString() == QString::fromLatin1(digest.toHex());
    };
}

bool accept(const QString &path, Error *error)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    const QByteArray digest = StencilSearchText::scriptActionsDigestOfFile(key);
    if (digest.isEmpty()) {
        if (error)
            *error = Error(QStringLiteral("com.vantaworks.vantatavlo.stencil"), 2,
                           QCoreApplication::translate("StencilScriptTrust", "The stencil's actions could not be read."), key);
        return false;
    }
    QJsonObject stored = accepted();
    // Replaces an older digest for the same path. The whole object is then written back, which
    // keeps the entries of other stencils.
    stored.insert(key, QString::fromLatin1(digest.toHex()));
    acceptedPreference()->setStringValue(QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
    return true;
}

bool containsScriptActions(const GraphDocument &document)
{
    for (const VTModelPtr &canvas : document.portfolio()->models())
        for (const GraphicPtr &graphic : canvas->allGraphics())
            if (runsScript(*graphic))
                return true;
    return false;
}

void stripScriptActions(GraphDocument &document)
{
    VFWithoutUndo(document.undoManager(), [&] {
        for (const VTModelPtr &canvas : document.portfolio()->models())
            for (const GraphicPtr &graphic : canvas->allGraphics())
                if (runsScript(*graphic))
                    graphic->setLink(nullptr);
    });
}

void install()
{
    VTIStencilPresenter::setScriptActionsPolicy({isAccepted, containsScriptActions});
}

} // namespace StencilScriptTrust
