// Push messages about channels and the marks they drive: new, changed and deleted posts of followed
// channels, changed channels, recommended channels, and the acknowledgement of pushed channels.
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/detail/readMember.h"
#include "pavcore/channels/detail/requests.h"
#include "pavcore/channels/isValidExternalId.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Transaction.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/navigator/PushMessage.h"

#include <exception>

namespace pav::channels {

namespace {

using data::ChannelPost;
using orv::json::parser::Object;
using orv::json::parser::Value;

// The join method of channels the service subscribes the user to.
std::size_t const st_pushedChannel = 10;

struct RemovedPost {
    std::string id;
    void writeJson(orv::json::Array& elements) const {
        orv::json::Object element = elements.beginObject();
        element.addString("id", id);
    }
};

struct AcknowledgedElement {
    std::string uri;
    void writeJson(orv::json::Array& elements) const {
        orv::json::Object element = elements.beginObject();
        element.addString("uri", uri);
        element.addBool("isNewPushedChannel", false);
    }
};

std::string channelUri(std::string const& externalId) {
    return data::Uri(data::Uri::Type::ChannelExternal, externalId).text();
}

// The sparse window of one post in its channel's list.
protocol::SendArgs postWindow(std::string const& channelId, std::string const& sequence) {
    protocol::SendArgs context;
    context.id = channelUri(channelId);
    context.minId = sequence;
    context.maxId = sequence;
    return context;
}

// An id from a push may reach the store and URLs only when it passes the external-id rule.
std::string const& checked(std::string const& id) {
    if (!isValidExternalId(id)) throw data::invalid_external_id(id);
    return id;
}

}  // namespace

void ChannelVazozizur::handlePush(orv::navigator::PushMessage const& message) {
    std::string const payload(reinterpret_cast<char const*>(message.data),
                              message.dataLength > 0 ? static_cast<std::size_t>(message.dataLength) : 0);
    std::string const& id = message.id;
    try {
        Value const document(payload);
        Object const& object = document.asObject();
        if (object.empty()) {
            CHANNELS_LOG(4) << "Ignoring push message id=" << id << " with empty JSON: " << payload;
            return;
        }
        // Only the first member counts.
        std::string const& name = object.begin()->key;
        Value const& value = *object.begin()->value;
        if (name == "Feed") {
            CHANNELS_LOG(7) << "Receiving channel post push with data=" << payload;
            Object const& feed = value.asObject();
            std::uint64_t const timePosted = feed.get("timePosted").asScalar().asUInt64();
            auto const timeUpdated = detail::optionalMember<detail::UInt64Kind>(feed, "timeUpdated");
            auto const deleted = detail::optionalMember<detail::BoolKind>(feed, "deleted");
            if (deleted && *deleted)
                prv_handleDeletedPostPush(feed);
            else if (timeUpdated && *timeUpdated > timePosted)
                prv_handleUpdatedPostPush(feed);
            else
                prv_handleNewPostPush(feed);
        } else if (name == "Channel") {
            CHANNELS_LOG(5) << "Receiving channel update data=" << payload;
            prv_recordChannelDetails(value.asObject(), boost::none, boost::none, protocol::SendArgs(), true);
        } else if (name == "ChannelRecommendation") {
            CHANNELS_LOG(5) << "Receiving channel recommendations data=" << payload;
            Object const& recommendation = value.asObject();
            std::string const& channelId = recommendation.get("channel").asObject().get("id").asString();
            auto const autoSubscribe = detail::optionalMember<detail::BoolKind>(recommendation, "autoSubscribe");
            if (!autoSubscribe || !*autoSubscribe) {
                CHANNELS_LOG(5) << "Receive channel recommendations for channelId=" << channelId
                                << ", autoSubscribed = false; ignoring it";
            } else if (!isValidExternalId(channelId)) {
                CHANNELS_LOG(3) << "Ignoring channel recommendation with invalid channelId=\"" << channelId << "\"";
            } else {
                prv_subscribe(boost::none, channelId, st_pushedChannel, boost::none);
            }
        } else {
            CHANNELS_LOG(4) << "Ignoring push message id=" << id << " with unknown name=\"" << name << "\"";
        }
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(4) << "Can't parse push message id=" << id << " as JSON: " << e.what();
    }
}

void ChannelVazozizur::prv_handleNewPostPush(Object const& feed) {
    std::string const& channelId = feed.get("channelId").asString();
    std::string const& postId = feed.get("id").asString();
    std::vector<std::unique_ptr<ChannelPost>> posts;
    boost::optional<std::string> before;
    try {
        orv::db::Transaction transaction(m_db.m_database);
        if (!data::Channel::existsByExternalId(m_db, checked(channelId))) {
            CHANNELS_LOG(4) << "Can't process push request for new post with channelId=\"" << channelId
                            << "\"; channel no longer in database.";
            return;
        }
        before = ChannelPost::latestSequence(m_db, channelId);
        if (ChannelPost::existsByExternalId(m_db, checked(postId)) && !ChannelPost::remove(m_db, postId)) {
            CHANNELS_LOG(2) << "Can't remove the duplicate post with id=\"" << postId
                            << "\"; ignore the push request for post creation: ";
            return;
        }
        prv_createPostFromJson(channelId, feed, posts, boost::none, boost::none, boost::none);
        transaction.commit();
    } catch (std::exception const& e) {
        CHANNELS_LOG(2) << "Can't process push request for new post with channelId=\"" << channelId
                        << "\": " << e.what();
        return;
    }
    std::string const sequence = posts.back()->fields().sequence();
    protocol::SendArgs const context = postWindow(channelId, sequence);
    m_uiVazozizur.sendList(protocol::ListMessage::sparseElements, ChannelPost::listType, posts.begin(), posts.end(),
                           context);
    m_uiVazozizur.sendList(protocol::ListMessage::listAdd, ChannelPost::recentUpdateListType, posts.begin(),
                           posts.end(), protocol::SendArgs());
    if (!before || *before < sequence) prv_setChannelHasNewPost(channelId, true);
}

void ChannelVazozizur::prv_handleUpdatedPostPush(Object const& feed) {
    std::string const& channelId = feed.get("channelId").asString();
    std::vector<std::unique_ptr<ChannelPost::Fields>> changes;
    try {
        orv::db::Transaction transaction(m_db.m_database);
        data::Channel::idForExternalId(m_db, checked(channelId));
        prv_updatePostFromJson(feed, changes);
        transaction.commit();
    } catch (std::exception const& e) {
        CHANNELS_LOG(2) << "Can't process push request for updated post with channelId=\"" << channelId
                        << "\": " << e.what();
        return;
    }
    if (changes.empty()) return;
    protocol::SendArgs context;
    context.id = channelUri(channelId);
    m_uiVazozizur.sendList(protocol::ListMessage::sparseChange, ChannelPost::listType, changes.begin(), changes.end(),
                           context);
    m_uiVazozizur.sendList(protocol::ListMessage::listChange, ChannelPost::recentUpdateListType, changes.begin(),
                           changes.end(), protocol::SendArgs());
}

void ChannelVazozizur::prv_handleDeletedPostPush(Object const& feed) {
    std::string const& channelId = feed.get("channelId").asString();
    boost::optional<std::string> removed;
    std::string sequence;
    try {
        std::uint64_t const timePosted = feed.get("timePosted").asScalar().asUInt64();
        std::string const& postId = checked(feed.get("id").asString());
        m_deletedPosts.insert(postId);
        orv::db::Transaction transaction(m_db.m_database);
        data::Channel::idForExternalId(m_db, checked(channelId));
        if (ChannelPost::existsByExternalId(m_db, postId)) removed = ChannelPost(m_db, postId).fields().sequence();
        if (!ChannelPost::remove(m_db, postId)) {
            CHANNELS_LOG(2) << "Can't remove the post with id=\"" << postId
                            << "\"; ignore the push request for post deletion";
            return;
        }
        transaction.commit();
        sequence = ChannelPost::Fields(timePosted, postId).sequence();
    } catch (std::exception const& e) {
        CHANNELS_LOG(2) << "Can't process push request for deleted post with channelId=\"" << channelId
                        << "\": " << e.what();
        return;
    }
    std::vector<ChannelPost> const none;
    protocol::SendArgs const context = postWindow(channelId, sequence);
    m_uiVazozizur.sendList(protocol::ListMessage::sparseElements, ChannelPost::listType, none.begin(), none.end(),
                           context);
    if (removed) {
        std::vector<RemovedPost> const elements{RemovedPost{*removed}};
        prv_sendList(protocol::ListMessage::listRemove, ChannelPost::recentUpdateListType, elements, "");
    }
}

void ChannelVazozizur::markAsAcknowledged(std::string const&, Value const& request) {
    std::string externalId;
    try {
        externalId = detail::requestedChannel(request.asObject());
    } catch (data::exception const& e) {
        CHANNELS_LOG(3) << "Can't acknowledge pushed channel with invalid URI: " << e.what();
        return;
    }
    bool profileChanged = false;
    try {
        orv::db::Transaction transaction(m_db.m_database);
        data::Channel::Fields fields;
        fields.setExternalId(externalId);
        fields.setIsNewPushedChannel(false);
        if (!data::Channel::apply(m_db, fields)) {
            CHANNELS_LOG(2) << "Can't update isNewPushedChannel flag to false for  channelId=\"" << externalId << "\"";
            return;
        }
        if (m_profile.hasNewPushedChannel && data::Channel::unreadPushedChannelCount(m_db) == 0) {
            CHANNELS_LOG(6) << "All channels pushed by ORV admin have been acknowledged; updating profile's "
                               "hasNewPushedChannel to false";
            data::Profile::EventFlags flags;
            flags.hasNewPushedChannel = false;
            if (!m_profile.updateEventFlags(flags)) {
                CHANNELS_LOG(2) << "Can't update profile's hasNewPushedChannel flag to false ";
                return;
            }
            profileChanged = true;
        }
        transaction.commit();
    } catch (std::exception const& e) {
        CHANNELS_LOG(3) << "Can't update isNewPushedChannel state to false for  channelId=\"" << externalId
                        << "\": " << e.what();
        return;
    }
    std::vector<AcknowledgedElement> const elements{AcknowledgedElement{channelUri(externalId)}};
    prv_sendList(protocol::ListMessage::listChange, data::Channel::listType, elements, "");
    if (profileChanged)
        m_uiVazozizur.sendBoolGlobal("hasNewChannelUpdate",
                                     m_profile.hasNewChannelPost || m_profile.hasNewPushedChannel);
}

}  // namespace pav::channels
