/*
 * Collects the text styles behind the selection, reads from them the values the font controls
 * show, and carries edits back to the text. A refresh fills two lists, the effective styles to
 * show and the editable ones to write, from the open text editor if it has styles and otherwise
 * from the graphics; each value is then read from one style per distinct look, and the observers
 * are told last. Edits pass through performEdit(), which takes one of two ways depending on
 * m_inspectingEditor. On graphics the styles pass the change on themselves, while in an editor the
 * differences are gathered and handed to the window controller.
 */
#include "TextStyleViewModel.h"

#include "EditorSelectionStyles.h"
#include "TextRunStyles.h"

#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

#include <Vanta/CachedDowncast.h>
#include <Vanta/NotificationCenter.h>

#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

namespace {

using Attribute = VSStyleAttribute;

/// A number the style holds for `attribute`, or nothing.
std::optional<double> numberOf(const VSStyle &style, const Attribute *attribute)
{
    const QVariant value = style.valueForAttribute(attribute);
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A string is refused even if it would parse, so a stored "12" counts as no number. NaN does
    // get through, and the kerning reader below checks for it.
    if (!value.isValid() || !ok || value.typeId() == QMetaType::QString)
        return std::nullopt;
    return number;
}

void setExplicitly(VSStyle &style, const Attribute *attribute, const QVariant &value)
{
    style.setValue(value, attribute, true);
}

/// The face name of a style's font as the font database names the styles of its family.
QString faceName(const VSStyle &style)
{
    const VAFontDescriptor descriptor = style.fontDescriptor();
    return QFontDatabase::styleString(descriptor.font());
}

std::optional<VTColor> fontColorOf(VSStyle &s)
{
    const QVariant value = s.valueForAttribute(Attribute::fontFillColor());
    // An invalid colour counts as none, which lets firstFontColor() go on to the next style.
    return value.canConvert<QColor>() && value.value<QColor>().isValid() ? VTColor::fromQColor(value.value<QColor>()) : std::nullopt;
}

/// The style `style` reads all its values from, and in how many steps: a style that sets
/// nothing itself and cascades on one style alone answers as that one does. One that sets
/// nothing and cascades on none answers every attribute's default: its source is none.
std::pair<const VSStyle *, int> lookSource(const VSStyle &style)
{
    const VSStyle *source = &style;
    int steps = 0;
    // Asks about every known attribute, so a single local value is enough to make a style its own
    // source.
    const auto setsNothing = [](const VSStyle &s) {
        const auto &attributes = VSStyleAttribute::attributes();
        return std::none_of(attributes.begin(), attributes.end(),
                            [&s](const VSStyleAttribute *attribute) { return s.definesAttributeLocally(attribute); });
    };
    // If A cascades on B and B on C, and only C sets anything, the walk ends at C after two steps.
    // It also stops at a style with several parents, since their values may mix.
    while (source->cascadeStyles().size() == 1 && source->cascadeStyles().front() && setsNothing(*source)) {
        source = source->cascadeStyles().front().get();
        ++steps;
    }
    // All styles that come down to nothing but defaults share this one key, however long their
    // chains were.
    if (source->cascadeStyles().empty() && setsNothing(*source))
        return {nullptr, 0};
    return {source, steps};
}

/// One style of each look (the effective attributes) among `styles`, in the order first met.
std::vector<VSStylePtr> distinctLooks(const std::vector<VSStylePtr> &styles)
{
    std::vector<VSStylePtr> looks;
    std::vector<TextAttributes> seen;
    // Looks are told apart by family and size first, which most often differ.
    std::unordered_multimap<size_t, size_t> byKey;
    // Styles that come down to the same source in as many steps look alike: read once.
    std::set<std::pair<const VSStyle *, int>> sources;
    for (const VSStylePtr &style : styles) {
        // A source already met is skipped before its attributes are read, which saves the costly
        // part when many styles come from the same one.
        if (!sources.insert(lookSource(*style)).second)
            continue;
        const TextAttributes attributes = style->textAttributes();
        // The key only narrows the search. A bold and a regular style of the same family and size
        // share it, and the full comparison below still keeps both.
        const size_t key = qHash(attributes.character.fontFamily) ^ qHash(attributes.character.fontSize);
        bool known = false;
        for (auto [at, end] = byKey.equal_range(key); at != end && !known; ++at)
            known = seen[at->second] == attributes;
        if (known)
            continue;
        // Added before the attributes are stored, so seen.size() is the index they are about to
        // take: 0 for the first look.
        byKey.emplace(key, seen.size());
        seen.push_back(attributes);
        looks.push_back(style);
    }
    return looks;
}

} // namespace

