#pragma once
// What a graphic row of the sidebar watches to redraw itself: changes of its graphic, heard
// from the graphic's document as the graphic was when the row was made.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QObject>

class VTOutlineNode;

class TAVLOUI_EXPORT GraphicObserver : public QObject
{
    Q_OBJECT

public:
    /// Without a graphic (or one on no canvas of a document) nothing is watched.
    explicit GraphicObserver(const Graphic *graphic, QObject *parent = nullptr);
    explicit GraphicObserver(const VTOutlineNode *node, QObject *parent = nullptr);

    int graphicID() const { return m_graphicID; }
    int modelID() const { return m_modelID; }

signals:
    /// The graphic changed.
    void changed();

private:
    void graphicsDidChange(const QVariantMap &userInfo);
    bool isObserved(const Graphic *graphic) const;

    int m_graphicID = -1;
    int m_modelID = -1;
    NotificationToken m_token;
};
