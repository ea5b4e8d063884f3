// The layout request made from a DOT file alone, before its graphics exist, must be the very
// request the canvas's layout manager makes from the built graphics (else the import lays the
// graph out twice); files whose request depends on the graphics get none.

#include "support/ImportTestSupport.h"

#include <DotReader/Building/DotGraphBuilder.h>
#include <DotReader/Building/DotLayoutRequest.h>
#include <DotReader/Parser/DotParser.h>

#include <TavloShapes/Layout/DotGraphWriter.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Model/VTModel.h>

#include <gtest/gtest.h>

namespace {

// Both requests for one DOT text, kept together so that a test can compare them.
struct Requests
{
    // Empty when the file alone cannot give the request.
    std::optional<LayoutGraph> fromFile;
    LayoutGraph fromGraphics;
};

// Goes through the steps of an import in their order: parse, plan the settings, make the request
// from the file, build the graphics, make the request from them.
Requests requestsFor(const char *text, const QString &engine)
{
    Requests requests;
    DotGraph graph;
    Error error;
    // ASSERT_TRUE would not compile here, as it returns without a value, so a failed parse is
    // recorded and the function goes on.
    EXPECT_TRUE(DotParser::parse(QString::fromUtf8(text), &graph, &error)) << error.toString().toStdString();
    auto canvas = std::make_shared<VTModel>();
    std::shared_ptr<LayoutInfo> info = LayoutInfo::make();
    // The engine has to be set before the copy below is taken, or the planned settings would lack
    // it.
    info->setLayoutEngine(engine);
    canvas->setLayoutInfo(info);
    DotGraphBuilder builder(graph, canvas.get());
    // As the import does: the settings the builder will give, on a copy, before it builds.
    const std::shared_ptr<LayoutInfo> planned = info->copy();
    builder.layoutSettings().applyTo(planned.get());
    // Taken before build(), so the canvas has no graphics yet that this request could lean on.
    requests.fromFile = DotLayoutRequest::requestFromFile(graph, *planned);
    builder.build();
    GraphicList targets;
    for (const GraphicPtr &graphic : builder.topLevelGraphics())
        if (!graphic->isLocked())
            targets.push_back(graphic);
    // The settings are read back from the canvas after build(), not taken from the planned copy,
    // so a difference between the two can show up in the comparison.
    requests.fromGraphics = LayoutManager::layoutGraphForGraphics(targets, *canvas->layoutInfo());
    // The adjuster changes the request in place; without this step the comparison would be with an
    // unadjusted request.
    DotLayoutRequest::adjusterFor(graph, builder)(requests.fromGraphics);
    return requests;
}

} // namespace

TEST(DotLayoutRequest, TheFileAloneGivesTheRequestOfTheGraphics)
{
    ImportTestSupport::application();
    struct Case
    {
        const char *name;
        const char *text;
        const char *engine;
    };
    const Case cases[] = {
        {"plain", "digraph { a -> b -> c; a -> c; d }", "dot"},
        {"attributes and defaults",
         "graph G { rankdir=LR; ranksep=1.2; nodesep=0.4; label=\"Title\"; node [shape=box, fontsize=18];"
         " a [label=\"Alpha\\nbeta\", fontname=Courier]; b [shape=circle, width=2, fixedsize=true];"
         " a -- b [label=\"ab\", weight=3, minlen=2]; b -- c [constraint=false]; c -- c }",
         "dot"},
        {"HTML-like labels and ports",
         "digraph { t [label=<<TABLE><TR><TD PORT=\"p\">x</TD><TD>y</TD></TR></TABLE>>];"
         " u [label=<<B>bold</B>>]; t:p -> u; u -> t:p:s; u:ne -> t }",
         "dot"},
        {"another engine", "graph { overlap=false; a -- b -- c -- a }", "neato"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Requests requests = requestsFor(c.text, QString::fromLatin1(c.engine));
        // ASSERT rather than EXPECT, because the optional is dereferenced below.
        ASSERT_TRUE(requests.fromFile);
        Error error;
        ASSERT_TRUE(requests.fromFile->validate(&error)) << error.toString().toStdString();
        // Both requests are compared as written DOT text, so a difference in order or number
        // format fails as well as a missing attribute.
        EXPECT_EQ(DotGraphWriter::write(*requests.fromFile).toStdString(),
                  DotGraphWriter::write(requests.fromGraphics).toStdString());
    }
}

TEST(DotLayoutRequest, FilesWhoseRequestNeedsTheGraphicsGetNone)
{
    ImportTestSupport::application();
    // One reason per text: a cluster, a record with field ports, a rank group, a second rank group
    // beside a plain rank attribute on a node, an image, and an image inside an HTML-like label.
    const char *const texts[] = {
        "digraph { subgraph cluster_x { a; b } a -> b -> c }",
        "digraph { r [shape=record, label=\"<f0> left|<f1> right\"]; r:f0 -> s }",
        "digraph { {rank=same; a; b} a -> c; b -> c }",
        "digraph { a [rank=min] ; {rank=max; z} a -> z }",
        "digraph { a [image=\"picture.png\"]; a -> b }",
        "digraph { a [label=<<IMG SRC=\"x.png\"/>>]; a -> b }", // markup the engine is not given
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(requestsFor(text, QStringLiteral("dot")).fromFile);
    }
}
