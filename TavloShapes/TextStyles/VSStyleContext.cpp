#include "VSStyleContext.h"

#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Text/TextErrors.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>

#include <algorithm>

namespace {

const QString IdentifierKey = QStringLiteral("identifier");
const QString NameKey = QStringLiteral("name");
const QString CascadeKey = QStringLiteral("cascade");
const QString AttributesKey = QStringLiteral("attributes");

QString tr(const char *text)
{
    return QCoreApplication::translate("VSStyleContext", text);
}

Error styleError(int code, const QString &reason)
{
    return Error(TextErrors::Domain, code, tr("The document's text styles could not be read."), reason);
}

void warn(QStringList *warnings, const QString &warning)
{
    if (warnings)
        warnings->append(warning);
}

} // namespace

VSStyleContext::VSStyleContext(std::function<UndoManager *()> undoManagerSource, QString containerKey)
    : m_undoManagerSource(std::move(undoManagerSource)), m_containerKey(std::move(containerKey))
{
}

VSStyleContext::~VSStyleContext()
{
    for (const VSNamedStylePtr &style : m_namedStyles)
        style->setUndoManagerSource({});
}

void VSStyleContext::setUndoManagerSource(std::function<UndoManager *()> source)
{
    m_undoManagerSource = std::move(source);
    for (const VSNamedStylePtr &style : m_namedStyles)
        style->setUndoManagerSource(m_undoManagerSource);
}

VSNamedStylePtr VSStyleContext::namedStyleWithIdentifier(const QString &identifier) const
{
    for (const VSNamedStylePtr &style : m_namedStyles) {
        if (style->identifier() == identifier)
            return style;
    }
    return nullptr;
}

VSNamedStylePtr VSStyleContext::namedStyleWithName(const QString &name) const
{
    for (const VSNamedStylePtr &style : m_namedStyles) {
        if (style->name() == name)
            return style;
    }
    return nullptr;
}

QString VSStyleContext::uniqueIdentifier() const
{
    for (qsizetype n = qsizetype(m_namedStyles.size()) + 1;; ++n) {
        const QString identifier = QStringLiteral("style%1").arg(n);
        if (!namedStyleWithIdentifier(identifier))
            return identifier;
    }
}

VSNamedStylePtr VSStyleContext::addNamedStyle(const QString &name)
{
    if (qsizetype(m_namedStyles.size()) >= maximumNamedStyles)
        return nullptr;
    QString unique = name.isEmpty() ? tr("Style") : name;
    for (int n = 2; namedStyleWithName(unique); ++n)
        unique = QStringLiteral("%1 %2").arg(name.isEmpty() ? tr("Style") : name).arg(n);
    VSNamedStylePtr style = VSNamedStyle::create(uniqueIdentifier(), unique);
    insertNamedStyle(style, qsizetype(m_namedStyles.size()));
    return style;
}

bool VSStyleContext::insertNamedStyle(const VSNamedStylePtr &style, qsizetype index)
{
    if (!style || style->identifier().isEmpty() || namedStyleWithIdentifier(style->identifier()) ||
        qsizetype(m_namedStyles.size()) >= maximumNamedStyles)
        return false;
    index = std::clamp<qsizetype>(index, 0, qsizetype(m_namedStyles.size()));
    style->setUndoManagerSource(m_undoManagerSource);
    m_namedStyles.insert(m_namedStyles.begin() + index, style);
    if (UndoManager *manager = undoManager()) {
        if (ReadOnlyRule::takeBack(manager, [&] { removeNamedStyle(style); }))
            return false;
        manager->registerUndo(this, [this, weak = std::weak_ptr<VSNamedStyle>(style)] {
            if (const VSNamedStylePtr s = weak.lock())
                removeNamedStyle(s);
        });
    }
    return true;
}

void VSStyleContext::removeNamedStyle(const VSNamedStylePtr &style)
{
    const auto it = std::find(m_namedStyles.begin(), m_namedStyles.end(), style);
    if (it == m_namedStyles.end())
        return;
    const qsizetype index = it - m_namedStyles.begin();
    m_namedStyles.erase(it);
    style->setUndoManagerSource({});
    UndoManager *manager = undoManager();
    if (!manager || ReadOnlyRule::takeBack(manager, [&] { insertNamedStyle(style, index); })
        || !manager->isUndoRegistrationEnabled())
        return;
    manager->registerUndo(this, [this, style, index] { insertNamedStyle(style, index); });
}

void VSStyleContext::setNamedStyles(VSNamedStyleList styles)
{
    for (const VSNamedStylePtr &style : styles)
        style->setUndoManagerSource(m_undoManagerSource);
    m_namedStyles = std::move(styles);
}

PlistDictionary VSStyleContext::propertyListForStyle(const VSStyle &style)
{
    PlistDictionary plist;
    PlistArray cascade;
    for (const VSStylePtr &parent : style.cascadeStyles()) {
        if (const auto *named = dynamic_cast<const VSNamedStyle *>(parent.get()))
            cascade.push_back(named->identifier());
    }
    if (!cascade.empty())
        plist.insert(CascadeKey, std::move(cascade));
    PlistDictionary attributes;
    for (const VSStyleAttribute *attribute : style.locallyDefinedAttributes()) {
        const Plist value = attribute->encode(style.localValueForAttribute(attribute));
        if (!value.isNull())
            attributes.insert(attribute->key(), value);
    }
    if (!attributes.isEmpty())
        plist.insert(AttributesKey, std::move(attributes));
    return plist;
}