// Each value is made of a reader and a writer that work on one style at a time. The reader gives
// nothing when the style has no answer; the writer may leave the style alone when the value does
// not suit it. Neither captures this object, so both depend on the style alone.
TextStyleViewModel::TextStyleViewModel(TavloViewModel *viewModel)
    : SolidGraphicInspectorViewModel(viewModel),
      m_fontSize([](VSStyle &s) { return numberOf(s, Attribute::fontSize()); },
                 [](VSStyle &s, const double &size) {
                     // The attribute refuses sizes text cannot take (and NaN, infinities).
                     setExplicitly(s, Attribute::fontSize(), size);
                 }),
      m_fontColor(
          fontColorOf,
          [](VSStyle &s, const VTColor &color) { setExplicitly(s, Attribute::fontFillColor(), color.toQColor()); }),
      m_forcedCase(
          [](VSStyle &s) {
              const QVariant value = s.valueForAttribute(Attribute::forcedCase());
              // A style without the attribute reads as None, so text with no forced case still has
              // a value to show.
              return std::optional<ForcedCase>(value.isValid() ? ForcedCase(value.toInt()) : ForcedCase::None);
          },
          [](VSStyle &s, const ForcedCase &forced) { setExplicitly(s, Attribute::forcedCase(), int(forced)); }),
      m_fontFace([](VSStyle &s) -> std::optional<QString> {
                     const QString face = faceName(s);
                     // A face the font database cannot name counts as no value, not as an empty
                     // choice.
                     return face.isEmpty() ? std::nullopt : std::optional<QString>(face);
                 },
                 [](VSStyle &s, const QString &face) {
                     // The face decides the weight and slant the text is drawn with.
                     // Faces are those of the installed family that draws the stored one.
                     const VAFontDescriptor current = s.fontDescriptor();
                     const QString installed = current.font().family();
                     // Checked for each style by itself, so in a selection of several families
                     // those that lack the face keep the one they have.
                     if (!QFontDatabase::styles(installed).contains(face))
                         return;
                     // The stored family and size are kept, even if another installed family draws
                     // the text. Weight and slant are looked up under the installed name, because
                     // that is where the face was found.
                     const VAFontDescriptor chosen(current.family(), face, current.size(),
                                                   QFontDatabase::weight(installed, face),
                                                   QFontDatabase::italic(installed, face));
                     s.setFontDescriptor(chosen, {Attribute::fontStyle()->key(), Attribute::fontWeight()->key()}, true);
                 }),
      m_kerning(
          [](VSStyle &s) {
              const std::optional<double> kerning = numberOf(s, Attribute::kerningAdjustment());
              // There are two levels of optional: the outer one is always filled, and an empty
              // inner one means no kerning number is set. That makes "no number" a value that can
              // be compared between styles.
              return std::optional<std::optional<double>>(kerning && !std::isnan(*kerning) ? kerning : std::nullopt);
          },
          [](VSStyle &s, const std::optional<double> &kerning) {
              if (!kerning) {
                  // Clearing the number writes the attribute's default, the same value that
                  // turning automatic kerning on writes.
                  setExplicitly(s, Attribute::kerningAdjustment(), Attribute::kerningAdjustment()->defaultValue());
                  return;
              }
              // Exactly the maximum is accepted in either direction; anything beyond it, or not
              // finite, leaves the style as it was.
              if (!std::isfinite(*kerning) || std::abs(*kerning) > maximumKerning)
                  return;
              setExplicitly(s, Attribute::kerningAdjustment(), *kerning);
          }),
      m_automaticKerning(
          [](VSStyle &s) {
              const QVariant value = s.valueForAttribute(Attribute::kerningAdjustment());
              // Kerning counts as automatic both when the style holds no number and when it holds
              // the default value.
              return std::optional<bool>(!numberOf(s, Attribute::kerningAdjustment())
                                         || value == Attribute::kerningAdjustment()->defaultValue());
          },
          [](VSStyle &s, const bool &automatic) {
              // Turning it on restores the default; turning it off writes a plain 0 as the
              // kerning.
              setExplicitly(s, Attribute::kerningAdjustment(),
                            automatic ? Attribute::kerningAdjustment()->defaultValue() : QVariant(0.0));
          }),
      m_lineSpacing([](VSStyle &s) { return numberOf(s, Attribute::paragraphLineSpacing()); },
                    [](VSStyle &s, const double &spacing) { setExplicitly(s, Attribute::paragraphLineSpacing(), spacing); }),
      m_customLineSpacing(
          [](VSStyle &s) -> std::optional<bool> {
              const std::optional<double> spacing = numberOf(s, Attribute::paragraphLineSpacing());
              const QVariant standard = Attribute::paragraphLineSpacing()->defaultValue();
              // Without a spacing number or a default to compare it with, the question has no
              // answer, which differs from "not custom".
              if (!spacing || !standard.isValid())
                  return std::nullopt;
              return *spacing != standard.toDouble();
          },
          [](VSStyle &s, const bool &) {
              // The value passed in is not read: any write puts the default spacing back, so this
              // acts as a reset.
              setExplicitly(s, Attribute::paragraphLineSpacing(), Attribute::paragraphLineSpacing()->defaultValue());
          }),
      m_underline([](VSStyle &s) { return std::optional<bool>(s.valueForAttribute(Attribute::underlineStyle()).toInt() != 0); },
                  [](VSStyle &s, const bool &on) { setExplicitly(s, Attribute::underlineStyle(), int(on)); }),
      m_strikethrough(
          [](VSStyle &s) { return std::optional<bool>(s.valueForAttribute(Attribute::strikethroughStyle()).toInt() != 0); },
          [](VSStyle &s, const bool &on) { setExplicitly(s, Attribute::strikethroughStyle(), int(on)); }),
      m_bold([](VSStyle &s) { return std::optional<bool>(s.fontDescriptor().bold()); },
             [](VSStyle &s, const bool &bold) {
                 // Bold is written through a new descriptor made from the style's current one, so
                 // family and size are carried over.
                 s.setFontDescriptor(s.fontDescriptor().newFontDescriptorWithBold(bold), {Attribute::fontWeight()->key()},
                                     true);
             }),
      m_italic([](VSStyle &s) { return std::optional<bool>(s.valueForAttribute(Attribute::fontItalic()).toBool()); },
               [](VSStyle &s, const bool &italic) { setExplicitly(s, Attribute::fontItalic(), italic); }),
      m_alignment(
          [](VSStyle &s) {
              const QVariant value = s.valueForAttribute(Attribute::paragraphAlignment());
              // A style without an alignment reads as centred.
              return std::optional<TextAlignment>(value.isValid() ? TextAlignment(value.toInt()) : TextAlignment::Centered);
          },
          [](VSStyle &s, const TextAlignment &alignment) {
              setExplicitly(s, Attribute::paragraphAlignment(), int(alignment));
          })
{
}

