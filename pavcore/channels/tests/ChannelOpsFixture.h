// The channels client started against the stand-in with a channels token held, and readers of
// the store and of the UI messages for the channel operations' tests.
#ifndef PAV_CHANNELS_TESTS_CHANNELOPSFIXTURE_H
#define PAV_CHANNELS_TESTS_CHANNELOPSFIXTURE_H

#include "pavcore/channels/tests/ChannelsFixture.h"
#include "pavcore/core/core/DirectoryWhitelist.h"
#include "runtime/os/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>

namespace pav::test {

inline std::string document(std::string const& id, std::string const& name) {
    return R"({"id":")" + id + R"(","location":{"city":"Town"},"displayName":")" + name + R"("})";
}

// The sequence of a post or comment: the time left-padded to 15 digits, a space, the id.
inline std::string sequence(std::string const& id, int time) {
    std::string const digits = std::to_string(time);
    return std::string(15 - digits.size(), '0') + digits + " " + id;
}

class ChannelOpsFixture : public ChannelsFixture {
protected:
    void SetUp() override {
        ChannelsFixture::SetUp();
        start();
        peer().handleChannelsToken(std::string("tok"), std::string("sec"));
    }
    // A channel row: owned (OwnerId 0) or followed (no owner), with its flags and status.
    void row(std::string const& id, bool owned, bool subscriber, int status) {
        exec(
            "insert into Channels (ExternalId, Status, OwnerId, IsSubscriber, HasNewPost, IsNewPushedChannel)"
            " values ('" +
            id + "', " + std::to_string(status) + ", " + (owned ? "0" : "null") + ", " + (subscriber ? "1" : "0") +
            ", 0, 0)");
    }
    // "id:status:owner:subscriber:name" per stored channel, by external id.
    std::vector<std::string> rows() {
        std::vector<data::Channel> channels;
        EXPECT_TRUE(data::Channel::loadAll(database(), channels));
        std::vector<std::string> out;
        for (auto const& c : channels)
            out.push_back(c.externalId().value_or("-") + ":" + std::to_string(c.status()) + ":" +
                          (c.isOwner() ? "o" : "-") + ":" + (c.isSubscriber() ? "s" : "-") + ":" +
                          c.displayName().value_or(""));
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> messages(std::string const& prefix) {
        std::vector<std::string> out;
        for (auto const& m : m_messages)
            if (m.text.compare(0, prefix.size(), prefix) == 0) out.push_back(m.text);
        return out;
    }
    void waitUntil(std::string const& what, std::function<bool()> until) {
        pav::testing::Script script;
        script.waitFor(what, std::move(until));
        std::string const failed = script.run(m_loop);
        if (!failed.empty())
            for (auto const& line : m_log.texts()) std::cout << line << "\n";
        ASSERT_EQ("", failed);
    }
    bool sent(std::string const& text) {
        for (auto const& m : m_messages)
            if (m.text == text) return true;
        return false;
    }
    // A route behind the service's digest challenge, as the channels service answers.
    void serve(std::string const& method, std::string const& path, int status, std::string const& body = "",
               int stallMs = 0) {
        WebServices::Route route;
        route.method = method;
        route.path = path;
        route.status = status;
        route.body = body;
        route.stallMs = stallMs;
        route.digest = WebServices::Digest{"Device", "sec", "channels", "n0nce"};
        m_server->route(route);
    }
    // The requests that carried credentials: one per request of the client.
    std::vector<WebServices::Request> served() {
        std::vector<WebServices::Request> out;
        for (auto& request : m_server->journal())
            if (request.header("Authorization")) out.push_back(request);
        return out;
    }
    std::size_t requests() { return served().size(); }
    // Image files open only below the directory, through the core's whitelist.
    void allowFilesFrom(std::string const& directory) {
        m_open = [whitelist = core::DirectoryWhitelist({directory})](std::string const& path) {
            try {
                return whitelist.open(path).m_fd.release();
            } catch (orv::os::system_error const& e) {
                errno = e.code();
                return -1;
            }
        };
    }
};

}  // namespace pav::test

#endif
