// The core's reaction to a changed registration id with a real groups database and proxy queue:
// server requests that waited go out again once the phone has a registration id, not for other
// profile changes and not when the registration is gone.
#include "runtime/io/Clock.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/proxy/Connection.h"
#include "wmgroups/proxy/PersistedProxyConnection.h"
#include "wmgroups/tests/GroupsDbFixture.h"
#include "wmgroups/tests/IgnoringProxyCallbacks.h"
#include "wmgroups/utils/exceptions.h"

namespace {

using orv::pin::Pin;
using tuq::utils::PinSet;

// The link to the messaging core: before the Hello it refuses, afterwards it takes every message.
class Link : public tuq::proxy::Connection {
public:
    bool sendOutboundMessage(std::uint32_t, std::string const&, boost::optional<PinSet> const&,
                             std::string const& payload) override {
        if (!ready) throw tuq::utils::qmtproxy_error("Hello procedure is not completed");
        sent.push_back(payload);
        return true;
    }
    bool sendQmtError(orv::qmt::DeliveryInfo::Code) override { return true; }
    bool ready = false;
    std::vector<std::string> sent;
};

// A core holding only the database, the profile and the proxy queue; the other managers are absent.
class ProxyCore final : public tuq::core::Core {
public:
    ProxyCore(tuq::database::DatabaseManager& database, tuq::core::Profile& profile,
              tuq::proxy::PersistedProxyConnection& proxy)
        : m_database(database), m_profile(profile), m_proxy(proxy) {}
    tuq::database::DatabaseManager& getDatabaseManager() override { return m_database; }
    tuq::core::Profile& getProfile() override { return m_profile; }
    tuq::proxy::PersistedProxyConnection& getPersistedProxyConnection() override { return m_proxy; }

private:
    tuq::database::DatabaseManager& m_database;
    tuq::core::Profile& m_profile;
    tuq::proxy::PersistedProxyConnection& m_proxy;
};

class ProfileHandlingTest : public tuq::test::GroupsDbFixture {
protected:
    ProfileHandlingTest() { open(); }
};

TEST_F(ProfileHandlingTest, ANewRegistrationIdReleasesTheWaitingServerRequests) {
    struct Case {
        char const* name;
        std::int64_t registrationId;
        unsigned changes;
        std::size_t sent;
    } const cases[] = {
        {"registration id", 77, 0x01, 1},
        {"display name only", 77, 0x04, 0},
        {"registration gone", 0, 0x01, 0},
    };
    for (auto const& c : cases) {
        open();
        Link link;
        tuq::test::IgnoringProxyCallbacks callbacks;
        tuq::proxy::PersistedProxyConnection proxy(link, callbacks, db(), 120000, 900000, 5,
                                                   orv::io::Clock([this] { return m_now; }));
        ProxyCore core(db(), m_profile, proxy);
        // Before the Hello the request waits in the queue.
        ASSERT_TRUE(proxy.sendMessage(0, "ORV_IM", boost::none, "request", "RECOVERY", false, boost::none, boost::none,
                                      std::string("1")));
        link.ready = true;
        m_profile.m_registrationId = c.registrationId;
        core.handlePavProfileUpdate(c.changes);
        EXPECT_EQ(c.sent, link.sent.size()) << c.name;
    }
}

}  // namespace