TextStyleViewModel::~TextStyleViewModel() = default;

void TextStyleViewModel::invalidate()
{
    // The editor observers hold a plain pointer to the debounce timer, so their tokens are dropped
    // before the timer is. Deleting the timer also cancels a refresh that was still waiting, and
    // clearing the run styles detaches them from their graphics.
    m_beginEditingToken = {};
    m_editorSelectionToken = {};
    m_editorTypingToken = {};
    m_editorDebounce.reset();
    m_runStyles.clear();
    SolidGraphicInspectorViewModel::invalidate();
}

void TextStyleViewModel::updatePalette()
{
    SolidGraphicInspectorViewModel::updatePalette();
    watchEditing();
    updateEffectiveSelectedStyles();
    // Told last, so observers that read the view model in answer find the values of the new
    // styles.
    didRefresh();
}

void TextStyleViewModel::watchEditing()
{
    // Called on every palette update, so it keeps trying until a canvas with a portfolio is there
    // and then registers once.
    if (m_beginEditingToken.isActive() || !viewModel())
        return;
    VTModel *canvas = viewModel()->currentModel();
    VTPortfolio *portfolio = canvas ? canvas->portfolio() : nullptr;
    if (!portfolio)
        return;
    // The observer holds the view model weakly, so it neither keeps it alive nor calls into one
    // that is gone.
    std::weak_ptr<InspectorViewModel> weak = weak_from_this();
    m_beginEditingToken = portfolio->notificationCenter()->addObserver(
        QString::fromLatin1(ModelNotifications::PortfolioDidBeginEditingTextAreaNotification), portfolio,
        [weak](const Notification &notification) {
            auto self = std::static_pointer_cast<TextStyleViewModel>(weak.lock());
            // Without an area in the notification this passes null, which watchEditor() turns
            // away.
            if (self)
                self->watchEditor(
                    notification.userInfo.value(QString::fromLatin1(ModelNotifications::TextAreaKey)).value<void *>());
        });
}

