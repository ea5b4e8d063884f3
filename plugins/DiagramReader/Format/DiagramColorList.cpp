/*
 * Turns a keyed archive into an ordered list of named colours. The reader parses the property
 * list, finds the root through the archive's object table, collects the name and colour arrays
 * with their references followed, and pairs them by position. Each colour object is then converted
 * by its colour space number. A structural fault fails the whole read with a reason, while a
 * colour that can't be converted only leaves its own entry without a colour.
 */
#include "DiagramColorList.h"

#include "DiagramStrings.h"

#include <TavloShapes/Document/TavloErrors.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include <cmath>

namespace {

/// References followed from one value before the archive counts as cyclic.
constexpr int MaximumReferenceSteps = 16;

Error listError(const QString &reason)
{
    return Error(TavloErrors::Domain, TavloErrors::ReadOrConvertFailed,
                 DiagramReaderStrings::tr("The colour list could not be read."), reason);
}

// Borrows the object table, which must outlive it. Its methods set `reason` whenever they return
// false.
struct Archive
{
    const PlistArray *objects = nullptr;

    /// `value` with its object references followed; false for a dangling or cyclic reference.
    bool resolve(const Plist &value, Plist *result, QString *reason) const
    {
        Plist current = value;
        // A value reached after exactly 16 references is still accepted; a chain of 17 is reported
        // as a cycle even if it would end.
        for (int step = 0; step <= MaximumReferenceSteps; ++step) {
            const PlistDictionary &dictionary = current.toDictionary();
            // Only a dictionary whose single key is CF$UID counts as a reference. References
            // nested inside the result stay unresolved.
            if (!current.isDictionary() || dictionary.size() != 1 || !dictionary.contains(u"CF$UID")) {
                *result = current;
                return true;
            }
            // The default of -1 makes a missing number fail the range check below.
            const qint64 uid = dictionary.integerValue(u"CF$UID", -1);
            if (uid < 0 || uid >= qint64(objects->size())) {
                *reason = DiagramReaderStrings::tr("The archive refers to object %1, which it does not hold.").arg(uid);
                return false;
            }
            current = (*objects)[size_t(uid)];
        }
        *reason = DiagramReaderStrings::tr("The archive's object references form a cycle.");
        return false;
    }

