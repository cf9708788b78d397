#include "pavcore/core/data/ChannelOwnerProfile.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/ChannelFixture.h"
#include "platform/slog/SlogCapture.h"

namespace pav::data {
namespace {

class ChannelOwnerProfileTest : public test::ChannelFixture {
protected:
    std::string global() { return element(ChannelOwnerProfile(database())); }
};

TEST_F(ChannelOwnerProfileTest, freshDatabaseHasAnEmptyProfile) {
    EXPECT_FALSE(ChannelOwnerProfile::isCreatedOnServer(database()));
    ChannelOwnerProfile const profile(database());
    EXPECT_EQ(profile.createdOnServer, false);
    EXPECT_FALSE(profile.name);
    EXPECT_FALSE(profile.country);
    EXPECT_EQ(global(), "{\"name\":\"channelOwnerProfile\",\"value\":{\"address\":{}}}");
}

TEST_F(ChannelOwnerProfileTest, updatesOnlyPresentMembers) {
    ChannelOwnerProfile all;
    all.createdOnServer = true;
    all.name = "Ann";
    all.businessName = "Shop";
    all.emailAddress = "a@b.c";
    all.secondaryEmailAddress = "d@e.f";
    all.phoneNumber = "123";
    all.street = "Main \"St\"";
    all.city = "Town";
    all.region = "Reg";
    all.postalCode = "P1";
    all.country = "Land";
    ASSERT_TRUE(ChannelOwnerProfile::update(database(), all));
    EXPECT_TRUE(ChannelOwnerProfile::isCreatedOnServer(database()));
    EXPECT_EQ(global(),
              "{\"name\":\"channelOwnerProfile\",\"value\":{\"name\":\"Ann\",\"businessName\":\"Shop\","
              "\"emailAddress\":\"a@b.c\",\"secondaryEmailAddress\":\"d@e.f\",\"phoneNumber\":\"123\","
              "\"address\":{\"street\":\"Main \\\"St\\\"\",\"city\":\"Town\",\"region\":\"Reg\","
              "\"postalCode\":\"P1\",\"country\":\"Land\"}}}");

    ChannelOwnerProfile city;
    city.city = "Other";
    ASSERT_TRUE(ChannelOwnerProfile::update(database(), city));
    ChannelOwnerProfile const after(database());
    EXPECT_EQ(after.city, std::string("Other"));
    EXPECT_EQ(after.name, std::string("Ann"));
    EXPECT_EQ(after.createdOnServer, true);

    ASSERT_TRUE(ChannelOwnerProfile::update(database(), ChannelOwnerProfile()));
    EXPECT_EQ(ChannelOwnerProfile(database()).street, std::string("Main \"St\""));
}

TEST_F(ChannelOwnerProfileTest, missingRow) {
    exec("delete from ChannelOwnerProfile");
    zel::slog::SlogCapture capture;
    EXPECT_FALSE(ChannelOwnerProfile::isCreatedOnServer(database()));
    EXPECT_TRUE(capture.contains("pav::data::ChannelOwnerProfile: No Channel Owner Profile exists"));
    try {
        ChannelOwnerProfile{database()};
        FAIL();
    } catch (not_found const& e) {
        EXPECT_STREQ(e.what(), "pav::data::not_found: No ChannelOwnerProfile exists");
    }
    exec("drop table ChannelOwnerProfile");
    capture.clear();
    EXPECT_FALSE(ChannelOwnerProfile::isCreatedOnServer(database()));
    EXPECT_TRUE(capture.contains("pav::data::ChannelOwnerProfile: Can't check if owner was created"));
    EXPECT_FALSE(ChannelOwnerProfile::update(database(), ChannelOwnerProfile()));
    EXPECT_TRUE(capture.contains("pav::data::ChannelOwnerProfile: Error updating ChannelOwnerProfile"));
}

}  // namespace
}  // namespace pav::data
