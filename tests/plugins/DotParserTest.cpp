#include <DotReader/Parser/DotFile.h>

#include <gtest/gtest.h>

TEST(DotParser, Smoke)
{
    DotGraph graph;
    Error error;
    ASSERT_TRUE(DotFile::read("digraph G { a -> b -> c; }", &graph, &error)) << error.toString().toStdString();
    EXPECT_EQ(graph.nodes().size(), 3u);
}