void TextStyleViewModel::watchEditor(void *area)
{
    // The pointer comes untyped and cannot be checked, so the notification must carry a TextArea.
    auto *textArea = static_cast<TextArea *>(area);
    if (!textArea || !textArea->personalEditor() || !textArea->solidGraphic())
        return;
    // Every window of the document hears of the editing: only the text this window edits is watched.
    WindowControllerInterface *controller = viewModel() ? viewModel()->tavloWindowController() : nullptr;
    if (!controller || controller->editingGraphic() != textArea->solidGraphic())
        return;
    VTPortfolio *portfolio = textArea->solidGraphic()->portfolio();
    if (!portfolio)
        return;
    // One timer serves every later editing session; only the observers are replaced for each text
    // area.
    if (!m_editorDebounce) {
        m_editorDebounce = std::make_unique<QTimer>();
        m_editorDebounce->setSingleShot(true);
        m_editorDebounce->setInterval(editorDebounceMilliseconds);
        std::weak_ptr<InspectorViewModel> weak = weak_from_this();
        // The connection has no receiver object to end it, so the weak pointer decides whether
        // there is still something to refresh.
        QObject::connect(m_editorDebounce.get(), &QTimer::timeout, [weak] {
            if (auto self = std::static_pointer_cast<TextStyleViewModel>(weak.lock())) {
                self->updateEffectiveSelectedStyles();
                self->didRefresh();
            }
        });
    }
    QTimer *debounce = m_editorDebounce.get();
    // Starting a running timer begins its wait again, so a burst of keystrokes or selection
    // changes leads to one refresh, editorDebounceMilliseconds after the last of them.
    auto restart = [debounce](const Notification &) { debounce->start(); };
    NotificationCenter *center = portfolio->notificationCenter();
    // Assigning the tokens replaces those of the area edited before, so one text area is followed
    // at a time.
    m_editorSelectionToken =
        center->addObserver(QString::fromLatin1(ModelNotifications::TextAreaDidChangeSelectionNotification), textArea, restart);
    m_editorTypingToken =
        center->addObserver(QString::fromLatin1(ModelNotifications::TextAreaTextDidChangeNotification), textArea, restart);
}

GraphicList TextStyleViewModel::inspectedGraphics() const
{
    GraphicList inspected;
    for (const GraphicPtr &graphic : SolidGraphicInspectorViewModel::inspectedGraphics()) {
        if (cachedDowncast<SolidGraphic>(graphic.get())) {
            inspected.push_back(graphic);
        } else if (const auto *line = cachedDowncast<const LineGraphic>(graphic.get())) {
            // A line stands for its labels, and only if all of them are solid graphics: with two
            // solid labels and one of another kind, none is taken. A line without labels passes
            // the test and adds nothing.
            const GraphicList &labels = line->labels();
            if (std::all_of(labels.begin(), labels.end(),
                            [](const GraphicPtr &label) { return cachedDowncast<SolidGraphic>(label.get()) != nullptr; }))
                inspected.insert(inspected.end(), labels.begin(), labels.end());
        }
    }
    return inspected;
}

