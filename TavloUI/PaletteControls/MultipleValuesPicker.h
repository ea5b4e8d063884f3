#pragma once
// The pop-up menu of inspector palettes, bound to a value gathered over the selection. One
// value selects its item; a mixed value shows a disabled italic "mixed selection" item on top
// and marks every item whose value occurs among the mixed ones. Choosing an item writes
// `one` of its value. A second, independent value of another type may have its own items in
// the same menu.
//
// Menu states: on is a check mark; mixed is a dash in front of the title.

#include "ControlBinding.h"
#include "PaletteControlStyle.h"

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <Vanta/VFLocalization.h>

#include <QtGui/QAction>
#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

/// The untyped part of the picker: the closed button, the menu and its states.
class TAVLOUI_EXPORT MultipleValuesPopUpButton : public QToolButton
{
    Q_OBJECT

public:
    enum class ImagePosition { ImageOnly, ImageLeft, NoImage };
    enum class ItemState { Off, On, Mixed };
    /// What the dash of a mixed item is written with.
    static QString mixedMark() { return QStringLiteral("\u2013 "); }

    explicit MultipleValuesPopUpButton(ImagePosition imagePosition, QWidget *parent = nullptr);

    QMenu *popUpMenu() const { return m_menu; }
    /// The item the closed button shows, or null.
    QAction *selectedItem() const { return m_selected; }
    void selectItem(QAction *item);
    /// Sets an item's state and shows it in the menu.
    static void setItemState(QAction *item, ItemState state);
    static ItemState itemState(const QAction *item);
    /// A fixed label for a pull-down menu.
    void setCustomLabel(const QString &label);
    /// Runs before the menu opens.
    void setWillPopUpHandler(std::function<void()> handler) { m_willPopUp = std::move(handler); }
    /// The title the closed button shows: the custom label, else the selected item's short
    /// title, else its title.
    QString closedTitle() const;
    /// The colour of that title: the placeholder text colour for an item whose short title
    /// asks for it, else the button text colour.
    QColor closedTitleColor() const;
    /// Marks an item whose short title the closed button shows in the placeholder text colour.
    static void setShortTitleInPlaceholderColor(QAction *item, bool placeholder);

    /// The width of the widest item; the height measured the first time it was asked for.
    QSize sizeHint() const override;
    /// 0 until the height was first measured.
    int cachedHeight() const { return m_cachedHeight; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void popUp();

    mutable int m_cachedHeight = 0;

    QMenu *m_menu;
    QAction *m_selected = nullptr;
    ImagePosition m_imagePosition;
    QString m_customLabel;
    std::function<void()> m_willPopUp;
};

/// The value a picker item stands for, kept on its menu action.
template<typename T, typename U>
struct MultipleValuesPickerItemData
{
    enum class Kind { Main, Second, Header, Separator };
    Kind kind = Kind::Main;
    std::optional<MultipleValues<T>> value;
    std::optional<MultipleValues<U>> secondValue;
    QString shortTitle;
    std::function<void()> localAction;
};

template<typename T, typename U = bool>
class MultipleValuesPickerExtended : public MultipleValuesPopUpButton
{
public:
    using Data = MultipleValuesPickerItemData<T, U>;

    struct Item
    {
        QString title;
        QString shortTitle;
        QIcon image;
        Data data;
        bool enabled = true;
        QString help;
        /// The closed button shows the short title in the placeholder text colour.
        bool shortTitleInPlaceholderColor = false;

        static Item main(const QString &title, const T &value, const QString &shortTitle = QString(),
                         const QIcon &image = QIcon())
        {
            Item item{title, shortTitle, image, {}, true, {}};
            item.data.value = MultipleValues<T>::one(value);
            return item;
        }
        static Item second(const QString &title, const U &value, const QString &shortTitle = QString())
        {
            Item item{title, shortTitle, QIcon(), {}, true, {}};
            item.data.kind = Data::Kind::Second;
            item.data.secondValue = MultipleValues<U>::one(value);
            return item;
        }
        static Item header(const QString &title, const QIcon &image = QIcon())
        {
            Item item{title, {}, image, {}, false, {}};
            item.data.kind = Data::Kind::Header;
            return item;
        }
        static Item separator()
        {
            Item item;
            item.data.kind = Data::Kind::Separator;
            return item;
        }
        /// An item that runs `action` instead of choosing a value.
        static Item action(const QString &title, std::function<void()> action)
        {
            Item item{title, {}, QIcon(), {}, true, {}};
            item.data.localAction = std::move(action);
            return item;
        }
    };

    struct Options
    {
        ImagePosition imagePosition = ImagePosition::ImageLeft;
        QString multipleTitle = VFLocalizedString("Localizable", "mixed selection");
        QString multipleShortTitle;
        bool insertMultiValuesPlaceholder = true;
        std::optional<ControlBinding<MultipleValues<U>>> selection2;
        bool pullsDown = false;
        QString customLabel;
    };