    /// The members of the array object under `key` of `owner`, each resolved.
    bool array(const PlistDictionary &owner, QStringView key, PlistArray *members, QString *reason) const
    {
        Plist object;
        if (!resolve(owner.value(key), &object, reason))
            return false;
        // Accepts a plain array as well as an array object.
        const Plist &list = object.isArray() ? object : object.toDictionary().value(u"NS.objects");
        if (!list.isArray()) {
            *reason = DiagramReaderStrings::tr("The colour list has no \"%1\" array.").arg(key.toString());
            return false;
        }
        // Checked before anything is copied or resolved. The limit holds for the names as well as
        // the colours.
        if (qsizetype(list.toArray().size()) > DiagramColorList::MaximumColors) {
            *reason = DiagramReaderStrings::tr("The colour list names %1 colours; at most %2 can be read.")
                          .arg(qsizetype(list.toArray().size()))
                          .arg(DiagramColorList::MaximumColors);
            return false;
        }
        members->clear();
        for (const Plist &member : list.toArray()) {
            Plist resolved;
            if (!resolve(member, &resolved, reason))
                return false;
            members->push_back(resolved);
        }
        return true;
    }
};

/// The numbers of a component text ("0.5 0.25 1"), at most `most` of them; NUL ends the text.
std::vector<double> components(const QByteArray &text, size_t most)
{
    std::vector<double> values;
    const QByteArray plain = text.left(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'));
    // Simplifying first collapses runs of white space, which would otherwise give empty parts and
    // end the loop early.
    for (const QByteArray &part : plain.simplified().split(' ')) {
        bool ok = false;
        const double value = part.toDouble(&ok);
        // Stops at the first bad part and keeps what came before: "0.5 x 1" gives just 0.5, too
        // few for RGB.
        if (!ok || !std::isfinite(value) || values.size() == most)
            break;
        values.push_back(std::clamp(value, 0.0, 1.0));
    }
    return values;
}

std::optional<VTColor> colorFromObject(const Plist &object)
{
    const PlistDictionary &color = object.toDictionary();
    // A missing alpha means opaque: "0.5 0.25 1" read as RGB has no fourth number, so alpha is 1.
    const auto alphaAt = [](const std::vector<double> &v, size_t i) { return v.size() > i ? v[i] : 1.0; };
    switch (color.integerValue(u"NSColorSpace")) {
    case 1:
    case 2: {
        const std::vector<double> v = components(color.value(u"NSRGB").toData(), 4);
        if (v.size() < 3)
            return std::nullopt;
        return color.integerValue(u"NSColorSpace") == 1 ? VTColor::srgb(v[0], v[1], v[2], alphaAt(v, 3))
                                                         : VTColor::deviceRGB(v[0], v[1], v[2], alphaAt(v, 3));
    }
    case 3:
    case 4: {
        const std::vector<double> v = components(color.value(u"NSWhite").toData(), 2);
        if (v.empty())
            return std::nullopt;
        return VTColor::gray(v[0], alphaAt(v, 1));
    }
    case 5: {
        const std::vector<double> v = components(color.value(u"NSCMYK").toData(), 5);
        if (v.size() < 4)
            return std::nullopt;
        return VTColor::cmyk(v[0], v[1], v[2], v[3], alphaAt(v, 4));
    }
    default:
        return std::nullopt;
    }
}

} // namespace

bool DiagramColorList::read(const QByteArray &bytes, DiagramColorList *list, Error *error)
{
    // Entries are added only after every check has passed, so a failed read leaves the list empty.
    list->m_entries.clear();
    Error readError;
    const Plist plist = PlistIO::read(bytes, &readError);
    if (plist.isNull())
        return setError(error, listError(readError.localizedFailureReason().isEmpty() ? readError.localizedDescription()
                                                                                         : readError.localizedFailureReason()));
    const PlistDictionary &top = plist.toDictionary();
    Archive archive;
    archive.objects = &top.arrayValue(u"$objects");
    if (top.stringValue(u"$archiver") != u"NSKeyedArchiver" || !top.value(u"$objects").isArray())
        return setError(error, listError(DiagramReaderStrings::tr("The file is not a keyed archive.")));
    QString reason;
    Plist root;
    if (!archive.resolve(top.dictionaryValue(u"$top").value(u"root"), &root, &reason))
        return setError(error, listError(reason));
    PlistArray keys, colors;
    // `reason` is still empty here only when the root isn't a dictionary, hence the fallback text.
    if (!root.isDictionary() || !archive.array(root.toDictionary(), u"NSKeys", &keys, &reason)
        || !archive.array(root.toDictionary(), u"NSColors", &colors, &reason))
        return setError(error, listError(reason.isEmpty() ? DiagramReaderStrings::tr("The archive holds no colour list.") : reason));
    if (keys.size() != colors.size())
        return setError(error, listError(DiagramReaderStrings::tr("The colour list has %1 names for %2 colours.")
                                             .arg(qsizetype(keys.size()))
                                             .arg(qsizetype(colors.size()))));
    // An unconvertible colour keeps its place, since drawings refer to colours by position: if the
    // second of three fails, index 2 still gives the third.
    for (size_t i = 0; i < keys.size(); ++i)
        list->m_entries.push_back({keys[i].toString(), colorFromObject(colors[i])});
    return true;
}

std::optional<VTColor> DiagramColorList::colorAtIndex(qint64 index) const
{
    // The negative test has to come before the cast to an unsigned index.
    if (index < 0 || index >= count())
        return std::nullopt;
    return m_entries[size_t(index)].color;
}