GraphicList TextStyleViewModel::editableGraphics() const
{
    // Labels belong to their line, not to a layer: the line's locks are theirs.
    GraphicList editable = SolidGraphicInspectorViewModel::editableGraphics();
    // When read-only or in the theme editor, the base's answer stands and no labels are added.
    if (!viewModel() || viewModel()->readOnly() || effectiveInspectorSource() == GraphicInspectorSource::ThemeEditor)
        return editable;
    // Asks the base class by name, since this class's own inspectedGraphics() puts labels in the
    // place of their lines.
    for (const GraphicPtr &graphic : InspectorViewModel::inspectedGraphics()) {
        const auto *line = cachedDowncast<const LineGraphic>(graphic.get());
        // A label can be edited only if its line is unlocked and sits on a layer that is unlocked
        // too.
        if (!line || line->isLocked() || !line->layer() || line->layer()->isLocked())
            continue;
        // The search keeps out a label the base has already listed, so it is not edited twice.
        for (const GraphicPtr &label : line->labels())
            if (!label->isLocked() && cachedDowncast<SolidGraphic>(label.get())
                && std::find(editable.begin(), editable.end(), label) == editable.end())
                editable.push_back(label);
    }
    return editable;
}

// What gets edited is the styles, not the graphics they belong to.
std::vector<InspectedObject> TextStyleViewModel::editableObjects() const
{
    std::vector<InspectedObject> objects;
    for (const VSStylePtr &style : current(m_editableStyles))
        objects.emplace_back(style);
    return objects;
}

void TextStyleViewModel::gatherFromGraphics(const GraphicList &graphics)
{
    // The editable graphics mostly come in the order of `graphics`: each is found by walking
    // both lists together, and only one out of that order is looked up among them all.
    const GraphicList editable = editableGraphics();
    std::vector<const Graphic *> sorted;
    size_t next = 0;
    // With A and C editable among A, B, C: A matches the first entry, B matches nothing and is
    // looked up in the sorted list, and C matches the second entry. The sorted list is made at the
    // first mismatch, so a fully editable selection in order never needs it.
    const auto isEditable = [&](const Graphic *graphic) {
        if (next < editable.size() && editable[next].get() == graphic) {
            ++next;
            return true;
        }
        if (sorted.empty() && !editable.empty()) {
            for (const GraphicPtr &each : editable)
                sorted.push_back(each.get());
            // Sorted by address, which is enough because only membership is asked.
            std::sort(sorted.begin(), sorted.end());
        }
        return std::binary_search(sorted.begin(), sorted.end(), graphic);
    };
    for (const GraphicPtr &graphic : graphics) {
        // A group is passed over, and its members are not looked for here.
        if (cachedDowncast<Group>(graphic.get()))
            continue;
        // Asked before the branches below, because a match also moves the walk on to the next
        // editable graphic.
        const bool canEdit = isEditable(graphic.get());
        // A graphic without text shows its text style, which needs nothing to follow it.
        if (!TextRunStyles::hasText(*graphic)) {
            if (const VSStylePtr style = TextRunStyles::textStyleOf(*graphic)) {
                m_effectiveStyles.push_back(style);
                if (canEdit)
                    m_editableStyles.push_back(style);
            }
            continue;
        }
        auto runs = std::make_unique<TextRunStyles>(graphic);
        for (const VSStylePtr &style : runs->styles()) {
            // Styles of locked graphics are shown as well; only those that can be edited go into
            // the second list.
            m_effectiveStyles.push_back(style);
            if (canEdit)
                m_editableStyles.push_back(style);
        }
        // Kept for as long as the styles are in use: destroying it stops the listening that
        // carries their changes into the text.
        m_runStyles.push_back(std::move(runs));
    }
}

