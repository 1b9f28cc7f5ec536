#pragma once
// Fixtures of the game-data tests: game folders built from the demo sources,
// scrambled lines, and text readers.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/scoped_temp_dir.h"

namespace gamedata_testing {

// A line scrambled with the build's key text, as the data files hold it.
std::string Scrambled(std::string_view line);

// A version-3 map file of open, level ground without hex sides.
std::string FlatMapText(int columns, int rows);

// Builds the game-data targets of the demo folder into dir (all when
// targets is empty).
void BuildDemoFolder(const platform::testing::ScopedTempDir& dir, const std::vector<std::string>& targets = {});

// A fresh folder that is the current folder for the test.
class GameFolderTest : public ::testing::Test {
protected:
    platform::testing::ScopedTempDir dir_{true};
};

// The same, holding the demo game data.
class DemoFolderTest : public GameFolderTest {
protected:
    void SetUp() override { BuildDemoFolder(dir_); }
};

}  // namespace gamedata_testing
