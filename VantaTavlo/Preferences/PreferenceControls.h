#pragma once
// Small controls the preference pages share: a colour button (the palettes' colour well, with
// its swatches and picker popovers) and a segmented control whose segments carry tags. Both
// report only changes the user makes, never those set in code.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/ViewModel/MultipleValues.h>
#include <TavloUI/ViewModel/VTColorHash.h>

#include <TavloShapes/Color/VTColor.h>

#include <Vanta/Property.h>

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <memory>

class ColorWell;
class QButtonGroup;
class QHBoxLayout;
struct VFColorValue;

class VANTATAVLOAPP_EXPORT ColorButton : public QWidget
{
    Q_OBJECT

public:
    explicit ColorButton(QWidget *parent = nullptr);

    QColor selectedColor() const { return m_color; }
    void setSelectedColor(const QColor &color);

    static QColor colorFromValue(const VFColorValue &value);
    static VFColorValue valueFromColor(const QColor &color);

    ColorWell *well() const { return m_well; }

signals:
    /// The user picked a colour.
    void colorChosen(const QColor &color);

private:
    void choose(const QColor &color);

    QColor m_color;
    ColorWell *m_well = nullptr;
    std::shared_ptr<Property<MultipleValues<VTColor>>> m_shown;
};

class VANTATAVLOAPP_EXPORT SegmentedControl : public QWidget
{
    Q_OBJECT

public:
    explicit SegmentedControl(QWidget *parent = nullptr);

    void addSegment(const QString &label, int tag);
    int segmentCount() const;
    /// The selected segment's index, or -1.
    int selectedSegment() const;
    void setSelectedSegment(int index);
    /// The selected segment's tag, or -1.
    int selectedTag() const;
    /// Selects the segment tagged `tag`; false (nothing selected) when none is.
    bool selectSegmentWithTag(int tag);

signals:
    /// The user chose segment `index`.
    void segmentChosen(int index);

private:
    QButtonGroup *m_group;
    QHBoxLayout *m_layout;
    QList<int> m_tags;
};
