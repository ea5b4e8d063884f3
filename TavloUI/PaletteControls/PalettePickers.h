#pragma once
// Pickers over one value of the selection: a column of radio buttons (mixed marks for the
// values a mixed selection holds), a segmented row that can disable itself for some values,
// and the capsule picker whose highlight marks the chosen item.

#include "ControlBinding.h"

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <QtCore/QVariantAnimation>
#include <QtGui/QIcon>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <optional>
#include <vector>

/// A radio button that can also show the mixed state (a dash in its circle).
class TAVLOUI_EXPORT MixedRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;
    bool isMixed() const { return m_mixed; }
    void setMixed(bool mixed);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_mixed = false;
};

template<typename T>
class RadioPicker : public QWidget
{
public:
    struct Item
    {
        QString title;
        /// Shown in place of `title` when set.
        QString attributedTitle;
        QIcon image;
        std::optional<MultipleValues<T>> tag;
        bool enabled = true;
        QString help;
    };

    RadioPicker(std::vector<Item> items, ControlBinding<MultipleValues<T>> selection, QWidget *parent = nullptr)
        : QWidget(parent), m_items(std::move(items)), m_selection(std::move(selection))
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_token = m_selection.observe([this](const MultipleValues<T> &) { rebuild(); });
        rebuild();
    }

    const std::vector<MixedRadioButton *> &buttons() const { return m_buttons; }

    /// Builds the buttons afresh and sets their states from the selection.
    void rebuild()
    {
        for (MixedRadioButton *button : m_buttons)
            button->deleteLater();
        m_buttons.clear();
        const MultipleValues<T> selection = m_selection.value();
        for (const Item &item : m_items) {
            auto *button = new MixedRadioButton(item.attributedTitle.isEmpty() ? item.title : item.attributedTitle, this);
            button->setAutoExclusive(false);
            button->setEnabled(item.enabled);
            button->setToolTip(item.help);
            button->setIcon(item.image);
            if (item.tag && selection.isOne())
                button->setChecked(*item.tag == selection);
            else if (item.tag && selection.isMultiple() && selection.multipleSet() && item.tag->singleValue())
                button->setMixed(selection.multipleSet()->contains(*item.tag->singleValue()));
            const std::optional<MultipleValues<T>> tag = item.tag;
            QObject::connect(button, &QRadioButton::clicked, this, [this, tag] {
                if (tag)
                    m_selection.setValue(*tag);
                else
                    rebuild();
            });
            m_column->addWidget(button);
            m_buttons.push_back(button);
        }
    }

private:
    std::vector<Item> m_items;
    ControlBinding<MultipleValues<T>> m_selection;
    QVBoxLayout *m_column;
    std::vector<MixedRadioButton *> m_buttons;
    NotificationToken m_token;
};

template<typename T>
class MultiValueSegmentedControl : public QWidget
{
public:
    struct Segment
    {
        QString title;
        QIcon image;
        T tag;
        QString help;
    };

    MultiValueSegmentedControl(ControlBinding<MultipleValues<T>> selection, std::vector<T> disableIfMixedWith,
                               std::vector<Segment> segments, QWidget *parent = nullptr)
        : QWidget(parent), m_selection(std::move(selection)), m_disableIfMixedWith(std::move(disableIfMixedWith)),
          m_segments(std::move(segments))
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (const Segment &segment : m_segments) {
            auto *button = new QToolButton(this);
            button->setText(segment.title);
            button->setIcon(segment.image);
            button->setToolTip(segment.help);
            button->setCheckable(true);
            button->setToolButtonStyle(segment.image.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            const T tag = segment.tag;
            QObject::connect(button, &QToolButton::clicked, this, [this, tag] {
                m_selection.setValue(MultipleValues<T>::one(tag));
                refresh();
            });
            row->addWidget(button);
            m_buttons.push_back(button);
        }
        m_token = m_selection.observe([this](const MultipleValues<T> &) { refresh(); });
        refresh();
    }

    const std::vector<QToolButton *> &buttons() const { return m_buttons; }

    /// Whether the inspected values include one of the disabling values.
    static bool isDisabledBy(const MultipleValues<T> &selection, const std::vector<T> &disableIfMixedWith)
    {
        const auto all = selection.allValues();
        if (!all)
            return false;
        for (const T &value : disableIfMixedWith) {
            if (all->contains(value))
                return true;
        }
        return false;
    }

private:
    void refresh()
    {
        const MultipleValues<T> selection = m_selection.value();
        const std::optional<T> single = selection.singleValue();
        for (std::size_t i = 0; i < m_buttons.size(); ++i)
            m_buttons[i]->setChecked(single && *single == m_segments[i].tag);
        setEnabled(!isDisabledBy(selection, m_disableIfMixedWith));
    }

    ControlBinding<MultipleValues<T>> m_selection;
    std::vector<T> m_disableIfMixedWith;
    std::vector<Segment> m_segments;
    std::vector<QToolButton *> m_buttons;
    NotificationToken m_token;
};

/// The drawing and hit-testing of the capsule picker, apart from its value type.
class TAVLOUI_EXPORT CapsulePickerBase : public QWidget
{
    Q_OBJECT

public:
    explicit CapsulePickerBase(QStringList titles, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    /// The cell rectangles, left to right.
    std::vector<QRectF> cellRects() const;
    /// Whether a divider follows cell `index`: not after the last, not beside the selection.
    bool hasDividerAfter(int index) const;
    int selectedIndex() const { return m_selected; }
    /// Where the highlight capsule is drawn now (it slides for 0.2 s to a newly chosen item);
    /// none while no item is selected.
    std::optional<QRectF> highlightRect() const;
    static constexpr int SlideMilliseconds = 200;

protected:
    void setSelectedIndex(int index);
    virtual void tapped(int index) = 0;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF highlightOfCell(int index) const;

    QStringList m_titles;
    int m_selected = -1;
    QVariantAnimation *m_slide;
};

template<typename T>
class TahoePicker : public CapsulePickerBase
{
public:
    struct Item
    {
        QString title;
        /// Items without a tag are never chosen.
        std::optional<T> tag;
    };

    TahoePicker(ControlBinding<T> selection, std::vector<Item> items, QWidget *parent = nullptr)
        : CapsulePickerBase(titlesOf(items), parent), m_selection(std::move(selection)), m_items(std::move(items))
    {
        m_token = m_selection.observe([this](const T &) { refresh(); });
        refresh();
    }

protected:
    void tapped(int index) override
    {
        if (index < 0 || std::size_t(index) >= m_items.size() || !m_items[std::size_t(index)].tag)
            return;
        m_selection.setValue(*m_items[std::size_t(index)].tag);
        refresh();
    }

private:
    static QStringList titlesOf(const std::vector<Item> &items)
    {
        QStringList titles;
        for (const Item &item : items)
            titles << item.title;
        return titles;
    }
    void refresh()
    {
        const T value = m_selection.value();
        int selected = -1;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].tag && *m_items[i].tag == value) {
                selected = int(i);
                break;
            }
        }
        setSelectedIndex(selected);
    }

    ControlBinding<T> m_selection;
    std::vector<Item> m_items;
    NotificationToken m_token;
};
