#pragma once
// A toggle drawn as its bare picture: no background, border, press highlight or focus ring,
// the picture inked with the accent colour while on and the secondary label colour while off.
// The whole frame takes clicks, transparent parts of the picture included; a click flips it.

#include <TavloUI/TavloUIExport.h>

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtWidgets/QAbstractButton>

#include <functional>

class TAVLOUI_EXPORT BorderlessToggle : public QAbstractButton
{
    Q_OBJECT

public:
    /// `picture` gives the picture inked with a colour.
    BorderlessToggle(std::function<QIcon(const QColor &)> picture, const QSize &size, QWidget *parent = nullptr);
    QSize sizeHint() const override { return m_size; }
    /// The colour the picture is drawn in now.
    QColor ink() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QIcon(const QColor &)> m_picture;
    QSize m_size;
};
