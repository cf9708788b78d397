// Test helper: the fixture of the live tests on two whole phones (messaging core and groups service
// each), Alice and Bob, the test server between them holding each datagram briefly; the groups
// services retry quickly and the UI's pipes ten times faster than the delays the log names.
#ifndef PAV_LIBPAV_TESTS_LIVE_GROUPPHONESTEST_H
#define PAV_LIBPAV_TESTS_LIVE_GROUPPHONESTEST_H

#include "iface/tests/support.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/phone/Phone.h"
#include "testing/phone/PictureCloud.h"
#include "testing/phone/Server.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pav::test {

class GroupPhonesTest : public ::testing::Test {
protected:
    // The phones' server ids are firstId and firstId + 11.
    GroupPhonesTest(const std::string& pinA, const std::string& pinB, std::int64_t firstId)
        : a(options(pinA, "Alice")), b(options(pinB, "Bob")) {
        std::int64_t id = firstId;
        for (testing::phone::Phone* phone : m_phones) {
            m_server.add(*phone, id);
            id += 11;
            phone->addConfig(testing::phone::Service::Groups, testing::phone::quickGroupRetries);
        }
        m_server.peer().setHolding(200);
        PPSManager::setRetrySpeedUp(10);
    }
    ~GroupPhonesTest() override { PPSManager::setRetrySpeedUp(1); }

    static testing::phone::Phone::Options options(std::string pin, std::string name) {
        testing::phone::Phone::Options options;
        options.pin = std::move(pin);
        options.name = std::move(name);
        return options;
    }

    // The phones' UIs keep their options below HOME.
    TemporaryHome m_home;
    iface::testing::LogCapture m_log;
    orv::io::AsyncLoop m_loop;
    testing::phone::Server m_server{m_loop};
    testing::phone::Phone a;
    testing::phone::Phone b;
    std::vector<testing::phone::Phone*> const m_phones{&a, &b};
};

// One phone's UI: its registry and the group managers over the registry's groups pipe.
struct PhoneUi {
    explicit PhoneUi(const testing::phone::Phone& phone) {
        phone.useZeld();
        services = PAVServices::create();
        groups = services->groupManager();
    }
    ~PhoneUi() {
        groups.reset();
        services.reset();
    }

    QSharedPointer<PAVServices> services;
    QSharedPointer<GroupManager> groups;
};

// The same phones with the picture cloud that both trust between them.
class GroupCloudPhonesTest : public GroupPhonesTest {
protected:
    GroupCloudPhonesTest(const std::string& pinA, const std::string& pinB, std::int64_t firstId)
        : GroupPhonesTest(pinA, pinB, firstId) {
        for (testing::phone::Phone* phone : m_phones) testing::phone::PictureCloud::trust(*phone);
        m_server.cloud(m_cloud.host());
    }

    testing::phone::PictureCloud m_cloud;
};

}  // namespace pav::test

#endif
