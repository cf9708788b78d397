// The frame shared by the version scripts: the version marks, foreign keys, and the
// maintenance statements at their end.
#include "pavcore/core/db/masterSchema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace pav::db {
namespace {

std::vector<std::string> statementLines(char const* script) {
    std::vector<std::string> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("pragma", 0) == 0 || line == "reindex;" || line == "vacuum;" || line == "analyze;") {
            lines.push_back(line);
        }
    }
    return lines;
}

bool ends(std::vector<std::string> const& lines, std::vector<std::string> const& tail) {
    return lines.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), lines.rbegin());
}

TEST(MasterSchemaScriptsTest, frame) {
    struct Case {
        int version;
        bool foreignKeysOn;
        bool maintenance;
        bool analyze;
    };
    Case const cases[] = {
        {1, true, false, false}, {2, true, true, false}, {3, false, false, false}, {4, false, true, true},
        {5, true, true, true},   {6, true, true, true},  {7, false, true, true},   {8, true, false, false},
    };
    std::string text(masterSchema::scripts[0]);
    EXPECT_EQ(text, "");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.version);
        auto const lines = statementLines(masterSchema::scripts[c.version]);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.front(), "pragma user_version = -1;");
        EXPECT_EQ(lines.back(), "pragma user_version = " + std::to_string(c.version) + ";");
        EXPECT_EQ(lines[1] == "pragma foreign_keys = 1;", c.foreignKeysOn);
        std::vector<std::string> tail;
        if (c.maintenance) tail = {"reindex;", "vacuum;"};
        if (c.analyze) tail.push_back("analyze;");
        tail.push_back(lines.back());
        EXPECT_TRUE(ends(lines, tail));
        if (!c.maintenance) {
            for (auto const& line : lines) EXPECT_NE(line, "vacuum;");
        }
    }
    auto const seven = statementLines(masterSchema::scripts[7]);
    EXPECT_EQ(seven[1], "pragma foreign_keys = 0;");
}

}  // namespace
}  // namespace pav::db
