#include "pavcore/core/data/LocalChannel.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/ChannelFixture.h"

#include <set>

namespace pav::data {
namespace {

class LocalChannelTest : public test::ChannelFixture {};

TEST_F(LocalChannelTest, listsEveryStoredChannel) {
    std::vector<LocalChannel> channels{LocalChannel(Uri(Uri::Type::ChannelInternal, 99LL))};
    ASSERT_TRUE(LocalChannel::loadAll(database(), channels));
    EXPECT_TRUE(channels.empty());

    insertChannel("Confirmed");
    long long const pending = insertChannel("");
    ASSERT_TRUE(LocalChannel::loadAll(database(), channels));
    std::set<std::string> elements;
    for (auto const& channel : channels) {
        elements.insert(element(channel));
    }
    EXPECT_EQ(elements, (std::set<std::string>{"{\"uri\":\"pavpim://channel/ex/Confirmed\"}",
                                               "{\"uri\":\"pavpim://channel/id/" + std::to_string(pending) + "\"}"}));
}

TEST_F(LocalChannelTest, onlyChannelUris) {
    try {
        LocalChannel(Uri(Uri::Type::User, 3LL));
        FAIL();
    } catch (invalid_uri const& e) {
        EXPECT_STREQ(e.what(),
                     "pav::data::invalid_uri: 'pavpim://user/id/3': LocalChannel cannot be constructed with a "
                     "URI of type=User");
    }
    EXPECT_EQ(LocalChannel(Uri(Uri::Type::ChannelExternal, std::string("x"))).uri().text(), "pavpim://channel/ex/x");
}

}  // namespace
}  // namespace pav::data
