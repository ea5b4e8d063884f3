#pragma once
// One inspected property of an inspector view model: it gathers the property over the inspected
// objects into a MultipleValues the palette shows, and writes a value the user enters into every
// editable object of the inspector view model that last refreshed it.
//
//     ViewModelInspectedValue<Graphic, double> _rotation {
//         [](Graphic &g) { return std::optional(g.rotation()); },
//         [](Graphic &g, const double &v) { g.setRotation(v); }};
//     // in updatePalette(): base refresh first, then
//     _rotation.update(inspectedGraphics(), *this);
//     // a control binds to _rotation.wrappedValue() / setWrappedValue()
//
// Objects are read through shared or plain pointers; an object of another class than `Object`
// is skipped when reading and when writing. Nothing is read back after a write: the model's
// change notice brings the next refresh. No undo is registered here (the setters do that); one
// write is one undo step, whatever number of objects it reaches.

#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/MultipleValues.h>
#include <TavloUI/ViewModel/ObservableValue.h>

#include <Vanta/CachedDowncast.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace detail {

/// `pointer` (shared or plain) as an `Object`, or null when it points at another class.
template<typename Object, typename Pointer>
Object *inspectedObjectAs(const Pointer &pointer)
{
    auto *raw = &*pointer;
    using Raw = std::remove_pointer_t<decltype(raw)>;
    if constexpr (std::is_convertible_v<Raw *, Object *>)
        return raw;
    else if constexpr (std::is_polymorphic_v<Raw> && std::is_polymorphic_v<Object>)
        return cachedDowncast<Object>(raw);
    else
        return nullptr;
}

/// The `Object` an editable object holds, or null.
template<typename Object>
Object *editableObjectAs(const InspectedObject &object)
{
    if (const auto *graphic = std::any_cast<GraphicPtr>(&object))
        return *graphic ? inspectedObjectAs<Object>(*graphic) : nullptr;
    if (const auto *model = std::any_cast<VTModelPtr>(&object))
        return *model ? inspectedObjectAs<Object>(*model) : nullptr;
    if (const auto *other = std::any_cast<std::shared_ptr<Object>>(&object))
        return other->get();
    return nullptr;
}

} // namespace detail

template<typename Object, typename Value>
class ViewModelInspectedValue
{
public:
    using Getter = std::function<std::optional<Value>(Object &)>;
    using Setter = std::function<void(Object &, const Value &)>;

    /// No value and a setter that does nothing, until configure().
    ViewModelInspectedValue() : ViewModelInspectedValue([](Object &) { return std::optional<Value>(); }, [](Object &, const Value &) {}) {}
    ViewModelInspectedValue(Getter getter, Setter setter) : m_getter(std::move(getter)), m_setter(std::move(setter)) {}
    ViewModelInspectedValue(const ViewModelInspectedValue &) = delete;
    ViewModelInspectedValue &operator=(const ViewModelInspectedValue &) = delete;

    /// A getter that always yields a value.
    static ViewModelInspectedValue withValueGetter(std::function<Value(Object &)> getter, Setter setter)
    {
        return ViewModelInspectedValue([getter = std::move(getter)](Object &object) { return std::optional<Value>(getter(object)); },
                                       std::move(setter));
    }
    /// A property read and written through a pair of member functions.
    template<typename Result, typename Argument>
    static ViewModelInspectedValue withAccessors(Result (Object::*getter)() const, void (Object::*setter)(Argument))
    {
        return ViewModelInspectedValue([getter](Object &object) { return std::optional<Value>((object.*getter)()); },
                                       [setter](Object &object, const Value &value) { (object.*setter)(value); });
    }
    /// A property of an optional sub-object: no value, and no write, when the object has none.
    template<typename Sub>
    static ViewModelInspectedValue withSubObject(std::function<Sub *(Object &)> subObject, std::function<Value(Sub &)> getter,
                                                 std::function<void(Sub &, const Value &)> setter)
    {
        return ViewModelInspectedValue(
            [subObject, getter](Object &object) -> std::optional<Value> {
                Sub *sub = subObject(object);
                return sub ? std::optional<Value>(getter(*sub)) : std::nullopt;
            },
            [subObject, setter](Object &object, const Value &value) {
                if (Sub *sub = subObject(object))
                    setter(*sub, value);
            });
    }
    ViewModelInspectedValue(ViewModelInspectedValue &&other) noexcept
        : m_getter(std::move(other.m_getter)), m_setter(std::move(other.m_setter))
    {
    }

    /// Replaces the getter and the setter; the shown value and the model stay.
    void configure(Getter getter, Setter setter)
    {
        m_getter = std::move(getter);
        m_setter = std::move(setter);
    }

    /// Gathers the value over `objects` (shared or plain pointers) and remembers `model` as the
    /// inspector whose editable objects later writes go to. Observers hear only of a change
    /// (any two mixed values are equal: a selection that stays mixed keeps its first set).
    template<typename Objects>
    void update(const Objects &objects, InspectorViewModel &model,
                MultipleValuesGathering gathering = MultipleValuesGathering::CollectAllValues)
    {
        const MultipleValues<Value> gathered(
            objects,
            [this](const auto &pointer) -> std::optional<Value> {
                if (!pointer)
                    return std::nullopt;
                Object *object = detail::inspectedObjectAs<Object>(pointer);
                return object ? m_getter(*object) : std::nullopt;
            },
            gathering);
        m_currentValue.set(gathered);
        if (m_model.lock().get() != &model)
            m_model = model.weak_from_this();
    }

    /// The gathered value; a read brings a view model that a refresh passed by up to date.
    const MultipleValues<Value> &currentValue() const
    {
        if (const std::shared_ptr<InspectorViewModel> model = m_model.lock())
            model->refreshIfStale();
        return m_currentValue.get();
    }
    const MultipleValues<Value> &wrappedValue() const { return currentValue(); }
    /// `one` of a value is written to every editable object of the model (equal to the shown
    /// value or not), as one undo step; `multiple` and `none` write nothing. The shown value
    /// follows.
    void setWrappedValue(const MultipleValues<Value> &value)
    {
        if (value.isOne()) {
            if (std::shared_ptr<InspectorViewModel> model = m_model.lock()) {
                model->performEdit([&] {
                    for (const InspectedObject &editable : model->editableObjects())
                        if (Object *object = detail::editableObjectAs<Object>(editable))
                            m_setter(*object, *value.singleValue());
                });
            }
        }
        m_currentValue.set(value);
    }
    /// Back to `none`.
    void reset() { m_currentValue.set(MultipleValues<Value>::none()); }
    /// Shows `value` without writing it to any object.
    void show(const MultipleValues<Value> &value) { m_currentValue.set(value); }

    /// The inspector view model that last refreshed the value, or null.
    std::shared_ptr<InspectorViewModel> model() const { return m_model.lock(); }
    void setModel(const std::shared_ptr<InspectorViewModel> &model) { m_model = model; }

    [[nodiscard]] NotificationToken observe(std::function<void(const MultipleValues<Value> &)> observer)
    {
        return m_currentValue.observe(std::move(observer));
    }

private:
    Getter m_getter;
    Setter m_setter;
    ObservableValue<MultipleValues<Value>> m_currentValue;
    std::weak_ptr<InspectorViewModel> m_model;
};
