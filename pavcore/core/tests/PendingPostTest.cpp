#include "pavcore/core/data/PendingPost.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/ChannelFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/os/timeOfDayMs.h"

#include <sstream>

namespace pav::data {
namespace {

class PendingPostTest : public test::ChannelFixture {};

TEST_F(PendingPostTest, storesAndWritesItsElement) {
    std::uint64_t const before = static_cast<std::uint64_t>(orv::os::timeOfDayMs());
    PendingPost const created(database(), "Chan", "Hello \"you\"", std::string("T"), std::string("/img.jpg"));
    std::uint64_t const after = static_cast<std::uint64_t>(orv::os::timeOfDayMs());
    EXPECT_GE(created.timeCreated(), before);
    EXPECT_LE(created.timeCreated(), after);
    EXPECT_FALSE(created.error());

    PendingPost const loaded = PendingPost::load(database(), created.id());
    std::string const time = std::to_string(created.timeCreated());
    EXPECT_EQ(element(loaded), "{\"id\":\"" + std::to_string(created.id()) +
                                   "\",\"channelUri\":\"pavpim://channel/ex/Chan\",\"timestamp\":\"" + time +
                                   "\",\"title\":\"T\",\"content\":\"Hello \\\"you\\\"\",\"imagePath\":\"/img.jpg\"}");

    PendingPost const plain(database(), "Chan", "Text", boost::none, boost::none);
    EXPECT_EQ(element(PendingPost::load(database(), plain.id())),
              "{\"id\":\"" + std::to_string(plain.id()) +
                  "\",\"channelUri\":\"pavpim://channel/ex/Chan\",\"timestamp\":\"" +
                  std::to_string(plain.timeCreated()) + "\",\"content\":\"Text\"}");

    std::vector<PendingPost> all;
    ASSERT_TRUE(PendingPost::loadAll(database(), all));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].content(), "Hello \"you\"");
    EXPECT_EQ(all[1].title(), boost::none);

    try {
        PendingPost::load(database(), 42);
        FAIL();
    } catch (not_found const& e) {
        EXPECT_STREQ(e.what(), "pav::data::not_found: No PendingPost with id=42");
    }
}

TEST_F(PendingPostTest, failureReasons) {
    PendingPost const post(database(), "Chan", "Text", boost::none, boost::none);
    zel::slog::SlogCapture capture;
    EXPECT_FALSE(PendingPost::update(database(), PendingPost::Update(post.id(), boost::none)));
    EXPECT_TRUE(capture.contains("pav::data::PendingPost: Error updating PendingPost for id=" +
                                 std::to_string(post.id()) + ": no failure reason specified"));
    EXPECT_FALSE(PendingPost::update(database(), PendingPost::Update(77, PendingPost::Error::NetworkFailure)));
    EXPECT_TRUE(capture.contains("pav::data::PendingPost: Error updating PendingPost for id=77: not found"));

    ASSERT_TRUE(PendingPost::update(database(), PendingPost::Update(post.id(), PendingPost::Error::ImageTooLarge)));
    PendingPost const failed = PendingPost::load(database(), post.id());
    EXPECT_EQ(failed.error(), PendingPost::Error::ImageTooLarge);
    EXPECT_NE(element(failed).find(",\"failureReason\":\"ImageTooLarge\"}"), std::string::npos);

    EXPECT_EQ(element(PendingPost::Update(5, PendingPost::Error::UnknownChannelId)),
              "{\"id\":\"5\",\"failureReason\":\"UnknownChannelId\"}");
    EXPECT_EQ(element(PendingPost::Update(5, boost::none)), "{\"id\":\"5\",\"failureReason\":null}");

    std::ostringstream out;
    out << PendingPost::Error::AuthorizationFailure << " " << static_cast<PendingPost::Error::type>(6);
    EXPECT_EQ(out.str(), "AuthorizationFailure *unknown* [code=6]");
}

TEST_F(PendingPostTest, removal) {
    PendingPost const post(database(), "Chan", "Text", boost::none, boost::none);
    EXPECT_TRUE(PendingPost::remove(database(), post.id()));
    EXPECT_TRUE(PendingPost::remove(database(), post.id()));
    EXPECT_THROW(PendingPost::load(database(), post.id()), not_found);
}

}  // namespace
}  // namespace pav::data