std::optional<VTColor> TextStyleViewModel::firstFontColor() const
{
    // The first style with a valid colour answers, in selection order, even if later ones differ.
    for (const VSStylePtr &style : current(m_effectiveStyles))
        if (style)
            if (const std::optional<VTColor> color = fontColorOf(*style))
                return color;
    return std::nullopt;
}

void TextStyleViewModel::updateEffectiveSelectedStyles()
{
    if (!viewModel())
        return;
    m_effectiveStyles.clear();
    m_editableStyles.clear();
    // Detaches the old styles from their graphics, so one still held elsewhere no longer writes to
    // the text.
    m_runStyles.clear();
    WindowControllerInterface *controller = viewModel()->tavloWindowController();
    m_effectiveStyles = controller ? controller->effectiveSelectedStyles() : std::vector<VSStylePtr>();
    // Styles from the window's editor take precedence; with none, or without a controller, the
    // graphics are inspected instead. performEdit() relies on this flag to choose where edits go.
    m_inspectingEditor = !m_effectiveStyles.empty();
    // The edited text's styles are written back through its editor (see performEdit).
    if (m_inspectingEditor)
        m_editableStyles = m_effectiveStyles;
    else
        gatherFromGraphics(effectiveInspectorSource() == GraphicInspectorSource::ThemeEditor ? themeStyleGraphics()
                                                                                            : inspectedGraphics());

    // Styles that look alike give the same values: each look is read once.
    const std::vector<VSStylePtr> looks = distinctLooks(m_effectiveStyles);
    // The looks come from all effective styles, not just the editable ones, so the values also
    // cover text that is locked.
    m_fontSize.update(looks, *this);
    m_fontColor.update(looks, *this);
    m_forcedCase.update(looks, *this);
    m_fontFace.update(looks, *this);
    m_kerning.update(looks, *this);
    m_automaticKerning.update(looks, *this);
    m_lineSpacing.update(looks, *this);
    m_customLineSpacing.update(looks, *this);
    m_underline.update(looks, *this);
    m_strikethrough.update(looks, *this);
    m_bold.update(looks, *this);
    m_italic.update(looks, *this);
    m_alignment.update(looks, *this);

    // Without styles there is nothing to write.
    if (m_effectiveStyles.empty())
        setDisabled(true);
}

void TextStyleViewModel::performEdit(const std::function<void()> &edit) const
{
    // The styles of a refresh that passed this view model by are not the ones edited now.
    refreshIfStale();
    if (!m_inspectingEditor) {
        // Here the styles do the rest: a run's style writes to its text through TextRunStyles, and
        // the text style of a graphic without text is followed by the graphic itself.
        SolidGraphicInspectorViewModel::performEdit(edit);
        return;
    }
    // The styles at the editor's selection stand for its runs and their paragraphs: what the
    // edit changes in them is then set on the selection, by its editor.
    std::vector<TextAttributes> before;
    // before[i] belongs to m_editableStyles[i], so the edit must change the styles and leave the
    // list as it is.
    for (const VSStylePtr &style : m_editableStyles)
        before.push_back(style->textAttributes());
    edit();
    using Change = std::pair<const VSStyleAttribute *, QVariant>;
    std::vector<Change> characterChanges;
    std::vector<Change> paragraphChanges;
    for (size_t i = 0; i < m_editableStyles.size(); ++i) {
        const TextAttributes after = m_editableStyles[i]->textAttributes();
        for (const VSStyleAttribute *attribute : VSStyleAttribute::attributes()) {
            std::vector<Change> &changes = attribute->isParagraphAttribute() ? paragraphChanges : characterChanges;
            const QVariant value = attribute->valueIn(after);
            const bool seen = std::any_of(changes.begin(), changes.end(), [&](const Change &c) { return c.first == attribute; });
            // The first style that changed supplies the value. Setting sizes 12 and 14 to 18
            // records 18 once, from the first; had the first been 18 already, the second would
            // supply it.
            if (!seen && value != attribute->valueIn(before[i]))
                changes.emplace_back(attribute, value);
        }
    }
    WindowControllerInterface *controller = viewModel() ? viewModel()->tavloWindowController() : nullptr;
    // An edit that changed nothing never reaches the editor.
    if (!controller || (characterChanges.empty() && paragraphChanges.empty()))
        return;
    // Both kinds go to this window's editor in one edit: the characters at its selection, the
    // paragraphs its selection touches.
    std::function<void(CharacterAttributes &)> character;
    // The function stays empty when no attribute of its kind changed, and likewise for paragraphs
    // below.
    if (!characterChanges.empty())
        character = [&](CharacterAttributes &attributes) {
            // Attributes are applied to a full TextAttributes, so the characters' own half is put
            // in and taken out again. Whatever is not in the changes survives: setting a size
            // leaves bold and regular parts of the selection as they were.
            TextAttributes changed;
            changed.character = attributes;
            for (const auto &[attribute, value] : characterChanges)
                attribute->applyTo(changed, value);
            attributes = changed.character;
        };
    std::function<void(ParagraphAttributes &)> paragraph;
    if (!paragraphChanges.empty())
        paragraph = [&](ParagraphAttributes &attributes) {
            TextAttributes changed;
            changed.paragraph = attributes;
            for (const auto &[attribute, value] : paragraphChanges)
                attribute->applyTo(changed, value);
            attributes = changed.paragraph;
        };
    // Both functions refer to the local change lists, so they have to be run before this call
    // returns.
    controller->changeEditedTextAttributes(character, paragraph);
}

