// A channel's posts for the UI's sparse list: answered from the store's small post cache at once
// and again from the service's page; refreshes replace the cache by the newest page.
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/ChannelRequestOptions.h"
#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/detail/requests.h"
#include "pavcore/channels/isValidExternalId.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/http/FunctionRequest.h"
#include "runtime/http/Response.h"
#include "runtime/http/exceptions.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <boost/bind/bind.hpp>

#include <cctype>

namespace pav::channels {

namespace {

using data::ChannelPost;
using Posts = std::vector<std::unique_ptr<ChannelPost>>;

// Channel ids compare without regard to letter case.
bool sameChannel(std::string const& a, std::string const& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The channel of a list id; throws pav::data::exception.
std::string channelOfList(boost::optional<std::string> const& id) {
    data::Uri const uri(id.value_or(""), data::Uri::Type::ChannelExternal);
    if (!isValidExternalId(uri.value())) throw data::invalid_external_id(uri.value());
    return uri.value();
}

// Whether a page makes the channel's newest post newer than the one cached before.
bool newerThanBefore(boost::optional<std::string> const& before, protocol::SendArgs const& context) {
    return context.maxId && (!before || *before < *context.maxId);
}

struct HasNewPostElement {
    std::string uri;
    bool hasNewPost;
    void writeJson(orv::json::Array& elements) const {
        orv::json::Object element = elements.beginObject();
        element.addString("uri", uri);
        element.addBool("hasNewPost", hasNewPost);
    }
};

}  // namespace

void ChannelVazozizur::requestPosts(std::string const& clientId, Value const& request) {
    SparseRequest parsed;
    if (!prv_parseSparseRequest(clientId, request.asObject(), parsed)) return;
    std::string externalId;
    try {
        externalId = channelOfList(parsed.context.id);
    } catch (data::exception const& e) {
        CHANNELS_LOG(3) << "Cannot retrieve channel posts for invalid channel URI: " << e.what();
        return;
    }
    std::string const requested = parsed.context.minId.value_or("");
    std::vector<ChannelPost> cached;
    ChannelPost::PageBounds bounds;
    boost::optional<std::string> referenceId;
    if (parsed.referenceTime) referenceId = parsed.referenceId;
    if (ChannelPost::loadPage(m_db, externalId, parsed.referenceTime, referenceId, parsed.ascending, parsed.pageSize,
                              cached, &bounds) &&
        !cached.empty()) {
        parsed.context.minId = bounds.first;
        parsed.context.maxId = bounds.last;
    }
    bool const worthAnswering =
        parsed.ascending ? cached.size() >= 2 || (cached.size() == 1 && cached[0].fields().sequence() != requested)
                         : !cached.empty();
    if (worthAnswering) {
        CHANNELS_LOG(6) << "Returning " << cached.size() << " cached posts for channelId=\"" << externalId << "\"";
        m_uiVazozizur.sendList(protocol::ListMessage::sparseElements, ChannelPost::listType, cached.begin(),
                               cached.end(), parsed.context);
    }
    if (!prv_send(boost::bind(&ChannelVazozizur::prv_handlePostsAnswer, this, parsed.context, parsed.ascending,
                              boost::placeholders::_1),
                  prv_channelUrl(externalId) + "/feeds" + parsed.query,
                  ChannelRequestOptions(*this, orv::http::Method::GET))) {
        CHANNELS_LOG(2) << "Can't request posts for channel=\"" << externalId << "\"";
        m_uiVazozizur.sendSparseError(ChannelPost::listType, "GeneralFailure", parsed.context);
    }
}

void ChannelVazozizur::prv_handlePostsAnswer(protocol::SendArgs context, bool ascending,
                                             orv::http::Response& response) {
    std::string externalId;
    try {
        externalId = channelOfList(context.id);
    } catch (data::exception const& e) {
        CHANNELS_LOG(2) << "Error parsing channelId from URI: " << e.what();
        m_uiVazozizur.sendSparseError(ChannelPost::listType, "GeneralFailure", context);
        return;
    }
    int const status = response.status();
    if (status != 200) {
        CHANNELS_LOG(2) << "Error fetching non-cached posts for channelId=\"" << externalId << "\": " << response;
        context.minId = boost::none;
        context.maxId = boost::none;
        if (status == 401) {
            prv_channelsAuthorizationFailed();
            m_uiVazozizur.sendSparseError(ChannelPost::listType, "AuthorizationFailure", context);
        } else {
            m_uiVazozizur.sendSparseError(ChannelPost::listType, "GeneralFailure", context);
        }
        return;
    }
    Posts posts;
    boost::optional<std::string> before;
    try {
        orv::db::Transaction transaction(m_db.m_database);
        before = ChannelPost::latestSequence(m_db, externalId);
        prv_storePosts(externalId, response, posts, context);
        transaction.commit();
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(4) << "Can't parse posts response for channelId=\"" << externalId << "\": " << e.what();
        context.minId = boost::none;
        context.maxId = boost::none;
        m_uiVazozizur.sendSparseError(ChannelPost::listType, "GeneralFailure", context);
        return;
    } catch (orv::db::db_error const& e) {
        // Begin or commit failed: nothing of the page is stored.
        CHANNELS_LOG(2) << "Can't store posts for channelId=\"" << externalId << "\": " << e.what();
        context.minId = boost::none;
        context.maxId = boost::none;
        m_uiVazozizur.sendSparseError(ChannelPost::listType, "GeneralFailure", context);
        return;
    }
    if (!ascending && posts.empty()) {
        context.minId = boost::none;
        context.maxId = boost::none;
    }
    m_uiVazozizur.sendList(protocol::ListMessage::sparseElements, ChannelPost::listType, posts.begin(), posts.end(),
                           context);
    if (!posts.empty() && newerThanBefore(before, context)) prv_setChannelHasNewPost(externalId, true);
}

void ChannelVazozizur::prv_storePosts(std::string const& externalId, orv::http::Response const& response, Posts& posts,
                                      protocol::SendArgs& context) {
    orv::json::parser::Value const body(response.body());
    for (orv::json::parser::Value const& element : body.asArray()) {
        orv::json::parser::Object const& post = element.asObject();
        try {
            std::string const& channelId = post.get("channelId").asString();
            if (!sameChannel(channelId, externalId)) {
                CHANNELS_LOG(3) << "Ignoring post for wrong channelId=\"" << channelId << "\" vs \"" << externalId
                                << "\": " << detail::compact(post);
                continue;
            }
            std::string const& id = post.get("id").asString();
            if (m_deletedPosts.count(id)) {
                CHANNELS_LOG(6) << "Skipping post id=\"" << id << "\" deleted since the page was asked for";
                continue;
            }
            if (isValidExternalId(id) && ChannelPost::existsByExternalId(m_db, id)) ChannelPost::remove(m_db, id);
            prv_createPostFromJson(externalId, post, posts, boost::none, boost::none, boost::none);
            std::string const& sequence = posts.back()->fields().sequence();
            if (!context.minId || *context.minId > sequence) context.minId = sequence;
            if (!context.maxId || *context.maxId < sequence) context.maxId = sequence;
        } catch (orv::json::parser::exception const& e) {
            CHANNELS_LOG(3) << "Can't parse post: " << e.what() << "; dropping: " << detail::compact(post);
        } catch (data::invalid_external_id const& e) {
            CHANNELS_LOG(3) << "Can't parse post: " << e.what() << "; dropping: " << detail::compact(post);
        } catch (orv::db::db_error const& e) {
            CHANNELS_LOG(2) << "Can't save post: " << e.what() << "; dropping: " << detail::compact(post);
        }
    }
}

void ChannelVazozizur::prv_refreshPosts(std::string const& externalId, bool notify) {
    std::int64_t id = 0;
    try {
        id = data::Channel::idForExternalId(m_db, externalId);
    } catch (std::exception const& e) {
        CHANNELS_LOG(4) << "Ignoring channelRefresh request for channel=\"" << externalId << "\": " << e.what();
        return;
    }
    std::string const url = prv_channelUrl(externalId) +
                            "/feeds?reverse=true&limit=" + std::to_string(m_maxCachedPosts) + "&includeStats=true";
    CHANNELS_LOG(5) << "Refreshing posts for channelId=\"" << externalId << "\"";
    orv::http::FunctionRequest::Completion completion = [this, id, externalId, notify,
                                                         url](orv::http::Response& response) {
        try {
            prv_handleRefreshAnswer(id, externalId, notify, response);
        } catch (std::exception const& e) {
            CHANNELS_LOG(2) << "Unhandled error in the answer from url=" << url << ": " << e.what();
        }
    };
    std::shared_ptr<orv::http::FunctionRequest> request;
    try {
        request = std::make_shared<orv::http::FunctionRequest>(m_http, completion, url,
                                                               ChannelRequestOptions(*this, orv::http::Method::GET));
    } catch (orv::http::init_error const& e) {
        CHANNELS_LOG(2) << "Can't request posts for channelId=\"" << externalId << "\": " << e.what();
        return;
    }
    auto found = m_runningRefreshes.find(externalId);
    if (found != m_runningRefreshes.end()) {
        CHANNELS_LOG(6) << "Replacing existing refresh of channelId\"=" << externalId << "\"";
        found->second = request;
    } else {
        m_runningRefreshes.emplace(externalId, request);
    }
}

void ChannelVazozizur::prv_handleRefreshAnswer(std::int64_t id, std::string const& externalId, bool notify,
                                               orv::http::Response& response) {
    // The request stays alive until this handler returns.
    std::shared_ptr<void> running;
    auto found = m_runningRefreshes.find(externalId);
    if (found != m_runningRefreshes.end()) {
        running = found->second;
        m_runningRefreshes.erase(found);
    }
    int const status = response.status();
    if (status != 200) {
        CHANNELS_LOG(2) << "Error fetching posts for channelId=\"" << externalId << "\": " << response;
        if (status == 401) prv_channelsAuthorizationFailed();
        return;
    }
    CHANNELS_LOG(5) << "Received successful response when fetching posts for channelId=\"" << externalId << "\"";
    protocol::SendArgs context;
    context.id = data::Uri(data::Uri::Type::ChannelExternal, externalId).text();
    Posts posts;
    boost::optional<std::string> before;
    try {
        orv::db::Transaction transaction(m_db.m_database);
        before = ChannelPost::latestSequence(m_db, externalId);
        if (!ChannelPost::removeAllForChannel(m_db, id)) {
            CHANNELS_LOG(2) << "Can't delete existing post cache to refresh channelId=\"" << externalId << "\"";
            return;
        }
        prv_storePosts(externalId, response, posts, context);
        transaction.commit();
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(4) << "Can't parse posts response for channelId=\"" << externalId << "\": " << e.what();
        return;
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(4) << "Can't start transaction for posts response for channelId=\"" << externalId
                        << "\": " << e.what();
        return;
    }
    if (posts.empty()) return;
    m_uiVazozizur.sendList(protocol::ListMessage::sparseElements, ChannelPost::listType, posts.begin(), posts.end(),
                           context);
    if (notify && newerThanBefore(before, context)) prv_setChannelHasNewPost(externalId, true);
}

bool ChannelVazozizur::prv_setChannelHasNewPost(std::string const& externalId, bool hasNew) {
    bool profileChanged = false;
    try {
        orv::db::Transaction transaction(m_db.m_database);
        data::Channel::Fields fields;
        fields.setExternalId(externalId);
        fields.setHasNewPost(hasNew);
        if (!data::Channel::apply(m_db, fields)) return false;
        if (!hasNew) {
            if (m_profile.hasNewChannelPost && data::Channel::unreadChannelCount(m_db) == 0) {
                CHANNELS_LOG(6) << "No channel has new post right now; updating profile's hasNewChannelPost to false";
                data::Profile::EventFlags flags;
                flags.hasNewChannelPost = false;
                if (!m_profile.updateEventFlags(flags)) return false;
                profileChanged = true;
            }
        } else {
            data::Profile::EventFlags flags;
            flags.hasNewChannelPost = true;
            if (!m_profile.updateEventFlags(flags)) return false;
            profileChanged = true;
        }
        transaction.commit();
    } catch (std::exception const& e) {
        CHANNELS_LOG(2) << "Can't updating hasNewChannelPost state for  channelId=\"" << externalId
                        << "\": " << e.what();
        return false;
    }
    std::vector<HasNewPostElement> elements{
        HasNewPostElement{data::Uri(data::Uri::Type::ChannelExternal, externalId).text(), hasNew}};
    prv_sendList(protocol::ListMessage::listChange, data::Channel::listType, elements, "");
    if (profileChanged)
        m_uiVazozizur.sendBoolGlobal("hasNewChannelUpdate",
                                     m_profile.hasNewChannelPost || m_profile.hasNewPushedChannel);
    return true;
}

}  // namespace pav::channels
