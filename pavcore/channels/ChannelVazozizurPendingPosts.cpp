// Posts the owner writes: stored as pending posts, their picture uploaded, sent to the service and
// replaced by the real post; and the removal of posts and pending posts.
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/ChannelRequestOptions.h"
#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/detail/readMember.h"
#include "pavcore/channels/detail/requests.h"
#include "pavcore/channels/isValidExternalId.h"
#include "pavcore/core/data/channel/keys.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/exceptions.h"
#include "runtime/http/Response.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <boost/bind/bind.hpp>

#include <cerrno>
#include <cstdlib>

namespace pav::channels {

namespace {

using data::PendingPost;
using orv::json::parser::Object;

// {"id": the pending post's id as decimal text}
struct PendingPostId {
    std::int64_t id;
    void writeJson(orv::json::Array& elements) const {
        orv::json::Object element = elements.beginObject();
        element.addQuoted("id", id);
    }
};

// A pending post's id as the UI sends it: decimal digits with an optional sign, 64 bits.
bool parseId(std::string const& text, std::int64_t& id) {
    if (text.empty()) return false;
    std::size_t const digits = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (digits == text.size()) return false;
    for (std::size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    errno = 0;
    char* end = nullptr;
    long long const value = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || end != text.c_str() + text.size()) return false;
    id = value;
    return true;
}

}  // namespace

void ChannelVazozizur::addPendingPosts(Array const& elements) {
    for (Value const& element : elements) {
        std::string externalId;
        std::string content;
        boost::optional<std::string> title;
        boost::optional<std::string> imagePath;
        try {
            Object const& object = element.asObject();
            try {
                externalId = detail::requestedChannel(object);
            } catch (data::exception const& e) {
                CHANNELS_LOG(3) << "Skipping pendingPost: " << e.what();
                continue;
            }
            content = object.get("content").asString();
            title = detail::optionalMember<detail::StringKind>(object, "title");
            imagePath = detail::optionalMember<detail::StringKind>(object, "imagePath");
        } catch (orv::json::parser::exception const& e) {
            CHANNELS_LOG(3) << "Skipping pendingPost that can not be parsed: " << e.what();
            continue;
        }
        std::int64_t id = 0;
        try {
            PendingPost const post(m_db, externalId, content, title, imagePath);
            id = post.id();
            std::vector<PendingPost const*> added{&post};
            m_uiVazozizur.sendList(protocol::ListMessage::listAdd, PendingPost::listType, added.begin(), added.end(),
                                   protocol::SendArgs());
        } catch (orv::db::db_error const& e) {
            CHANNELS_LOG(2) << "Can't insert post to database; Skipping PendingPost with channelId=\"" << externalId
                            << "\": " << e.what();
            continue;
        }
        try {
            data::Channel const channel(m_db, externalId);
            if (!channel.isOwner()) {
                CHANNELS_LOG(3) << "Can't post to channel. User does not own channelId=\"" << externalId << "\"";
                prv_failPendingPost(id, PendingPost::Error::UnknownChannelId);
                continue;
            }
        } catch (data::not_found const&) {
            CHANNELS_LOG(3) << "Can't post to channel with channelId=\"" << externalId << "\" does not exist.";
            prv_failPendingPost(id, PendingPost::Error::UnknownChannelId);
            continue;
        } catch (orv::db::db_error const& e) {
            CHANNELS_LOG(2) << "Can't post to channel. Failed to lookup channelId=\"" << externalId
                            << "\": " << e.what();
            prv_failPendingPost(id, PendingPost::Error::NetworkFailure);
            continue;
        }
        if (!imagePath) {
            prv_sendPost(externalId, id, content, title, boost::none);
            continue;
        }
        std::string image;
        switch (prv_readPicture(*imagePath, image, "post image")) {
        case ImageRead::Unreadable:
        case ImageRead::NotAPicture: prv_failPendingPost(id, PendingPost::Error::ImageInvalidPath); continue;
        case ImageRead::TooLarge: prv_failPendingPost(id, PendingPost::Error::ImageTooLarge); continue;
        case ImageRead::Ok: break;
        }
        prv_uploadImage(
            image, externalId,
            boost::bind(&ChannelVazozizur::prv_handlePostImageUpload, this, image, id, false, boost::placeholders::_1),
            false, [this, id] { prv_failPendingPost(id, PendingPost::Error::NetworkFailure); });
    }
}

void ChannelVazozizur::prv_sendPost(std::string const& externalId, std::int64_t pendingPostId,
                                    std::string const& content, boost::optional<std::string> const& title,
                                    boost::optional<std::string> const& image) {
    std::string const url = prv_feedUrl(externalId, boost::none);
    ChannelRequestOptions options(*this, orv::http::Method::POST);
    prv_writePostBody(content, title, image, options.m_entity);
    if (!prv_send(boost::bind(&ChannelVazozizur::prv_handleAddPostAnswer, this, externalId, pendingPostId, image,
                              boost::placeholders::_1),
                  url, options)) {
        CHANNELS_LOG(2) << "Can't send channel post for url=\"" << url << "\"";
        prv_failPendingPost(pendingPostId, PendingPost::Error::NetworkFailure);
    }
}

void ChannelVazozizur::prv_handleAddPostAnswer(std::string const& externalId, std::int64_t pendingPostId,
                                               boost::optional<std::string> const& image,
                                               orv::http::Response& response) {
    int const status = response.status();
    if (status != 201) {
        CHANNELS_LOG(2) << "Received error response from server when attempting to add a post for pendingPostId=\""
                        << pendingPostId << "\"; response status=" << response;
        if (status == 401) {
            prv_channelsAuthorizationFailed();
            prv_failPendingPost(pendingPostId, PendingPost::Error::AuthorizationFailure);
        } else {
            prv_failPendingPost(pendingPostId, PendingPost::Error::NetworkFailure);
        }
        return;
    }
    try {
        boost::optional<PendingPost> found;
        try {
            found.emplace(PendingPost::load(m_db, pendingPostId));
        } catch (data::not_found const&) {
            prv_withdrawPost(externalId, pendingPostId, response);
            return;
        }
        PendingPost const& pending = *found;
        if (PendingPost::remove(m_db, pendingPostId)) {
            std::vector<PendingPostId> removed{PendingPostId{pendingPostId}};
            prv_sendList(protocol::ListMessage::listRemove, PendingPost::listType, removed, "");
        }
        orv::json::parser::Value const body(response.body());
        std::vector<std::unique_ptr<data::ChannelPost>> posts;
        prv_createPostFromJson(pending.channelId(), body.asObject(), posts, pending.content(), pending.title(), image);
        protocol::SendArgs context;
        context.id = data::Uri(data::Uri::Type::ChannelExternal, pending.channelId()).text();
        context.minId = posts.back()->fields().sequence();
        context.maxId = context.minId;
        m_uiVazozizur.sendList(protocol::ListMessage::sparseElements, data::ChannelPost::listType, posts.begin(),
                               posts.end(), context);
        m_uiVazozizur.sendList(protocol::ListMessage::listAdd, data::ChannelPost::recentUpdateListType, posts.begin(),
                               posts.end(), protocol::SendArgs());
    } catch (std::exception const& e) {
        CHANNELS_LOG(3) << "Can't process post response; " << e.what();
    }
}

void ChannelVazozizur::prv_withdrawPost(std::string const& externalId, std::int64_t pendingPostId,
                                        orv::http::Response const& response) {
    std::string postId;
    try {
        postId = orv::json::parser::Value(response.body()).asObject().get("id").asString();
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(3) << "Can't withdraw the post of deleted pendingPostId=\"" << pendingPostId << "\": " << e.what();
        return;
    }
    // The id goes into the URL.
    if (!isValidExternalId(postId)) {
        CHANNELS_LOG(3) << "Can't withdraw the post of deleted pendingPostId=\"" << pendingPostId
                        << "\": invalid post id";
        return;
    }
    CHANNELS_LOG(5) << "Withdrawing post id=\"" << postId << "\" of deleted pendingPostId=\"" << pendingPostId << "\"";
    std::string const url = prv_feedUrl(externalId, postId) + "deleted";
    ChannelRequestOptions options(*this, orv::http::Method::PUT);
    options.m_entity = "true";
    auto const answered = [postId](orv::http::Response& answer) {
        if (answer.status() != 200) CHANNELS_LOG(2) << "Can't withdraw post id=\"" << postId << "\": " << answer;
    };
    if (!prv_send(answered, url, options))
        CHANNELS_LOG(2) << "Can't send request to remove post with url=\"" << url << "\"";
}

void ChannelVazozizur::prv_failPendingPost(std::int64_t pendingPostId, PendingPost::Error::type error) {
    CHANNELS_LOG(4) << "Responding with error when creating post with id=" << pendingPostId;
    PendingPost::Update const update(pendingPostId, error);
    if (!PendingPost::update(m_db, update))
        CHANNELS_LOG(4) << "Failed to update PendingPost with id=" << pendingPostId
                        << " with mostRecentError=" << error;
    std::vector<PendingPost::Update> changed{update};
    prv_sendList(protocol::ListMessage::listChange, PendingPost::Update::listType, changed, "");
}

void ChannelVazozizur::removePost(std::string const& clientId, Value const& request) {
    Object const& object = request.asObject();
    std::string const& postId = object.get("postId").asString();
    object.get("channelUri");
    auto const cookie = detail::optionalMember<detail::StringKind>(object, "cookie");
    std::string externalId;
    try {
        externalId = detail::requestedChannel(object);
    } catch (data::exception const& e) {
        CHANNELS_LOG(3) << "Can't remove post from channel for invalid URI: " << e.what();
        return;
    }
    std::uint64_t const failures = m_db.m_database.storeFailures();
    try {
        data::Channel const channel(m_db, externalId);
        if (!channel.isOwner()) {
            CHANNELS_LOG(3) << "Can't remove post from channel. User does not own channelId=\"" << externalId << "\"";
            prv_respondWithDeletePostError(clientId, cookie, externalId, postId, "ChannelNotOwned");
            return;
        }
    } catch (data::not_found const&) {
        CHANNELS_LOG(3) << "Can't remove post from channel channelId=\"" << externalId << "\" does not exist.";
        prv_respondWithDeletePostError(clientId, cookie, externalId, postId, "ChannelUnknown");
        return;
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(2) << "Can't remove post from channel. Failed to lookup channelId=\"" << externalId
                        << "\": " << e.what();
        prv_respondWithDeletePostError(clientId, cookie, externalId, postId, prv_storeError(failures));
        return;
    }
    prv_sendRemovePost(clientId, cookie, externalId, postId);
}

void ChannelVazozizur::prv_sendRemovePost(std::string const& clientId, boost::optional<std::string> const& cookie,
                                          std::string const& externalId, std::string const& sequence) {
    std::uint64_t time = 0;
    std::string postId;
    // The post's id goes into the URL: it must pass the external-id check too.
    if (!core::channel::parseSequence(sequence, time, postId) || !isValidExternalId(postId)) {
        CHANNELS_LOG(3) << "Unable to process remove channel post; Can't parse sequence =\"" << sequence << "\"";
        prv_respondWithDeletePostError(clientId, cookie, externalId, sequence, "PostIdInvalid");
        return;
    }
    std::string const url = prv_feedUrl(externalId, postId) + "deleted";
    ChannelRequestOptions options(*this, orv::http::Method::PUT);
    options.m_entity = "true";
    if (!prv_send(boost::bind(&ChannelVazozizur::prv_handleRemovePostAnswer, this, clientId, cookie, externalId,
                              sequence, postId, boost::placeholders::_1),
                  url, options)) {
        CHANNELS_LOG(2) << "Can't send request to remove post with url=\"" << url << "\"";
        prv_respondWithDeletePostError(clientId, cookie, externalId, sequence, "NetworkFailure");
    }
}

void ChannelVazozizur::prv_handleRemovePostAnswer(std::string const& clientId,
                                                  boost::optional<std::string> const& cookie,
                                                  std::string const& externalId, std::string const& sequence,
                                                  std::string const& postId, orv::http::Response& response) {
    int const status = response.status();
    if (status != 200) {
        CHANNELS_LOG(2) << "Error removing post id=\"" << sequence << "\": " << response;
        if (status == 401) {
            prv_channelsAuthorizationFailed();
            prv_respondWithDeletePostError(clientId, cookie, externalId, sequence, "AuthorizationFailure");
        } else {
            prv_respondWithDeletePostError(clientId, cookie, externalId, sequence, "NetworkFailure");
        }
        return;
    }
    protocol::SendArgs context;
    context.clientId = clientId;
    context.cookie = cookie;
    context.id = data::Uri(data::Uri::Type::ChannelExternal, externalId).text();
    context.minId = sequence;
    context.maxId = sequence;
    std::vector<data::ChannelPost> none;
    m_uiVazozizur.sendList(protocol::ListMessage::sparseElements, data::ChannelPost::listType, none.begin(), none.end(),
                           context);
    m_deletedPosts.insert(postId);
    data::ChannelPost::remove(m_db, postId);
}

void ChannelVazozizur::prv_respondWithDeletePostError(std::string const& clientId,
                                                      boost::optional<std::string> const& cookie,
                                                      std::string const& externalId, std::string const& postId,
                                                      std::string const& error) {
    std::string const message = "channelDeletePostError";
    std::string text;
    {
        orv::json::Object outer(text);
        orv::json::Object reply = outer.beginObject(message);
        reply.addOptional("cookie", cookie);
        reply.addString("channelUri", data::Uri(data::Uri::Type::ChannelExternal, externalId).text());
        reply.addString("postId", postId);
        reply.addString("error", error);
    }
    CHANNELS_LOG(5) << "Responding with " << text << " to clientId=" << clientId;
    m_uiVazozizur.sendErrorTo(text, message, clientId);
}

void ChannelVazozizur::removePendingPosts(Array const& elements) {
    std::vector<PendingPostId> removed;
    for (Value const& element : elements) {
        try {
            std::string const& text = element.asObject().get("id").asString();
            CHANNELS_LOG(5) << "Processing request to remove pendingPostId=\"" << text << "\"";
            std::int64_t id = 0;
            if (!parseId(text, id)) {
                CHANNELS_LOG(3) << "Can't cast id to integer pendingPostId=\"" << text << "\"";
                continue;
            }
            bool deleted = false;
            try {
                // The store's removal doesn't tell whether a row went.
                PendingPost::load(m_db, id);
                deleted = PendingPost::remove(m_db, id);
            } catch (orv::db::db_error const&) {
            }
            if (!deleted) {
                CHANNELS_LOG(3) << "Skipping request to remove pendingPostId=\"" << text << "\"";
                continue;
            }
            removed.push_back(PendingPostId{id});
        } catch (orv::json::parser::exception const& e) {
            CHANNELS_LOG(3) << "Skipping pendingPost that can not be parsed: " << e.what();
        }
    }
    prv_sendList(protocol::ListMessage::listRemove, PendingPost::listType, removed, "");
}

}  // namespace pav::channels
