// The one-line status under a person's name, rule by rule.
#include "pavui/formatStatusLine.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

TEST(StatusLineTest, TheFirstRuleThatAppliesGivesTheText) {
    struct Case {
        const char* personal;
        const char* status;
        const char* nowPlaying;
        bool busy;
        const char* expected;
    };
    const Case cases[] = {
        {"pm", "At work", "song", false, "At work - song"},
        {"pm", "At work", "", false, "At work - pm"},
        {"", "At work", "", true, "At work"},
        {"pm", "", "song", false, "song"},
        {"pm", "Available", "", false, "pm"},
        {"pm", "Busy", "", true, "pm"},
        {"", "Busy", "", true, "Busy"},
        {"", "", "", false, "Available"},
        {"", "Available", "", true, "Busy"},
        {"pm", "busy", "", false, "busy - pm"},
        {"<b>x</b>", "", "", false, "<b>x</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatStatusLine(c.personal, c.status, c.nowPlaying, c.busy), QString(c.expected));
    }
}

}  // namespace
}  // namespace pavui
