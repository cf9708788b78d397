// The channel requests of the UI reach the channels client with the requester or every client, once
// the request has committed; a failed request reaches nothing.
#include "pavcore/core/core/ChannelReceiver.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/tests/UiFixture.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Value.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pav::test {
namespace {

using orv::json::parser::Array;
using orv::json::parser::Value;

// Each call as "slot client value".
class ChannelCalls : public core::ChannelReceiver {
public:
    std::vector<std::string> calls;
    void subscribe(std::string const& c, Value const& v) override { add("subscribe", c, v); }
    void unsubscribe(std::string const& c, Value const& v) override { add("unsubscribe", c, v); }
    void refresh(Value const& v, bool force) override { add(force ? "refresh!" : "refresh", "", v); }
    void requestStatistics(std::string const& c, Value const& v) override { add("statistics", c, v); }
    void requestPosts(std::string const& c, Value const& v) override { add("posts", c, v); }
    void requestComments(std::string const& c, Value const& v) override { add("comments", c, v); }
    void createChannels(Array const& e) override { add("create", "", e); }
    void removeChannels(Array const& e) override { add("remove", "", e); }
    void updateChannels(Array const& e) override { add("update", "", e); }
    void addPendingPosts(Array const& e) override { add("addPending", "", e); }
    void removePost(std::string const& c, Value const& v) override { add("removePost", c, v); }
    void removePendingPosts(Array const& e) override { add("removePending", "", e); }
    void updateOwnerProfile(std::string const& c, Value const& v) override { add("owner", c, v); }
    void addComment(std::string const& c, Value const& v) override { add("comment", c, v); }
    void markAsRead(std::string const& c, Value const& v) override { add("read", c, v); }
    void markAsVisited(std::string const& c, Value const& v) override { add("visited", c, v); }
    void markPostsAsRead(std::string const& c, Value const& v) override { add("postsRead", c, v); }
    void markPostAsHyped(std::string const& c, Value const& v) override { add("hyped", c, v); }
    void markAsAcknowledged(std::string const& c, Value const& v) override { add("acknowledged", c, v); }
    void sendInvitation(std::string const& c, Value const& v) override { add("invite", c, v); }
    void acceptInvitation(std::string const& c, Value const& v) override { add("accept", c, v); }
    bool fetchAvatar(std::string const&, std::string const&, std::string const&) override { return false; }
    void requestFeaturedChannels(protocol::SendArgs const& a) override {
        calls.push_back("featured " + a.clientId + " id=" + a.id.value_or("-") + " cookie=" + a.cookie.value_or("-"));
    }
    void requestChannelDetails(protocol::SendArgs const& a, Array const& e) override {
        std::ostringstream text;
        text << e;
        calls.push_back("details " + a.clientId + " id=" + a.id.value_or("-") + " cookie=" + a.cookie.value_or("-") +
                        " " + text.str());
    }
    void restoreOnUiStart() override {}
    void setupStateChanged(data::SetupState::type) override {}
    void incomingInvitation(data::User const&, orv::orv_im::ChannelInvitationBlob const&) override {}
    void invitationAccepted(data::User const&, orv::orv_im::ChannelInvitationAcceptedBlob const&) override {}

private:
    template <typename V>
    void add(char const* slot, std::string const& client, V const& value) {
        std::ostringstream text;
        text << value;
        calls.push_back(std::string(slot) + " " + client + " " + text.str());
    }
};

class UiChannelRequestsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        m_ui->setChannelReceiver(m_channels);
    }
    ChannelCalls m_channels;
};

TEST_F(UiChannelRequestsTest, requestsReachTheChannelsClient) {
    struct Case {
        std::string request;
        std::string call;
    } const cases[] = {
        {"{\"channelSubscribe\":{\"id\":\"x\"}}", "subscribe c1 {\"id\":\"x\"}"},
        {"{\"channelUnsubscribe\":{}}", "unsubscribe c1 {}"},
        {"{\"channelRefresh\":{\"a\":1}}", "refresh  {\"a\":1}"},
        {"{\"postChannelComment\":{}}", "comment c1 {}"},
        {"{\"channelMarkAsRead\":{}}", "read c1 {}"},
        {"{\"channelMarkAsVisited\":{}}", "visited c1 {}"},
        {"{\"channelMarkPostsAsRead\":{}}", "postsRead c1 {}"},
        {"{\"channelMarkPostAsHyped\":{}}", "hyped c1 {}"},
        {"{\"channelMarkAsAcknowledged\":{}}", "acknowledged c1 {}"},
        {"{\"requestChannelPostDelete\":{}}", "removePost c1 {}"},
        {"{\"requestChannelStatistics\":{}}", "statistics c1 {}"},
        {"{\"channelInvitationSend\":{}}", "invite c1 {}"},
        {"{\"channelInvitationAccept\":{}}", "accept c1 {}"},
        {"{\"requestSparseElements\":{\"type\":\"channelPost\"}}", "posts c1 {\"type\":\"channelPost\"}"},
        {"{\"requestSparseElements\":{\"type\":\"channelPostComment\"}}",
         "comments c1 {\"type\":\"channelPostComment\"}"},
        {"{\"requestListAll\":{\"type\":\"featuredChannel\",\"id\":\"7\",\"cookie\":\"k\"}}",
         "featured c1 id=7 cookie=-"},
        {"{\"requestListElements\":{\"type\":\"channel\",\"cookie\":\"k\",\"elements\":[{\"id\":\"e\"}]}}",
         "details c1 id=- cookie=k [{\"id\":\"e\"}]"},
        {"{\"requestListAdd\":{\"type\":\"channel\",\"elements\":[1]}}", "create  [1]"},
        {"{\"requestListChange\":{\"type\":\"channel\",\"elements\":[2]}}", "update  [2]"},
        {"{\"requestListRemove\":{\"type\":\"channel\",\"elements\":[3]}}", "remove  [3]"},
        {"{\"requestListAdd\":{\"type\":\"pendingPost\",\"elements\":[4]}}", "addPending  [4]"},
        {"{\"requestListRemove\":{\"type\":\"pendingPost\",\"elements\":[5]}}", "removePending  [5]"},
        {"{\"requestListChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"channelOwnerProfile\",\"value\":{\"n\":"
         "1}}]}}",
         "owner  {\"n\":1}"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.request);
        m_channels.calls.clear();
        m_ui->receive("c1", c.request);
        EXPECT_EQ(std::vector<std::string>{c.call}, m_channels.calls);
    }
}

TEST_F(UiChannelRequestsTest, unknownSparseTypesAndBadRequestsReachNothing) {
    for (char const* request : {"{\"requestSparseElements\":{\"type\":\"message\"}}", "{\"requestSparseElements\":{}}",
                                "{\"channelSubscribe\":null}",
                                "{\"requestListChange\":{\"type\":\"global\",\"elements\":[{\"name\":"
                                "\"channelOwnerProfile\",\"value\":3}]}}"}) {
        SCOPED_TRACE(request);
        m_ui->receive("c1", request);
        EXPECT_TRUE(m_channels.calls.empty());
    }
    EXPECT_TRUE(m_log.contains("Ignoring requestSparseElements for unknown type=\"message\""));
    EXPECT_TRUE(m_log.contains("Fail to update Channel Owner Profile. "));
}

}  // namespace
}  // namespace pav::test
