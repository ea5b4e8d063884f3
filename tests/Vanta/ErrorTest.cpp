/*
 * Checks that an error carries its domain, code and texts, that an underlying error is found only
 * when both domain and code match, and that setError() answers false so a failing function can
 * return it directly.
 */
#include <Vanta/Error.h>

#include <gtest/gtest.h>

TEST(Error, CarriesDomainCodeAndChain)
{
    Error inner(QStringLiteral("zlib"), 3, QStringLiteral("Stream truncated"));
    Error outer(VantaErrors::Domain, VantaErrors::DecompressionFailed, QStringLiteral("Could not read the file"),
                QStringLiteral("The data is damaged."));
    outer.setUnderlyingError(inner);

    EXPECT_FALSE(outer.isNull());
    EXPECT_TRUE(Error().isNull());
    EXPECT_TRUE(outer.hasUnderlyingError(QStringLiteral("zlib"), 3));
    EXPECT_FALSE(outer.hasUnderlyingError(QStringLiteral("zlib"), 4));
    // Ends the test on null, as the next line dereferences the pointer.
    ASSERT_NE(outer.underlyingError(), nullptr);
    EXPECT_EQ(outer.underlyingError()->localizedDescription(), QStringLiteral("Stream truncated"));
    EXPECT_TRUE(outer.toString().contains(QStringLiteral("caused by: Stream truncated")));
}

TEST(Error, SetErrorToleratesNullOutParameter)
{
    // Null means the caller wants no details.
    EXPECT_FALSE(setError(nullptr, Error(QStringLiteral("d"), 1, QStringLiteral("x"))));
    Error e;
    EXPECT_FALSE(setError(&e, Error(QStringLiteral("d"), 1, QStringLiteral("x"))));
    EXPECT_EQ(e.code(), 1);
}
