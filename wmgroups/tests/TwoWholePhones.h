// Whole phones A (Alice) and B (Bob) on the test server, both trusting the picture cloud, and the
// general discussion's messages as a UI lists them.
#ifndef TUQ_TESTS_TWOWHOLEPHONES_H
#define TUQ_TESTS_TWOWHOLEPHONES_H

#include "runtime/io/AsyncLoop.h"
#include "testing/TempDir.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Listing.h"
#include "testing/phone/Phone.h"
#include "testing/phone/PictureCloud.h"
#include "testing/phone/Server.h"

#include <gtest/gtest.h>

#include <sys/types.h>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tuq::test {

class TwoWholePhones {
protected:
    // Each phone's PIN and its registration id on the server.
    TwoWholePhones(std::string const& pinA, std::int64_t idA, std::string const& pinB, std::int64_t idB)
        : a(pav::testing::phone::Phone::named(pinA, "Alice", m_emailLink.file(""))),
          b(pav::testing::phone::Phone::named(pinB, "Bob", m_emailLink.file(""))) {
        m_server.add(a, idA);
        pav::testing::phone::PictureCloud::trust(a);
        m_server.add(b, idB);
        pav::testing::phone::PictureCloud::trust(b);
        m_server.cloud(m_cloud.host());
    }

    // Each phone's services, by the processes they run in.
    using Processes = std::map<std::pair<pav::testing::phone::Phone*, pav::testing::phone::Service>, pid_t>;
    Processes processes() {
        Processes processes;
        for (pav::testing::phone::Phone* phone : m_phones)
            for (auto service : {pav::testing::phone::Service::Core, pav::testing::phone::Service::Groups})
                processes[{phone, service}] = phone->pid(service);
        return processes;
    }
    // Each of the services runs in the process it ran in.
    static void expectNoneStartedAgain(Processes const& before) {
        for (auto const& [service, pid] : before)
            EXPECT_EQ(pid, service.first->pid(service.second))
                << service.first->name() << "'s " << pav::testing::phone::programName(service.second)
                << " started again";
    }

    orv::io::AsyncLoop m_loop;
    pav::testing::TempDir m_emailLink;
    // Before the phones: their zelds attach to it.
    pav::testing::phone::Server m_server{m_loop};
    pav::testing::phone::Phone a;
    pav::testing::phone::Phone b;
    std::vector<pav::testing::phone::Phone*> const m_phones{&a, &b};
    pav::testing::phone::PictureCloud m_cloud;
    pav::testing::phone::Listing m_listing{
        pav::testing::phone::request(
            "requestListAll",
            {{"type", "groupMessage"}, {"id", pav::testing::phone::generalDiscussionUri}, {"cookie", "all"}}),
        R"({"listChunk":{"type":"groupMessage")"};
};

}  // namespace tuq::test

#endif