QStringList VSStyleContext::loadStyle(VSStyle &style, const PlistDictionary &plist, QStringList *warnings)
{
    const PlistDictionary &attributes = plist.dictionaryValue(AttributesKey);
    for (const QString &key : attributes.keys()) {
        const VSStyleAttribute *attribute = VSStyleAttributeRegistry::attributeForKey(key);
        const QVariant value = attribute ? attribute->decode(attributes.value(key)) : QVariant();
        if (value.isValid())
            style.setValue(value, attribute, false);
        else
            warn(warnings, tr("A text style's \"%1\" could not be read and was left out.").arg(key));
    }
    QStringList identifiers;
    for (const Plist &entry : plist.arrayValue(CascadeKey)) {
        if (entry.isString() && !entry.toString().isEmpty())
            identifiers.append(entry.toString());
    }
    return identifiers;
}

std::vector<VSStylePtr> VSStyleContext::resolveCascade(const QStringList &identifiers, QStringList *warnings) const
{
    std::vector<VSStylePtr> cascade;
    for (const QString &identifier : identifiers) {
        if (qsizetype(cascade.size()) >= maximumCascadeLength)
            break;
        if (VSNamedStylePtr style = namedStyleWithIdentifier(identifier))
            cascade.push_back(std::move(style));
        else
            warn(warnings, tr("A text refers to the text style \"%1\", which the document does not have.").arg(identifier));
    }
    return cascade;
}

PlistDictionary VSStyleContext::propertyListRepresentation() const
{
    PlistArray styles;
    for (const VSNamedStylePtr &style : m_namedStyles) {
        PlistDictionary entry = propertyListForStyle(*style);
        entry.insert(IdentifierKey, style->identifier());
        entry.insert(NameKey, style->name());
        entry.sortKeys();
        styles.push_back(std::move(entry));
    }
    PlistDictionary plist;
    if (!styles.empty())
        plist.insert(m_containerKey, std::move(styles));
    return plist;
}

bool VSStyleContext::loadPropertyListRepresentation(const PlistDictionary &plist, Error *error, QStringList *warnings)
{
    const PlistArray &entries = plist.arrayValue(m_containerKey);
    if (entries.size() > maximumNamedStyles)
        return setError(error, styleError(TextErrors::StylesTooMany,
                                          tr("It holds more than %1 named styles.").arg(maximumNamedStyles)));

    VSNamedStyleList styles;
    QHash<QString, qsizetype> indexes;
    std::vector<QStringList> cascades;
    for (const Plist &value : entries) {
        const PlistDictionary &entry = value.toDictionary();
        const QString identifier = entry.stringValue(IdentifierKey);
        if (!value.isDictionary() || identifier.isEmpty() || indexes.contains(identifier)) {
            warn(warnings, tr("A named text style without an identifier of its own was left out."));
            continue;
        }
        const QString name = entry.stringValue(NameKey).isEmpty() ? identifier : entry.stringValue(NameKey);
        VSNamedStylePtr style = VSNamedStyle::create(identifier, name);
        QStringList cascade = loadStyle(*style, entry, warnings);
        if (cascade.size() > maximumCascadeLength)
            return setError(error, styleError(TextErrors::StylesTooMany,
                                              tr("The style \"%1\" cascades on more than %2 styles.")
                                                  .arg(name)
                                                  .arg(maximumCascadeLength)));
        indexes.insert(identifier, qsizetype(styles.size()));
        styles.push_back(std::move(style));
        cascades.push_back(std::move(cascade));
    }

    // Each style's depth (the longest chain below it), by a walk that finds loops on the way.
    enum class Mark { New, Visiting, Done };
    std::vector<Mark> marks(styles.size(), Mark::New);
    std::vector<int> depth(styles.size(), 0);
    for (qsizetype root = 0; root < qsizetype(styles.size()); ++root) {
        if (marks[root] != Mark::New)
            continue;
        // Iterative depth-first walk: (style, next cascade entry to look at).
        std::vector<std::pair<qsizetype, qsizetype>> stack = {{root, 0}};
        marks[root] = Mark::Visiting;
        while (!stack.empty()) {
            auto &[index, next] = stack.back();
            if (next < cascades[index].size()) {
                const qsizetype child = indexes.value(cascades[index].at(next++), -1);
                if (child < 0)
                    continue;
                if (marks[child] == Mark::Visiting)
                    return setError(error, styleError(TextErrors::StylesLoop,
                                                      tr("The style \"%1\" cascades on itself.")
                                                          .arg(styles[child]->name())));
                if (marks[child] == Mark::New) {
                    marks[child] = Mark::Visiting;
                    stack.emplace_back(child, 0);
                }
                continue;
            }
            int deepest = 0;
            for (const QString &identifier : cascades[index]) {
                const qsizetype child = indexes.value(identifier, -1);
                if (child >= 0)
                    deepest = std::max(deepest, depth[child] + 1);
            }
            depth[index] = deepest;
            marks[index] = Mark::Done;
            if (deepest >= VSStyle::maximumCascadeDepth)
                return setError(error, styleError(TextErrors::StylesTooDeep,
                                                  tr("The style \"%1\" cascades on more than %2 levels of styles.")
                                                      .arg(styles[index]->name())
                                                      .arg(VSStyle::maximumCascadeDepth)));
            stack.pop_back();
        }
    }

    for (qsizetype i = 0; i < qsizetype(styles.size()); ++i) {
        std::vector<VSStylePtr> cascade;
        for (const QString &identifier : cascades[i]) {
            const qsizetype child = indexes.value(identifier, -1);
            if (child >= 0)
                cascade.push_back(styles[child]);
            else
                warn(warnings, tr("The style \"%1\" cascades on \"%2\", which the document does not have.")
                                   .arg(styles[i]->name(), identifier));
        }
        styles[i]->setCascadeStyles(std::move(cascade));
    }
    setNamedStyles(std::move(styles));
    return true;
}
