// A publication on a private zeld: the object as a plain reader finds it, kept for a daemon that
// was away, written again each time the daemon is back.
#include "runtime/pps/Publication.h"

#include "platform/pps/client.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/pps/Object.h"
#include "testing/LoopRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace {

using orv::pps::Attribute;
using orv::pps::Object;
using orv::pps::Publication;
using pav::testing::Script;

std::string const path = "/pps/services/test/published";

std::unique_ptr<Object> object(std::string const& value) {
    auto made = std::make_unique<Object>("published", "", Object::State::Updated);
    made->add(std::make_unique<Attribute>("state", value));
    return made;
}

// What a new reader finds, "" when the object is not there.
std::string read() {
    int const fd = zel::pps::open(path.c_str(), O_RDONLY);
    if (fd < 0) return "";
    char buffer[1024];
    ssize_t const n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return n > 0 ? std::string(buffer, std::size_t(n)) : "";
}

orv::pps::ConnectionOptions options() {
    orv::pps::ConnectionOptions o;
    o.deltaBufferSize = 0;
    return o;
}

class PpsPublicationTest : public ::testing::Test {
protected:
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    orv::os::Permissions const m_permissions{0644, ::getuid(), ::getgid()};
};

TEST_F(PpsPublicationTest, TheObjectIsThereAtOnceAndTheLastOneWins) {
    Publication publication(m_loop, path, m_permissions, options());
    EXPECT_TRUE(publication.connected());
    EXPECT_EQ("@published\n", read()) << "made at once";
    EXPECT_TRUE(publication.publish(object("one")));
    EXPECT_EQ("@published\nstate::one\n", read());
    EXPECT_TRUE(publication.publish(object("two")));
    EXPECT_EQ("@published\nstate::two\n", read());
}

// Killed twice: what was published before the first kill, then what was published while it was away,
// is there again each time it is back, and each return is told once; the first open is not one.
TEST_F(PpsPublicationTest, ADaemonBackHasTheLastObjectAgainAndEachReturnIsTold) {
    Publication publication(m_loop, path, m_permissions, options());
    int returns = 0;
    std::string found;
    publication.setReturned([&] {
        ++returns;
        found = read();
    });
    publication.publish(object("before"));
    Script script;
    script
        .step(
            "zeld killed", [&] { m_zeld.kill(); }, [&] { return !publication.connected(); })
        .pause(1200)
        .step(
            "zeld back", [&] { m_zeld.start(); }, [&] { return returns == 1; })
        .step(
            "zeld killed again", [&] { m_zeld.kill(); }, [&] { return !publication.connected(); })
        .step("published while it is away", [&] { EXPECT_FALSE(publication.publish(object("while away"))); })
        .pause(1200)
        .step(
            "zeld back again", [&] { m_zeld.start(); }, [&] { return returns == 2; });
    EXPECT_EQ("", script.run(m_loop));
    EXPECT_EQ("@published\nstate::while away\n", found);
    EXPECT_EQ("@published\nstate::while away\n", read());
}

// A daemon not there at the start: the object kept is written at the first open, which is no return.
TEST_F(PpsPublicationTest, PublishedBeforeTheDaemonIsThereIsWrittenAtTheFirstOpen) {
    m_zeld.kill();
    Publication publication(m_loop, path, m_permissions, options());
    int returns = 0;
    publication.setReturned([&] { ++returns; });
    EXPECT_FALSE(publication.connected());
    EXPECT_FALSE(publication.publish(object("early")));
    Script script;
    script.pause(500).step(
        "zeld started", [&] { m_zeld.start(); }, [&] { return read() == "@published\nstate::early\n"; });
    EXPECT_EQ("", script.run(m_loop));
    EXPECT_EQ(0, returns);
}

}  // namespace
