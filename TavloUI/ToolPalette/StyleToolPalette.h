#pragma once
// The style brush's options: a check box for each kind of style it carries and buttons that
// switch them all on or off. The set lives with the style brush; the view shows it anew whenever
// "Style Brush Styles" changes.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>

class QCheckBox;
class TavloViewModel;

class TAVLOUI_EXPORT StyleToolPalette : public QWidget
{
    Q_OBJECT

public:
    static inline const QString BrushStylesKey = QStringLiteral("Style Brush Styles");

    explicit StyleToolPalette(TavloViewModel *viewModel, QWidget *parent = nullptr);

    /// The check box of style bit `bit`, or null.
    QCheckBox *checkBoxForBit(qint64 bit) const;
    /// Shows the style brush's set.
    void refresh();

private:
    TavloViewModel *m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    QList<QPair<qint64, QCheckBox *>> m_boxes;
    NotificationToken m_preferenceToken;
};
