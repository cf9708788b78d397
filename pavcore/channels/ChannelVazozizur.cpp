#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/CoreInvitationCarrier.h"
#include "pavcore/channels/ProfileVazozizur.h"
#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/isValidExternalId.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/files.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/http/Multi.h"
#include "runtime/http/RequestOptions.h"
#include "runtime/http/Response.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/OpenFile.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

namespace pav::channels {

namespace {

// An element {"uri": uri} of the channel removal lists.
struct UriElement {
    std::string uri;
    void writeJson(orv::json::Array& elements) const {
        orv::json::Object element = elements.beginObject();
        element.addString("uri", uri);
    }
};

boost::optional<std::string> channelUri(boost::optional<std::string> const& externalId) {
    if (!externalId) return boost::none;
    return data::Uri(data::Uri::Type::ChannelExternal, *externalId).text();
}

}  // namespace

ChannelVazozizur::ChannelVazozizur(db::MasterDb& database, data::Profile& profile, orv::http::Multi& http,
                                   core::UiVazozizur& uiVazozizur, core::QmtVazozizur* qmtVazozizur,
                                   core::ConversationManager* conversationManager, ProfileVazozizur& profileVazozizur,
                                   OpenFile transmitWhitelist, Config const& config, GetToken getChannelsToken,
                                   GetToken getHypeToken, boost::posix_time::time_duration tokenLifetime)
    : m_db(database),
      m_profile(profile),
      m_http(http),
      m_hype(http, config.responseTimeout, config.maxResponseSize, config.hypeUrlPrefix, config.verifyCertificate,
             config.deviceModel, profile, config.hypeSharedSecret),
      m_profileVazozizur(profileVazozizur),
      m_uiVazozizur(uiVazozizur),
      m_qmtVazozizur(qmtVazozizur),
      m_conversationManager(conversationManager),
      m_transmitWhitelist(std::move(transmitWhitelist)),
      m_urlPrefix(config.urlPrefix),
      m_hypeUrlPrefix(config.hypeUrlPrefix),
      m_responseTimeout(config.responseTimeout),
      m_maxResponseSize(config.maxResponseSize),
      m_filesMode(config.filesMode),
      m_maxCachedPosts(config.maxCachedPosts),
      m_verifyCertificate(config.verifyCertificate),
      m_deviceModel(config.deviceModel),
      m_maxImageSize(config.maxImageSize),
      m_getChannelsToken(std::move(getChannelsToken)),
      m_getHypeToken(std::move(getHypeToken)),
      m_channelListChanging(false),
      m_tokenLifetime(tokenLifetime),
      m_channelsTokenExpiry(0, 0),
      m_hypeTokenExpiry(0, 0),
      m_clock(database.m_clock) {
    if (m_qmtVazozizur && m_conversationManager) {
        m_coreInvitations = std::make_unique<CoreInvitationCarrier>(*m_qmtVazozizur, *m_conversationManager);
        m_invitations = m_coreInvitations.get();
    }
    // Throws boost::filesystem::filesystem_error ("Can't set permissions on directory"), which
    // stops the service start.
    data::files::createAutoReceiveDirectory(m_db.m_channelsDataDirectory, m_db.m_channelsDirectoryPermissions);
    data::Channel::removeOrphanedDirectories(m_db);
}

ChannelVazozizur::~ChannelVazozizur() = default;

std::string ChannelVazozizur::prv_channelUrl(std::string const& id) const {
    return m_urlPrefix + "channels/" + pathSegment(id);
}

std::string ChannelVazozizur::prv_feedUrl(std::string const& id, boost::optional<std::string> const& postId) const {
    std::string url = prv_channelUrl(id) + "/feeds/";
    if (postId) url += pathSegment(*postId) + "/";
    return url;
}

std::string ChannelVazozizur::prv_commentsUrl(std::string const& id, std::string const& postId) const {
    return prv_channelUrl(id) + "/feeds/" + pathSegment(postId) + "/comments";
}

std::string ChannelVazozizur::prv_subscriptionUrl(std::string const& id) const {
    return prv_channelUrl(id) + "/subscriptions/asserted";
}

std::string ChannelVazozizur::prv_ownerUrl(bool plain) const {
    return m_urlPrefix + (plain ? "channelOwners" : "channelOwners/asserted");
}

orv::http::RequestOptions ChannelVazozizur::prv_uploadOptions(std::string const& authorization,
                                                              std::string const& image) {
    orv::http::RequestOptions options;
    options.m_timeout = m_responseTimeout;
    options.m_maxResponseSize = m_maxResponseSize;
    options.m_verifyPeer = m_verifyCertificate;
    options.m_method = orv::http::Method::POST;
    options.addHeader("Content-Type", "application/octet-stream");
    options.addHeader("accept", "application/json");
    options.addHeader("X-Veridia-Svc", "pavchannels");
    options.addHeader("X-Veridia-Auth", authorization);
    options.addHeader("User-Agent", m_deviceModel + "/" + m_profile.javaAppVersion);
    options.m_entity = image;
    // The authorisation header is a credential.
    options.m_logHeaders = false;
    options.m_logResponse = true;
    return options;
}

bool ChannelVazozizur::prv_send(Completion const& completion, std::string const& url,
                                orv::http::RequestOptions const& options) {
    // An error that escapes one answer's handling (an invalid id, a failed transaction) ends that
    // handler only; the loop goes on.
    Completion guarded = [completion, url](orv::http::Response& response) {
        try {
            completion(response);
        } catch (std::exception const& e) {
            CHANNELS_LOG(2) << "Unhandled error in the answer from url=" << url << ": " << e.what();
        }
    };
    return m_http.sendRequest(guarded, url, options);
}

ChannelVazozizur::Answer::type ChannelVazozizur::prv_classify(orv::http::Response const& response, int successStatus,
                                                              std::initializer_list<int> namedStatuses) {
    int const status = response.status();
    if (status == successStatus) return Answer::Success;
    if (status == 401) {
        prv_channelsAuthorizationFailed();
        return Answer::Unauthorized;
    }
    for (int named : namedStatuses)
        if (status == named) return Answer::Named;
    return Answer::Failure;
}

std::string ChannelVazozizur::prv_storeError(std::uint64_t failuresBefore) const {
    orv::db::Database const& store = m_db.m_database;
    if (store.storeFailures() == failuresBefore) return "GeneralFailure";
    return core::UiVazozizur::storageError(store.lastStoreFailure());
}

void ChannelVazozizur::prv_respondWithError(std::string const& message, std::string const& clientId,
                                            boost::optional<std::string> const& cookie,
                                            boost::optional<std::string> const& channelUri, std::string const& error) {
    std::string text;
    {
        orv::json::Object outer(text);
        orv::json::Object reply = outer.beginObject(message);
        reply.addOptional("channelUri", channelUri);
        reply.addOptional("cookie", cookie);
        reply.addString("error", error);
    }
    CHANNELS_LOG(4) << "Responding with " << text << " to clientId=" << clientId;
    m_uiVazozizur.sendErrorTo(text, message, clientId);
}

void ChannelVazozizur::prv_respondWithSubscribeError(std::string const& clientId,
                                                     boost::optional<std::string> const& cookie,
                                                     boost::optional<std::string> const& externalId,
                                                     std::string const& error) {
    prv_respondWithError("channelSubscribeError", clientId, cookie, channelUri(externalId), error);
}

void ChannelVazozizur::prv_respondWithUnsubscribeError(std::string const& clientId,
                                                       boost::optional<std::string> const& cookie,
                                                       boost::optional<std::string> const& externalId,
                                                       std::string const& error) {
    prv_respondWithError("channelUnsubscribeError", clientId, cookie, channelUri(externalId), error);
}

void ChannelVazozizur::prv_respondWithOwnerProfileError(std::string const& clientId,
                                                        boost::optional<std::string> const& cookie,
                                                        std::string const& error) {
    prv_respondWithError("channelOwnerProfileUpdateError", clientId, cookie, boost::none, error);
}

void ChannelVazozizur::prv_respondWithCommentError(std::string const& clientId,
                                                   boost::optional<std::string> const& cookie,
                                                   boost::optional<std::string> const& externalId,
                                                   std::string const& error) {
    prv_respondWithError("postChannelCommentError", clientId, cookie, channelUri(externalId), error);
}

void ChannelVazozizur::prv_respondWithStatisticsError(std::string const& clientId,
                                                      boost::optional<std::string> const& cookie,
                                                      boost::optional<std::string> const& channelUri,
                                                      std::string const& error) {
    std::string const message = "channelStatisticsError";
    std::string text;
    {
        orv::json::Object outer(text);
        orv::json::Object reply = outer.beginObject(message);
        reply.addOptional("cookie", cookie);
        reply.addOptional("channelUri", channelUri);
        reply.addString("error", error);
    }
    CHANNELS_LOG(4) << "Responding with " << text << " to clientId=" << clientId;
    m_uiVazozizur.sendErrorTo(text, message, clientId);
}

void ChannelVazozizur::prv_announceRemovedChannels(std::vector<std::string> const& uris, std::string const& clientId) {
    std::vector<UriElement> elements;
    for (auto const& uri : uris) elements.push_back(UriElement{uri});
    prv_sendList(protocol::ListMessage::listRemove, data::Channel::listType, elements, clientId);
    prv_sendList(protocol::ListMessage::listRemove, "localChannel", elements, clientId);
}

bool ChannelVazozizur::prv_readImageFile(std::string const& path, std::string& image) {
    errno = EACCES;
    int const fd = m_transmitWhitelist ? m_transmitWhitelist(path) : -1;
    if (fd < 0) {
        int const error = errno;
        CHANNELS_LOG(2) << "Could not open image file=" << path << ": " << std::strerror(error);
        return false;
    }
    orv::os::OpenFile file{orv::os::ScopedFd(fd), path};
    image.clear();
    if (!orv::os::readAll(file, image)) {
        CHANNELS_LOG(2) << "Could not read image from file=" << path;
        return false;
    }
    return true;
}

}  // namespace pav::channels
