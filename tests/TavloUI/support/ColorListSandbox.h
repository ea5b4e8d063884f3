#pragma once
// A test fixture for the colour pickers: the preferences and the colour lists live in
// temporary places for each test.

#include "ViewTestSupport.h"

#include <TavloUI/ColorPicker/ColorList.h>

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

class ColorListSandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureApplication();
        ColorList::resetRegistryForTesting(lists.path());
    }
    void TearDown() override { ColorList::resetRegistryForTesting({}); }

    ScopedPreferences preferences;
    QTemporaryDir lists;
};