    MultipleValuesPickerExtended(std::vector<Item> items, ControlBinding<MultipleValues<T>> selection,
                                 Options options = {}, QWidget *parent = nullptr)
        : MultipleValuesPopUpButton(options.imagePosition, parent), m_items(std::move(items)),
          m_selection(std::move(selection)), m_options(std::move(options))
    {
        m_mixedItem = new QAction(m_options.multipleTitle, this);
        m_mixedItem->setEnabled(false);
        QFont italic = m_mixedItem->font();
        italic.setItalic(true);
        m_mixedItem->setFont(italic);
        m_mixedItem->setProperty(shortTitleProperty, m_options.multipleShortTitle);
        m_mixedSeparator = new QAction(this);
        m_mixedSeparator->setSeparator(true);
        for (const Item &item : m_items)
            m_actions.push_back(makeAction(item));
        if (m_options.pullsDown && !m_options.customLabel.isEmpty())
            setCustomLabel(m_options.customLabel);
        m_token = m_selection.observe([this](const MultipleValues<T> &) { refreshMenu(); });
        if (m_options.selection2)
            m_token2 = m_options.selection2->observe([this](const MultipleValues<U> &) { refreshMenu(); });
        m_sizeToken = PaletteControlStyle::currentSize().observe([this](PaletteControlStyle::Size) { refreshMenu(); });
        refreshMenu();
    }

    static constexpr const char *shortTitleProperty = "shortTitle";

    /// Rebuilds the menu from the items and shows the bound values.
    void refreshMenu()
    {
        QFont f = font();
        const double size = PaletteControlStyle::fontPointSize(PaletteControlStyle::currentSize().get());
        if (f.pointSizeF() != size) {
            f.setPointSizeF(size);
            setFont(f);
        }
        QMenu *menu = popUpMenu();
        menu->clear();
        for (QAction *action : m_actions) {
            setItemState(action, ItemState::Off);
            menu->addAction(action);
        }
        selectItem(nullptr);
        const MultipleValues<T> value = m_selection.value();
        if (value.isOne()) {
            for (std::size_t i = 0; i < m_items.size(); ++i) {
                if (m_items[i].data.value == value) {
                    if (m_items[i].data.kind == Data::Kind::Main) {
                        selectItem(m_actions[i]);
                        setItemState(m_actions[i], ItemState::On);
                    }
                    break;
                }
            }
        } else if (value.isMultiple()) {
            if (m_options.insertMultiValuesPlaceholder) {
                QAction *first = menu->actions().value(0);
                menu->insertAction(first, m_mixedItem);
                menu->insertAction(first, m_mixedSeparator);
                selectItem(m_mixedItem);
            }
            if (const auto &set = value.multipleSet()) {
                for (const T &w : *set) {
                    if (QAction *action = actionForValue(MultipleValues<T>::one(w)))
                        setItemState(action, ItemState::Mixed);
                }
            }
        }
        if (m_options.selection2)
            showSecondValue(m_options.selection2->value());
        QWidget::update();
    }

    /// What choosing the item at `index` writes (as the menu does).
    void choose(std::size_t index)
    {
        if (index >= m_items.size())
            return;
        const Data &data = m_items[index].data;
        if (data.localAction) {
            data.localAction();
            return;
        }
        if (!m_items[index].enabled)
            return;
        if (data.kind == Data::Kind::Main && data.value) {
            m_selection.setValue(*data.value);
        } else if (data.kind == Data::Kind::Second && data.secondValue && m_options.selection2) {
            if constexpr (std::is_same_v<U, bool>)
                m_options.selection2->setValue(MultipleValues<U>::one(true));
            else
                m_options.selection2->setValue(*data.secondValue);
        }
    }

    const std::vector<QAction *> &itemActions() const { return m_actions; }
    QAction *mixedItem() const { return m_mixedItem; }

private:
    QAction *makeAction(const Item &item)
    {
        auto *action = new QAction(item.image, item.title, this);
        if (item.data.kind == Data::Kind::Separator) {
            action->setSeparator(true);
            return action;
        }
        action->setEnabled(item.enabled && item.data.kind != Data::Kind::Header);
        action->setToolTip(item.help);
        action->setProperty(shortTitleProperty, item.shortTitle);
        setShortTitleInPlaceholderColor(action, item.shortTitleInPlaceholderColor);
        const std::size_t index = m_actions.size();
        QObject::connect(action, &QAction::triggered, this, [this, index] { choose(index); });
        return action;
    }

    QAction *actionForValue(const MultipleValues<T> &value) const
    {
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].data.kind == Data::Kind::Main && m_items[i].data.value == value)
                return m_actions[i];
        }
        return nullptr;
    }

    void showSecondValue(const MultipleValues<U> &second)
    {
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const Data &data = m_items[i].data;
            if (data.kind != Data::Kind::Second)
                continue;
            const U *single = data.secondValue && data.secondValue->isOne() ? &*data.secondValue->singleValue() : nullptr;
            if (second.isOne()) {
                const bool match = single && *single == *second.singleValue();
                setItemState(m_actions[i], match ? ItemState::On : ItemState::Off);
                if (match)
                    selectItem(m_actions[i]);
            } else if (second.isMultiple()) {
                if (const auto &set = second.multipleSet(); set && single && set->contains(*single))
                    setItemState(m_actions[i], ItemState::Mixed);
            } else {
                setItemState(m_actions[i], ItemState::Off);
            }
        }
    }

    std::vector<Item> m_items;
    std::vector<QAction *> m_actions;
    ControlBinding<MultipleValues<T>> m_selection;
    Options m_options;
    QAction *m_mixedItem = nullptr;
    QAction *m_mixedSeparator = nullptr;
    NotificationToken m_token;
    NotificationToken m_token2;
    NotificationToken m_sizeToken;
};
