#include "runtime/pps/RemoteProcess.h"
#include "runtime/pps/exceptions.h"

#include <gtest/gtest.h>
#include <sstream>

using orv::pps::RemoteProcess;

TEST(RemoteProcessTest, ParsesTheAnnouncement) {
    struct Case {
        char const* text;
        std::vector<std::int32_t> groups;
    } const cases[] = {
        {"@pav.5.nlocal.p42.u1000.g1000", {1000}},
        {"@pav.5.nlocal.p42.u1000.g1000.g4.g0.g27", {1000, 4, 0, 27}},
    };
    for (auto const& c : cases) {
        RemoteProcess process(c.text);
        EXPECT_EQ("pav", process.m_name);
        EXPECT_EQ("5", process.m_clientId);
        EXPECT_EQ("local", process.m_networkDomain);
        EXPECT_EQ(42, process.m_clientProcessId);
        EXPECT_EQ(1000, process.m_user);
        EXPECT_EQ(c.groups, process.m_groups);
    }
    std::ostringstream out;
    out << RemoteProcess("@pav.5.n.p0.u0.g1.g2");
    EXPECT_EQ("orv::pps::RemoteProcess[name=pav clientId=5 networkDomain= clientProcessId=0 user=0 groups=(1, 2)]",
              out.str());
}

TEST(RemoteProcessTest, RefusesWhatDoesNotMatch) {
    struct Case {
        char const* text;
        char const* message;
    } const cases[] = {
        {"@pav.5.nlocal.p01.u1.g1", "invalid remote process info: "},
        {"@pav.5", "invalid remote process info: "},
        {"pav.5.nlocal.p1.u1.g1", "invalid remote process info: "},
        {"@pav.5.nlocal.p1.u1.g1.", "invalid remote process info: "},
        {"@pav.5.nlocal.p99999999999.u1.g1", "invalid number in remote process info: "},
        {"@pav.5.nlocal.p1.u1.g1.g2147483648", "invalid number in remote process info: "},
    };
    for (auto const& c : cases) {
        try {
            RemoteProcess process(c.text);
            ADD_FAILURE() << c.text;
        } catch (orv::pps::read_error const& e) {
            EXPECT_EQ(std::string("orv::pps::read_error: ") + c.message + c.text, e.what());
        }
    }
}

TEST(RemoteProcessTest, Equality) {
    EXPECT_EQ(RemoteProcess("@a.1.n.p1.u1.g1.g2"), RemoteProcess("@a.1.n.p1.u1.g1.g2"));
    EXPECT_NE(RemoteProcess("@a.1.n.p1.u1.g1.g2"), RemoteProcess("@a.1.n.p1.u1.g1"));
    EXPECT_NE(RemoteProcess("@a.1.n.p1.u1.g1"), RemoteProcess("@a.2.n.p1.u1.g1"));
}
