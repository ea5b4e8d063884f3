#pragma once
// A portfolio with one canvas, an undo manager grouping by explicit steps, and a private
// notification centre that counts notices by name.

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QHash>

struct ModelFixture
{
    NotificationCenter center;
    UndoManager undo{&center};
    VTPortfolio portfolio;
    VTModel *canvas = nullptr;
    QHash<QString, int> counts;
    std::vector<Notification> received;
    NotificationToken token;

    ModelFixture()
    {
        undo.setGroupsByEvent(false);
        portfolio.setNotificationCenter(&center);
        portfolio.setUndoManager(&undo);
        VFWithoutUndo(&undo, [&] { canvas = portfolio.addModel(); });
        token = center.addObserver(QString(), nullptr, [this](const Notification &n) {
            ++counts[n.name];
            received.push_back(n);
        });
    }

    template<typename F>
    void step(F &&f)
    {
        undo.beginUndoGrouping();
        f();
        undo.endUndoGrouping();
    }

    /// The canvas's property list as written now.
    PlistDictionary canvasSnapshot()
    {
        PropertyListExportContext context(&portfolio);
        return ModelCoding::propertyListRepresentation(*canvas, context);
    }

    void resetCounts()
    {
        counts.clear();
        received.clear();
    }
};
