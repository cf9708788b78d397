// Delivery reports: service error codes, details and printed forms.
#include "protocol/qmt/DeliveryInfo.h"

#include <gtest/gtest.h>
#include <sstream>

using orv::qmt::DeliveryInfo;

TEST(DeliveryInfoTest, ServiceCodesAndTheirNames) {
    struct Case {
        std::int32_t serviceCode;
        std::uint32_t code;
        bool raw;
        char const* printed;
    } const cases[] = {
        {-1, 0, false, "GeneralFailure"},   {1, 1, false, "Refused"},
        {5, 5, false, "ServiceBlocked"},    {6, 6, false, "*unknown* [code=6]"},
        {48, 7, false, "FailureAtService"}, {80, 11, false, "QmtTimeout"},
        {144, 17, false, "InvalidPin"},     {162, 20, false, "InvalidQmtIdentifier"},
        {200, 0, true, "GeneralFailure"},   {0, 0, true, "GeneralFailure"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.serviceCode);
        DeliveryInfo::Code code;
        boost::optional<std::uint32_t> raw;
        DeliveryInfo::codeOf(c.serviceCode, code, raw);
        EXPECT_EQ(c.code, std::uint32_t(code));
        EXPECT_EQ(c.raw, bool(raw));
        std::ostringstream out;
        out << code;
        EXPECT_EQ(c.printed, out.str());
    }
}

TEST(DeliveryInfoTest, DetailsSplitAtEveryQuote) {
    EXPECT_EQ((std::vector<std::string>{"", "a", " ", "b", ""}), DeliveryInfo::splitDetails("\"a\" \"b\""));
    EXPECT_EQ((std::vector<std::string>{"plain"}), DeliveryInfo::splitDetails("plain"));
    EXPECT_EQ((std::vector<std::string>{"", ""}), DeliveryInfo::splitDetails("\""));
}

TEST(DeliveryInfoTest, PrintedForms) {
    DeliveryInfo info;
    info.messageId = 7;
    info.type = DeliveryInfo::Delivered;
    std::ostringstream a;
    a << info;
    EXPECT_EQ("orv::qmt::DeliveryInfo[7 Delivered]", a.str());
    info.type = DeliveryInfo::Error;
    info.code = DeliveryInfo::GeneralFailure;
    info.rawCode = 200;
    info.details = {"x", "y"};
    std::ostringstream b;
    b << info;
    EXPECT_EQ("orv::qmt::DeliveryInfo[7 Error GeneralFailure[code=0xc8] [x, y]]", b.str());
    std::ostringstream c;
    c << DeliveryInfo::Type(3);
    EXPECT_EQ("*unknown* [code=3]", c.str());
}
