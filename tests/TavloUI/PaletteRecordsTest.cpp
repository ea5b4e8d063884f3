// The palette layout records: kinds, palettes, tab groups, columns and places, their edit rules
// and their stored JSON.

#include "support/ViewTestSupport.h"

#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteDragData.h>
#include <TavloUI/Palettes/PaletteJson.h>

#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using T = PaletteType;

PalettePtr palette(T type)
{
    return Palette::make(type);
}

// Reading is lenient here: text that does not parse, or whose top level is an array, gives an
// empty object and no error, so a broken document shows up as missing keys in the test that asked.
QJsonObject objectOf(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Walks the tabs in order and collects their raw kind names, so one list comparison checks order,
// count and repeated kinds together. Two palettes of the same kind look alike in this list; a test
// that must tell them apart compares the pointers as well.
QStringList typesOf(const PaletteGroup &group)
{
    QStringList names;
    for (const PalettePtr &p : group.palettes())
        names << PaletteTypes::rawValue(p->type());
    return names;
}

// GoogleTest builds a new fixture for each test, so the scoped preferences live as long as one
// test body and frame whatever it stores, such as the popover sizes.
struct RecordsTest : ::testing::Test
{
    ScopedPreferences preferences;
};

TEST_F(RecordsTest, KindsAreTheClosedListOfRawValues)
{
    // The size and both ends pin the list. Adding or dropping a kind means changing this number on
    // purpose, since raw names are what stored layouts refer to.
    EXPECT_EQ(PaletteTypes::allCases().size(), 45);
    EXPECT_EQ(PaletteTypes::rawValue(PaletteTypes::allCases().first()), "none");
    EXPECT_EQ(PaletteTypes::rawValue(PaletteTypes::allCases().last()), "canvasAppearanceLines");
    // The way back is compared with the kind itself, so two kinds sharing one raw name would fail
    // here for at least one of them.
    for (PaletteType type : PaletteTypes::allCases())
        EXPECT_EQ(PaletteTypes::fromRawValue(PaletteTypes::rawValue(type)), type);
    // The lookup is exact: neither case nor a leading blank is smoothed over, so "Line" and "
    // line" are refused while "line" is found.
    for (const char *raw : {"Line", "LINE", "", " line"})
        EXPECT_FALSE(PaletteTypes::fromRawValue(QString::fromLatin1(raw))) << raw;
    EXPECT_EQ(PaletteTypes::fromRawValue(QStringLiteral("line")), T::line);

    EXPECT_EQ(PaletteTypes::title(T::smart), "Properties");
    EXPECT_EQ(PaletteTypes::title(T::shapeAndFill), "Shape & Fill");
    EXPECT_EQ(PaletteTypes::title(T::none), "none");
    EXPECT_EQ(PaletteTypes::title(T::documentStencil), "Document Stencil");

    // These widths are whole numbers, which a double holds exactly, so a plain equality check is
    // enough.
    const std::pair<T, double> widths[] = {{T::align, 292}, {T::none, 292}, {T::canvasAppearanceLines, 292},
                                           {T::canvas, 120}, {T::selection, 250}, {T::stencils, 186},
                                           {T::layers, 222}, {T::lineStroke, 150}, {T::fontSize, 120}};
    for (const auto &[type, width] : widths)
        EXPECT_EQ(PaletteTypes::minimumWidth(type), width) << PaletteTypes::rawValue(type).toStdString();
    EXPECT_EQ(PaletteTypes::paddedEdges(T::selection), PaletteEdges::bottom);
    EXPECT_EQ(PaletteTypes::paddedEdges(T::stencils), PaletteEdges::all);

    // Collected in the order of allCases(), so the comparison below checks the order of the kinds
    // as well as which of them have a medium mode.
    QStringList medium;
    for (PaletteType type : PaletteTypes::allCases())
        if (PaletteTypes::hasMediumMode(type))
            medium << PaletteTypes::rawValue(type);
    EXPECT_EQ(medium, QStringList({"align", "color", "documentData", "fill", "font", "image", "line", "metadata",
                                   "grid", "position", "geometry", "canvas", "shape", "canvasSize", "action", "tool",
                                   "styles"}));
    // Every kind has a picture of its own in the resources, whatever the desktop's icon theme.
    for (PaletteType type : PaletteTypes::allCases()) {
        // A QIcon made from a missing file is not itself null, so the picture is drawn at 24
        // pixels to prove that something is there. The optional is tested first because the second
        // half dereferences it.
        const std::optional<QIcon> picture = PaletteTypes::platformImage(type);
        EXPECT_TRUE(picture && !picture->pixmap(24).isNull()) << PaletteTypes::rawValue(type).toStdString();
    }
}

TEST_F(RecordsTest, FlexibleHeightFollowsKindAndTheCanvasPalettesMode)
{
    EXPECT_TRUE(Palette(T::canvas).flexibleHeight());
    // The answer is worked out from the present mode and not frozen at construction: medium gives
    // a fixed height, full a flexible one, and medium again a fixed one.
    Palette canvas(T::canvas, DisplayMode::medium, false);
    EXPECT_FALSE(canvas.flexibleHeight());
    canvas.setUserDisplayMode(DisplayMode::full);
    EXPECT_TRUE(canvas.flexibleHeight());
    canvas.setUserDisplayMode(DisplayMode::medium);
    EXPECT_FALSE(canvas.flexibleHeight());
    // The same medium mode leaves a layers palette flexible, and so does being hidden, which is
    // what the third argument sets.
    Palette layers(T::layers, DisplayMode::medium, true);
    EXPECT_TRUE(layers.flexibleHeight());
    EXPECT_TRUE(layers.hidden());
    EXPECT_FALSE(Palette(T::color).flexibleHeight());
    // No such file is created here; the flexible height comes with the palette and does not need
    // the stencil to exist.
    EXPECT_TRUE(Palette(QUrl::fromLocalFile(QStringLiteral("/tmp/x.tstencil")), DisplayMode::full).flexibleHeight());
}

TEST_F(RecordsTest, PaletteEqualityCountsIdHiddenAndKindOnly)
{
    Palette a(T::fill);
    Palette b(T::fill, DisplayMode::medium, false);
    // Kind and hidden flag already agree, so taking over the id is the last step to equality,
    // whatever display mode b was built with. Changing the hidden flag alone then breaks it again.
    b.setId(a.id());
    EXPECT_TRUE(a == b);
    b.setHidden(true);
    EXPECT_FALSE(a == b);
}

TEST_F(RecordsTest, PaletteJsonRoundTripsAndRefusesBrokenObjects)
{
    Palette original(T::geometry, DisplayMode::medium, true);
    const QByteArray json = original.toJson();
    // QJsonObject hands its keys out sorted, so this line shows which keys exist but not how they
    // were written. A palette without a stencil file stores no stencilURL key at all.
    EXPECT_EQ(objectOf(json).keys(), QStringList({"hidden", "id", "type", "userDisplayMode"}));
    // The written order, id first and type second, can be seen in the raw bytes alone, as parsing
    // would lose it.
    EXPECT_TRUE(json.startsWith("{\"id\":\"" + PaletteJson::uuidText(original.id()).toLatin1() + "\",\"type\""));
    const PalettePtr read = Palette::fromJson(PaletteJson::parse(json));
    EXPECT_TRUE(*read == original);
    // Equality leaves the display mode out, so a mode lost on the way would pass the check above
    // and needs one of its own.
    EXPECT_EQ(read->userDisplayMode(), DisplayMode::medium);

    QJsonObject object = objectOf(json);
    // Each row damages one field of a good object, and reads tells whether the result must still
    // decode. Broken required fields refuse the whole palette. A stencil that is null, or whose
    // file has gone, costs the palette its URL and nothing more, while a stencil of the wrong JSON
    // type is refused.
    struct Case
    {
        const char *name;
        std::function<void(QJsonObject &)> change;
        bool reads;
    } cases[] = {
        {"no hidden", [](QJsonObject &o) { o.remove("hidden"); }, false},
        {"retired kind", [](QJsonObject &o) { o["type"] = "ruler"; }, false},
        {"hidden as text", [](QJsonObject &o) { o["hidden"] = "true"; }, false},
        {"id not a UUID", [](QJsonObject &o) { o["id"] = "12"; }, false},
        {"stencil null", [](QJsonObject &o) { o["stencilURL"] = QJsonValue::Null; }, true},
        {"stencil not data", [](QJsonObject &o) { o["stencilURL"] = 3; }, false},
        {"stencil gone", [](QJsonObject &o) { o["stencilURL"] = QString::fromLatin1(QByteArray("file:///no/such.tstencil").toBase64()); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each row keeps the changes from piling up; otherwise the missing hidden
        // key of the first row would make the later rows fail for the wrong reason.
        QJsonObject changed = object;
        c.change(changed);
        // Both ways out check the row: getting past fromJson() demands reads to be true, landing
        // in the handler demands it to be false. An exception of another type is not caught and
        // fails the test.
        try {
            const PalettePtr p = Palette::fromJson(changed);
            EXPECT_TRUE(c.reads);
            EXPECT_TRUE(p->stencilURL().isEmpty());
        } catch (const PaletteDecodeError &) {
            EXPECT_FALSE(c.reads);
        }
    }
}

TEST_F(RecordsTest, StencilPalettesKeepTheirFileAndTakeItsName)
{
    // The file has to exist, because reading drops the URL of a missing one, but it may be empty:
    // its name and its presence are what count here. The directory removes itself and its contents
    // at the end of the test.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Flowchart.tstencil"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Palette stencil(QUrl::fromLocalFile(path), DisplayMode::full);
    // The title is the file name without its extension, so Flowchart.tstencil becomes "Flowchart".
    EXPECT_EQ(stencil.title(), "Flowchart");
    const PalettePtr read = Palette::fromJson(PaletteJson::parse(stencil.toJson()));
    EXPECT_EQ(read->stencilURL(), QUrl::fromLocalFile(path));
    // With the file gone the stored palette still decodes and merely loses its URL, so a deleted
    // stencil does not cost the user the rest of a layout.
    file.remove();
    EXPECT_TRUE(Palette::fromJson(PaletteJson::parse(stencil.toJson()))->stencilURL().isEmpty());
    EXPECT_EQ(Palette(T::stencilURL).title(), "Stencil");
}

TEST_F(RecordsTest, SavedPopoverSizeReadsTwoNumbersJoinedByOneBlank)
{
    Palette fill(T::fill);
    EXPECT_EQ(fill.popoverSizeKey(), "PalettePopover.Fill.size");
    // Writing puts one decimal even on whole numbers, while reading also takes a number without
    // one, as the "320.5 48" row below shows.
    EXPECT_EQ(Palette::popoverSizeText(QSizeF(320, 480)), "320.0 480.0");
    // A value is taken whole or not at all. "320 wide" starts with a good number and is still
    // refused, and a second blank, a leading blank or a third number does the same. The last row
    // stores a number instead of text, so the stored type matters too.
    const std::pair<QVariant, std::optional<QSizeF>> cases[] = {
        {QStringLiteral("320.0 480.0"), QSizeF(320, 480)},
        {QStringLiteral("320.5 48"), QSizeF(320.5, 48)},
        {QStringLiteral("320  480"), std::nullopt},
        {QStringLiteral("1 2 3"), std::nullopt},
        {QStringLiteral(" 320 480"), std::nullopt},
        {QStringLiteral("320 wide"), std::nullopt},
        {QVariant(320), std::nullopt},
    };
    for (const auto &[stored, size] : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        VFPreferenceWrapper::sharedPreferenceWrapper().setObject(stored, fill.popoverSizeKey());
        EXPECT_EQ(fill.savedPopoverSize(), size);
    }
}

TEST_F(RecordsTest, GroupsKeepTheirSelectionAndHeight)
{
    // A group without palettes still answers every question asked here: its selection is a palette
    // of kind none, its height is fixed and it counts as hidden, so callers need no null check for
    // the selection.
    PaletteGroup empty({});
    EXPECT_EQ(empty.selectedType(), T::none);
    EXPECT_TRUE(empty.fixedHeight());
    EXPECT_TRUE(empty.hidden());
    EXPECT_NE(empty.selected(), empty.selected()); // a fresh palette at each read

    // The first palette starts out selected and decides the height. The same two kinds in the
    // other order give a fixed height, because color is then in front and not layers.
    PaletteGroup layersFirst({palette(T::layers), palette(T::color)});
    EXPECT_EQ(layersFirst.selectedType(), T::layers);
    EXPECT_FALSE(layersFirst.fixedHeight());
    PaletteGroup colorFirst({palette(T::color), palette(T::layers)});
    EXPECT_EQ(colorFirst.selectedType(), T::color);
    EXPECT_TRUE(colorFirst.fixedHeight());
}

TEST_F(RecordsTest, RemovingHidingAndShowingPalettesInAColumn)
{
    const PalettePtr a = palette(T::fill), b = palette(T::stroke), c = palette(T::shadow);
    auto group = PaletteGroup::make({a, b, c});
    auto column = PaletteContainer::make({group});

    // Hiding the selected tab hands the selection on to a palette still shown, here from fill to
    // stroke, its right neighbour.
    column->hide({a}, group->id());
    EXPECT_TRUE(a->hidden());
    EXPECT_EQ(group->selectedType(), T::stroke);

    // Collapsed beforehand so that show() has something to undo: it reveals the palette, selects
    // it again and opens its group.
    group->setCollapsed(true);
    column->show({a}, group->id());
    EXPECT_FALSE(a->hidden());
    EXPECT_EQ(group->selectedType(), T::fill);
    EXPECT_FALSE(group->collapsed());

    column->remove({b, a}, group->id()); // not the group's order: the palettes go, the group stays
    EXPECT_EQ(typesOf(*group), QStringList({"shadow"}));
    // Taking the last palette takes the group out of its column too, and a column left without
    // groups counts as hidden.
    column->remove({c}, group->id());
    EXPECT_TRUE(column->paletteGroups().isEmpty());
    EXPECT_TRUE(column->hidden());
}

TEST_F(RecordsTest, AddingAtATabIndexMovesPalettesTheGroupHolds)
{
    struct Case
    {
        const char *name;
        QList<int> adding; // indexes into [A, B, C, D], 4 for a new palette X
        // Counts tabs as they stand before the move. Moving A to 3 in [A, B, C, D] gives [B, C, A,
        // D]: A lands in front of D, at index 2 once its old place has closed up.
        qsizetype at;
        QStringList result;
        // How many palettes add() hands back: none for the move inside the group, one for the new
        // palette X.
        int answered;
    } cases[] = {
        {"move A before D", {0}, 3, {"stroke", "fill", "fill", "shadow"}, 0},
        {"new X at 1", {4}, 1, {"fill", "line", "stroke", "fill", "shadow"}, 1},
        {"A again at the end", {0}, 4, {"fill", "stroke", "fill", "shadow", "fill"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A and C are both fill palettes (different ids), so moves are told apart by identity.
        const PaletteList four = {palette(T::fill), palette(T::stroke), palette(T::fill), palette(T::shadow)};
        const PalettePtr x = palette(T::line);
        auto group = PaletteGroup::make(four);
        auto column = PaletteContainer::make({group});
        PaletteList adding;
        for (int i : c.adding)
            adding << (i == 4 ? x : four[i]);
        const PaletteList answered = column->add(adding, group, c.at);
        EXPECT_EQ(typesOf(*group), c.result);
        EXPECT_EQ(answered.size(), c.answered);
        // By kind the result reads stroke, fill, fill, shadow whether A or C comes first, so the
        // pointer at index 2 settles that it was A that moved.
        if (std::string(c.name) == "move A before D") {
            EXPECT_EQ(group->palettes()[2], four[0]);
        }
    }
    // The group belongs to no column, so the call must answer with an empty list and leave the
    // group's single palette as it was.
    auto stranger = PaletteGroup::make({palette(T::fill)});
    auto column = PaletteContainer::make({PaletteGroup::make({palette(T::fill)})});
    EXPECT_TRUE(column->add({palette(T::line)}, stranger, 0).isEmpty());
    EXPECT_EQ(stranger->palettes().size(), 1);
}

TEST_F(RecordsTest, ExpandingAGroupRaisesItsPriority)
{
    auto a = PaletteGroup::make({palette(T::fill)}), b = PaletteGroup::make({palette(T::line)}),
         c = PaletteGroup::make({palette(T::font)});
    auto column = PaletteContainer::make({a, b, c});
    // The rows run on the same column one after another. The expanded group gets the count of
    // groups, 3, and the others are numbered down in column order, not by when they were last
    // opened: after c and then b, the result is a 2, b 3, c 1.
    const std::pair<PaletteGroupPtr, std::array<qint64, 3>> cases[] = {
        {a, {3, 2, 1}}, {c, {2, 1, 3}}, {b, {2, 3, 1}}};
    for (const auto &[expanded, priorities] : cases) {
        column->groupCollapseChanged(*expanded);
        EXPECT_EQ(a->layoutPriority(), priorities[0]);
        EXPECT_EQ(b->layoutPriority(), priorities[1]);
        EXPECT_EQ(c->layoutPriority(), priorities[2]);
    }
    // Collapsing is no reason to renumber, so b keeps the 3 it got in the last row.
    b->setCollapsed(true);
    column->groupCollapseChanged(*b);
    EXPECT_EQ(b->layoutPriority(), 3);

    // Starts at 7 and ends at 1: priorities are dealt anew from the number of groups in the
    // column, not raised from the old value.
    auto lone = PaletteGroup::make({palette(T::fill)}, 7);
    PaletteContainer::make({lone})->prioritize(*lone);
    EXPECT_EQ(lone->layoutPriority(), 1);
}

TEST_F(RecordsTest, ColumnLayoutFunctions)
{
    auto fixed = [] { return PaletteGroup::make({palette(T::fill)}); };
    auto flexible = [] { return PaletteGroup::make({palette(T::layers)}); };
    auto a = fixed(), b = flexible(), c = fixed(), d = fixed(), e = flexible(), f = fixed();
    // A flexible group closes a section together with the fixed groups above it. Fixed groups
    // after the last flexible one join the last section, which is how f ends up beside e. Without
    // a flexible group there are no sections at all.
    const QList<PaletteGroupList> sections = paletteGroupSections({a, b, c, d, e, f});
    ASSERT_EQ(sections.size(), 2);
    EXPECT_TRUE(sameGroups(sections[0], {a, b}));
    EXPECT_TRUE(sameGroups(sections[1], {c, d, e, f}));
    EXPECT_TRUE(paletteGroupSections({a, c}).isEmpty());

    // A split takes at least two groups and a flexible one among them: b alone has nobody to share
    // with, and a with c has nothing that can stretch.
    EXPECT_FALSE(needsGroupSplit({b}));
    EXPECT_TRUE(needsGroupSplit({a, b}));
    EXPECT_FALSE(needsGroupSplit({a, c}));
    // Empty lists have answers of their own: an empty stack counts as fixed, and the lowest
    // priority of no groups is 0.
    EXPECT_TRUE(isFixedGroupStack({}));
    EXPECT_FALSE(isFixedGroupStack({PaletteGroup::make({palette(T::tool)})}));
    EXPECT_EQ(lowestLayoutPriority({}), 0);
}

TEST_F(RecordsTest, PlacesFixUpTheirColumns)
{
    auto column = PaletteContainer::make({PaletteGroup::make({palette(T::fill)})});
    // Set before the place exists, so the false below can only come from the place adjusting the
    // column as it takes it in.
    column->setCompact(true);
    auto window = PaletteContainerGroup::make({column}, PaletteContainerGroupType::window);
    EXPECT_EQ(column->type(), PaletteContainerGroupType::window);
    EXPECT_FALSE(column->compact());

    int notices = 0;
    NotificationToken token = window->observe([&] { ++notices; });
    // Handing over the very columns the place already holds is no change, so observers must not
    // hear of it.
    window->setContainers({column});
    EXPECT_EQ(notices, 0);

    // The group may still make a window column compact on request.
    window->toggleCollapse(*column);
    EXPECT_TRUE(column->compact());
    // A column the place does not hold is ignored, and the place's own column keeps its state.
    window->toggleCollapse(*PaletteContainer::make({}));
    EXPECT_TRUE(column->compact());
}

TEST_F(RecordsTest, AddressedOperationsOfAPlace)
{
    const PalettePtr fill = palette(T::fill);
    auto group = PaletteGroup::make({fill});
    auto first = PaletteContainer::make({group});
    auto second = PaletteContainer::make({PaletteGroup::make({palette(T::line)})});
    auto place = PaletteContainerGroup::make({first, second}, PaletteContainerGroupType::rightSidebar);

    // The answer tells whether the address was found, not whether anything changed: the group
    // holds no grid palette and the call still answers true. An unknown column id in the next line
    // makes it false.
    EXPECT_TRUE(place->hide({palette(T::grid)}, group->id(), first->id())); // holds the column
    EXPECT_FALSE(place->hide({fill}, group->id(), QUuid::createUuid()));
    EXPECT_FALSE(place->add({palette(T::grid)}, QUuid::createUuid(), first->id(), 0));
    // The new column is placed relative to one the place must hold, so an unknown neighbour is
    // refused; the next line repeats the call with a known one.
    EXPECT_FALSE(place->addContainerLeftOf(*PaletteContainer::make({}), group));
    EXPECT_TRUE(place->addContainerLeftOf(*first, PaletteGroup::make({palette(T::align)})));
    EXPECT_EQ(place->containers().first()->paletteGroups().first()->selectedType(), T::align);

    // The removal runs upwards: fill was the group's last palette, so the group leaves its column,
    // and the empty column leaves the place. Of the three columns two remain.
    EXPECT_TRUE(place->remove({fill}, group->id(), first->id()));
    EXPECT_EQ(place->containers().size(), 2); // the emptied column left
    EXPECT_EQ(place->indexOf(*first), -1);

    auto empty = PaletteContainer::make({});
    // An empty column can still be put in directly. It counts as hidden for lack of groups, which
    // gives one hidden and two visible columns.
    place->setContainers(place->containers() + PaletteContainerList{empty});
    EXPECT_EQ(place->hiddenContainers().size(), 1);
    EXPECT_EQ(place->visibleContainers().size(), 2);
}

TEST_F(RecordsTest, PlacesCompareByIdentityAndByShape)
{
    // Each call builds the same shape out of new objects, so the two places differ in identity
    // while they agree in kinds, flags and structure.
    auto make = [] {
        return PaletteContainerGroup::make({PaletteContainer::make({PaletteGroup::make({palette(T::fill)})})},
                                           PaletteContainerGroupType::leftSidebar);
    };
    auto one = make(), other = make();
    EXPECT_FALSE(*one == *other);
    EXPECT_TRUE(PaletteContainerGroup::similar(*one, *other));
    EXPECT_FALSE(PaletteContainerGroup::shouldReload(*one, *other));
    // A hidden flag deep inside is enough to end the similarity, while a differing identity was
    // not.
    other->containers().first()->paletteGroups().first()->palettes().first()->setHidden(true);
    EXPECT_FALSE(PaletteContainerGroup::similar(*one, *other));
    other->containers().first()->insert(PaletteGroup::make({}), 1);
    EXPECT_TRUE(PaletteContainerGroup::shouldReload(*one, *other));
}

TEST_F(RecordsTest, LayoutJsonRoundTrips)
{
    // Priority, selected tab and compact flag are all moved away from their starting values, so a
    // reader that fell back on defaults would be caught below.
    auto group = PaletteGroup::make({palette(T::fill), Palette::make(T::layers)}, 4);
    group->setSelectedType(T::layers);
    group->setCollapsed(true);
    auto column = PaletteContainer::make({group, PaletteGroup::make({palette(T::line)})});
    column->setCompact(true);
    auto place = PaletteContainerGroup::make({column}, PaletteContainerGroupType::rightSidebar);

    const QByteArray json = place->toJson();
    EXPECT_TRUE(json.startsWith("{\"id\":"));
    EXPECT_TRUE(json.contains("\"groups\":[{\"id\":"));
    const PaletteContainerGroupPtr read = PaletteContainerGroup::fromData(json);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == *place);
    EXPECT_EQ(read->type(), PaletteContainerGroupType::rightSidebar);
    const PaletteGroupPtr readGroup = read->containers().first()->paletteGroups().first();
    EXPECT_EQ(readGroup->layoutPriority(), 4);
    EXPECT_EQ(readGroup->selectedType(), T::layers);
    EXPECT_FALSE(readGroup->fixedHeight());
    EXPECT_FALSE(readGroup->collapsed()); // not stored
    EXPECT_TRUE(read->containers().first()->compact());

    // The columns of a floating window are never compact, whatever was stored.
    QJsonObject window = objectOf(json);
    window["type"] = "window";
    const PaletteContainerGroupPtr readWindow = PaletteContainerGroup::fromData(QJsonDocument(window).toJson());
    ASSERT_TRUE(readWindow);
    EXPECT_FALSE(readWindow->containers().first()->compact());

    // A column comes back in the left sidebar without delegate until a place takes it.
    const PaletteContainerPtr readColumn = PaletteContainer::fromJson(PaletteJson::parse(column->toJson()));
    EXPECT_TRUE(*readColumn == *column);
    EXPECT_EQ(readColumn->type(), PaletteContainerGroupType::leftSidebar);
}

TEST_F(RecordsTest, GroupJsonSkipsPalettesItCannotRead)
{
    const PalettePtr a = palette(T::fill), b = palette(T::line), c = palette(T::font);
    QJsonObject group = objectOf(PaletteGroup({a, b, c}).toJson());
    // Qt's JSON objects and arrays are values, so the palette is changed in a copy and written
    // back one level at a time; skipping a step would leave the group as it was.
    QJsonArray palettes = group["palettes"].toArray();
    QJsonObject middle = palettes[1].toObject();
    middle["type"] = "retiredKind";
    palettes[1] = middle;
    group["palettes"] = palettes;
    // Without a stored selection the first palette that could be read is selected, here fill.
    group.remove("selectedType");
    PaletteGroupPtr read = PaletteGroup::fromJson(group);
    EXPECT_EQ(typesOf(*read), QStringList({"fill", "font"}));
    EXPECT_EQ(read->selectedType(), T::fill);

    group["selectedType"] = "shadow"; // a kind none of its palettes has: kept
    group["fixedHeight"] = false;
    read = PaletteGroup::fromJson(group);
    EXPECT_EQ(read->selectedType(), T::shadow);
    EXPECT_FALSE(read->fixedHeight());

    // Leniency ends at the palettes: a group without its layout priority is an error, and it
    // refuses the whole column instead of dropping out of it.
    group.remove("layoutPriority");
    QJsonObject column = objectOf(PaletteContainer::make({})->toJson());
    column["groups"] = QJsonArray{group};
    EXPECT_THROW(PaletteContainer::fromJson(column), PaletteDecodeError);
}

TEST_F(RecordsTest, DragPayloadIsStrict)
{
    const PalettePtr color = palette(T::color);
    const QUuid group = QUuid::createUuid(), container = QUuid::createUuid();
    const auto data = encodedPaletteDragData(container, group, {color});
    ASSERT_TRUE(data);
    const auto read = PaletteDragData::fromJson(*data);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->palettes.size(), 1);
    EXPECT_TRUE(*read->palettes.first() == *color);
    EXPECT_EQ(read->group, group);
    EXPECT_EQ(read->container, container);

    QJsonObject object = objectOf(*data);
    // Unknown keys are accepted. The copy with the bad kind is taken after this check, so its
    // refusal cannot be blamed on the extra key.
    object["extra"] = 1;
    EXPECT_TRUE(PaletteDragData::fromJson(QJsonDocument(object).toJson()));
    QJsonObject badKind = object;
    QJsonArray palettes = badKind["palettes"].toArray();
    QJsonObject first = palettes[0].toObject();
    // One unreadable palette refuses the whole payload, unlike a stored group, which skips it and
    // keeps the rest.
    first["type"] = "nothing";
    badKind["palettes"] = QJsonArray{first};
    EXPECT_FALSE(PaletteDragData::fromJson(QJsonDocument(badKind).toJson()));
    object.remove("container");
    EXPECT_FALSE(PaletteDragData::fromJson(QJsonDocument(object).toJson()));
}

} // namespace