QStringList TextStyleViewModel::fontFamilies() const
{
    QStringList families;
    for (const VSStylePtr &style : current(m_effectiveStyles)) {
        const QVariant family = style->valueForAttribute(Attribute::fontFamilyName());
        // Names are collected once each in the order first met; more than one is what the family
        // button shows as a mixed selection.
        if (family.typeId() == QMetaType::QString && !families.contains(family.toString()))
            families.append(family.toString());
    }
    return families;
}

void TextStyleViewModel::setFontFamilies(const QStringList &families)
{
    // Only the first name is used, and an empty list or name changes nothing.
    if (families.isEmpty() || families.first().isEmpty())
        return;
    const std::vector<VSStylePtr> styles = m_editableStyles;
    performEdit([&] { VSStyle::changeStyles(styles, families.first()); });
}

QStringList TextStyleViewModel::fontFaces() const
{
    const QStringList families = fontFamilies();
    // Faces belong to one family, so none or several give an empty list.
    if (families.size() != 1)
        return {};
    // Made only to find the installed family that draws this name; the size of 12 has no bearing
    // on the list of faces.
    const VAFontDescriptor descriptor(families.first(), QString(), 12);
    return QFontDatabase::styles(descriptor.font().family());
}

std::vector<VAFontDescriptor> TextStyleViewModel::canvasFontDescriptors() const
{
    std::vector<VAFontDescriptor> descriptors;
    VTModel *canvas = viewModel() ? viewModel()->currentModel() : nullptr;
    if (!canvas)
        return descriptors;
    for (const GraphicPtr &graphic : canvas->allGraphics()) {
        const auto *solid = cachedDowncast<const SolidGraphic>(graphic.get());
        if (!solid)
            continue;
        // Text being edited is read from its editor, so the fonts listed are those in the editor
        // at that moment.
        const AttributedString text = solid->textArea()->personalEditor() ? solid->textArea()->personalEditor()->contents()
                                                                          : solid->textContents();
        if (text.isEmpty()) {
            // A graphic without text still counts, through the font of its text style if it has
            // one.
            if (solid->hasTextStyle())
                descriptors.push_back(solid->textStyle()->fontDescriptor());
            continue;
        }
        // One descriptor is added per run, repeats included; FontFamilyButton::rebuildMenu()
        // reduces them to distinct families.
        for (const CharacterRun &run : text.characterRuns())
            descriptors.push_back(VAFontDescriptor::withAttributes(run.value));
    }
    return descriptors;
}
