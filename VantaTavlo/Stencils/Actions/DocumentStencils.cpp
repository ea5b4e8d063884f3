#include "DocumentStencils.h"

#include "Stencils/Library/StencilResourceGroup.h"
#include "Stencils/Library/StencilResourceManager.h"
#include "Stencils/StencilViewDataSource.h"

#include "Documents/VTDocumentController.h"
#include "Documents/VTTavloDocument.h"
#include "Editing/NamedUndoStep.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/GraphicDescription.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace DocumentStencils {

namespace {

QString stencilName(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

// Every graphic placed from `master` or from one of its members keeps the look it shows now as
// its own and no longer follows the master.
void detachInstances(const Graphic &master)
{
    for (const GraphicPtr &instance : master.referenceInstances())
        instance->breakReferenceGraphicLink();
    if (const Group *group = master.asGroup())
        for (const GraphicPtr &member : group->graphics())
            detachInstances(*member);
}

void addStencils(const ResourceGroup &group, LibraryNames &names)
{
    for (const QString &path : group.stencilURLs()) {
        names.files << path;
        names.byName[stencilName(path)] = path;
    }
    for (const ResourceGroupPtr &subgroup : group.subgroups())
        addStencils(*subgroup, names);
}

/// The library's names, kept between reads; rebuilt only when an entry is not known.
LibraryNames &sharedNames()
{
    static LibraryNames names;
    return names;
}

/// The window a symbol question is asked over: the active document window.
QWidget *frontWindow()
{
    QWidget *window = QApplication::activeWindow();
    return window && window->isVisible() ? window : nullptr;
}

// The palette's data sources read and delete through here.
[[maybe_unused]] const bool installed = [] {
    StencilViewDataSource::setDocumentStencilsReader([](const StencilViewDataSource &) {
        const VTPortfolio *portfolio = frontPortfolio();
        return portfolio ? read(*portfolio) : QStringList();
    });
    StencilViewDataSource::setSymbolDeletion(
        [](const std::vector<Graphic *> &symbols, VTModel &canvas) { confirmDeleteReferenceSymbols(symbols, canvas); });
    return true;
}();

} // namespace

void LibraryNames::rebuild(const StencilResourceManager &manager)
{
    byName.clear();
    files.clear();
    for (const auto &list : {manager.localStencils(), manager.builtInStencils(), manager.linkedStencils()})
        for (const ResourceGroupPtr &group : list)
            addStencils(*group, *this);
}

QStringList resolve(const QStringList &stored, LibraryNames &names, const StencilResourceManager &manager)
{
    QStringList resolved;
    bool rebuilt = false;
    for (const QString &path : stored) {
        if (names.files.contains(path)) {
            resolved << path;
            continue;
        }
        const QString name = stencilName(path);
        auto found = names.byName.find(name);
        if (found == names.byName.end()) {
            if (!rebuilt)
                names.rebuild(manager);
            rebuilt = true;
            if (names.files.contains(path)) {
                resolved << path;
                continue;
            }
            found = names.byName.find(name);
        }
        if (found != names.byName.end())
            resolved << found->second;
    }
    return resolved;
}

QStringList read(const VTPortfolio &portfolio)
{
    if (portfolio.documentStencils().isEmpty())
        return {};
    return resolve(portfolio.documentStencils(), sharedNames(), StencilResourceManager::shared());
}

VTPortfolio *frontPortfolio()
{
    const VTDocumentController::DocumentPtr front = VTDocumentController::shared().topmostDocument();
    auto *drawing = dynamic_cast<VTTavloDocument *>(front.get());
    return drawing ? drawing->portfolio() : nullptr;
}

void write(const QStringList &stencils)
{
    if (VTPortfolio *portfolio = frontPortfolio())
        portfolio->setDocumentStencils(stencils);
}

NotificationToken observeFrontDocumentStencils(std::function<void()> changed)
{
    // Follows the document in front, and its list. The document tells every change of it (on
    // the centre its portfolio posts to, which a read-again portfolio keeps): only those that
    // change the list count.
    struct Watch
    {
        std::function<void()> changed;
        NotificationToken list;
        QStringList told;
        QMetaObject::Connection front;
        static QStringList frontList()
        {
            const VTPortfolio *portfolio = frontPortfolio();
            return portfolio ? portfolio->documentStencils() : QStringList();
        }
        void followFrontDocument()
        {
            told = frontList();
            const VTPortfolio *portfolio = frontPortfolio();
            list = portfolio ? portfolio->notificationCenter()->addObserver(
                                   QString::fromLatin1(ModelNotifications::DocumentDidChangeNotification), nullptr,
                                   [this](const Notification &) {
                                       if (frontList() == told)
                                           return;
                                       told = frontList();
                                       changed();
                                   })
                             : NotificationToken();
        }
    };
    auto watch = std::make_shared<Watch>();
    watch->changed = std::move(changed);
    watch->followFrontDocument();
    watch->front = QObject::connect(&VTDocumentController::shared(), &VTDocumentController::topmostDocumentChanged,
                                    [raw = watch.get()] {
                                        const QStringList before = raw->told;
                                        raw->followFrontDocument();
                                        if (raw->told != before)
                                            raw->changed();
                                    });
    return NotificationToken([watch] {
        QObject::disconnect(watch->front);
        watch->list.remove();
    });
}

QString symbolDeletionMessage(const Graphic &symbol)
{
    return symbol.referenceInstances().empty()
               ? QStringLiteral("There are no instances of this symbol in the document. You can undo this with Edit > Undo.")
               : QStringLiteral("Any instances of this symbol will be detached first. You can undo this with Edit > Undo.");
}

bool deleteSymbol(VTModel &canvas, int uniqueID)
{
    Graphic *found = canvas.getGraphicForUniqueID(uniqueID);
    if (!found)
        return false;
    const GraphicPtr symbol = found->shared_from_this();
    namedStep(canvas.undoManager(), UndoStrings::tr(QT_TRANSLATE_NOOP("UndoStrings", "Delete Symbol")), [&] {
        detachInstances(*symbol);
        canvas.removeGraphic(symbol);
    });
    return true;
}

void confirmDeleteReferenceSymbols(const std::vector<Graphic *> &symbols, VTModel &canvas)
{
    if (!canvas.isReferenceModel())
        return;
    QWidget *window = frontWindow();
    if (!window)
        return;
    const std::weak_ptr<VTModel> weakCanvas = canvas.weak_from_this();
    for (Graphic *symbol : symbols) {
        auto *alert = new QMessageBox(window);
        alert->setObjectName(QStringLiteral("deleteSymbolAlert"));
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setIcon(QMessageBox::Warning);
        const QString name = symbol->graphicName().isEmpty() ? GraphicDescription::shortHumanReadableDescription(*symbol)
                                                              : symbol->graphicName();
        alert->setText(QStringLiteral("Delete \"%1\"?").arg(name));
        alert->setInformativeText(symbolDeletionMessage(*symbol));
        QPushButton *remove = alert->addButton(QStringLiteral("Delete Symbol"), QMessageBox::AcceptRole);
        alert->setEscapeButton(alert->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole));
        alert->setDefaultButton(remove);
        const int id = symbol->uniqueID();
        QObject::connect(alert, &QMessageBox::buttonClicked, alert, [remove, weakCanvas, id](QAbstractButton *button) {
            if (button != remove)
                return;
            // Looked up again: the symbol may have gone while the question was up.
            if (const std::shared_ptr<VTModel> live = weakCanvas.lock())
                deleteSymbol(*live, id);
        });
        alert->setWindowModality(Qt::WindowModal);
        alert->open();
    }
}

} // namespace DocumentStencils
