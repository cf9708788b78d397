// The identity library stand-in's outcomes as scripts/run gives them ($ZEL_WMID_OUTCOMES).
#include "platform/wmid/WmidScript.h"

#include <gtest/gtest.h>

namespace {

using zel::wmid::Outcome;

TEST(WmidOutcomesTest, EachKindOfOutcomeInRequestOrder) {
    zel::wmid::Script script;
    ASSERT_TRUE(zel::wmid::parse(
        "token-secret:T1:S1;token:T2;null-token;failure:50157;failure:-3;pins:2a4f00c1,0A0B0C0D;request-error:7",
        script));
    ASSERT_EQ(6u, script.outcomes.size());
    EXPECT_EQ(Outcome::TokenSecret, script.outcomes[0].kind);
    EXPECT_EQ("T1", script.outcomes[0].token);
    EXPECT_EQ("S1", script.outcomes[0].secret);
    EXPECT_EQ(Outcome::TokenOnly, script.outcomes[1].kind);
    EXPECT_EQ("T2", script.outcomes[1].token);
    EXPECT_EQ(Outcome::NullToken, script.outcomes[2].kind);
    EXPECT_EQ(Outcome::Failure, script.outcomes[3].kind);
    EXPECT_EQ(50157, script.outcomes[3].error);
    EXPECT_EQ(-3, script.outcomes[4].error);
    EXPECT_EQ(Outcome::Response, script.outcomes[5].kind);
    EXPECT_EQ(R"({"device":[{"PIN":"2a4f00c1"},{"PIN":"0A0B0C0D"}]})", script.outcomes[5].response);
    EXPECT_EQ(7, script.tokenRequestError);
    EXPECT_FALSE(script.cannotStart);
    ASSERT_TRUE(zel::wmid::parse("cannot-start", script));
    EXPECT_TRUE(script.cannotStart);
    EXPECT_EQ(6u, script.outcomes.size());
}

TEST(WmidOutcomesTest, AnItemOutOfPlaceAddsNothing) {
    for (char const* text :
         {"token", "token-secret:T", "failure:x", "failure:", "pins:2a\"}", "pins:", "sometimes", "token:T;bogus"}) {
        zel::wmid::Script script;
        EXPECT_FALSE(zel::wmid::parse(text, script)) << text;
        EXPECT_TRUE(script.outcomes.empty()) << text;
    }
    zel::wmid::Script empty;
    EXPECT_TRUE(zel::wmid::parse("", empty));
}

}  // namespace
