// Channel and post pictures: uploaded to the picture cloud with the channel's media storage
// attributes, recorded on the channels service, and downloaded into the channel's data directory.
// Also the contact avatars the UI streams from the profile service.
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/ChannelRequestOptions.h"
#include "pavcore/channels/ProfileVazozizur.h"
#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/detail/isPicture.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "pavcore/core/protocol/Stream.h"
#include "runtime/db/exceptions.h"
#include "runtime/http/RequestOptions.h"
#include "runtime/http/Response.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/ScopedFd.h"
#include "runtime/os/timeOfDayMs.h"
#include "runtime/os/writeAll.h"

#include <fcntl.h>
#include <unistd.h>

#include <boost/bind/bind.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include <cerrno>
#include <cstring>

namespace pav::channels {

namespace {

using data::Channel;
namespace fs = boost::filesystem;

data::Uri externalUri(std::string const& externalId) { return data::Uri(data::Uri::Type::ChannelExternal, externalId); }

// The element {"uri", "imagePath"} that tells the UI about a new image file.
struct ImagePathElement {
    std::string uri;
    std::string imagePath;
    void writeJson(orv::json::Array& elements) const {
        orv::json::Object element = elements.beginObject();
        element.addString("uri", uri);
        element.addString("imagePath", imagePath);
    }
};

bool startsWithImage(std::string const& name) { return name.compare(0, 5, "image") == 0; }

}  // namespace

ChannelVazozizur::ImageRead::type ChannelVazozizur::prv_readPicture(std::string const& path, std::string& image,
                                                                    char const* what) {
    if (!prv_readImageFile(path, image)) {
        CHANNELS_LOG(2) << "Unable to read imagePath " << path;
        return ImageRead::Unreadable;
    }
    if (image.size() > m_maxImageSize) {
        CHANNELS_LOG(3) << "The " << what << " size=" << image.size() << " exceeds limit of " << m_maxImageSize
                        << " bytes; ignoring request";
        return ImageRead::TooLarge;
    }
    // Only pictures go to the picture cloud.
    if (!detail::isPicture(image)) {
        CHANNELS_LOG(3) << "The " << what << " at imagePath " << path << " is not a picture; ignoring request";
        return ImageRead::NotAPicture;
    }
    return ImageRead::Ok;
}

void ChannelVazozizur::prv_updateChannelImage(std::string const& externalId, std::string const& path) {
    CHANNELS_LOG(5) << "Updating channelId=" << externalId << " with image sourced from " << path;
    std::string image;
    ImageRead::type const read = prv_readPicture(path, image, "channel avatar");
    prv_updateChannelImage(externalId, read, image);
}

void ChannelVazozizur::prv_updateChannelImage(std::string const& externalId, ImageRead::type read,
                                              std::string const& image) {
    data::Uri const uri = externalUri(externalId);
    switch (read) {
    case ImageRead::Unreadable:
    case ImageRead::NotAPicture:
        prv_respondWithChannelError(uri, Channel::Error::ImageInvalidPath, boost::none);
        return;
    case ImageRead::TooLarge: prv_respondWithChannelError(uri, Channel::Error::ImageTooLarge, boost::none); return;
    case ImageRead::Ok: break;
    }
    prv_uploadImage(image, externalId,
                    boost::bind(&ChannelVazozizur::prv_handleChannelImageUpload, this, image, externalId, false,
                                boost::placeholders::_1),
                    true,
                    [this, uri] { prv_respondWithChannelError(uri, Channel::Error::NetworkFailure, boost::none); });
}

void ChannelVazozizur::prv_uploadImage(std::string const& image, std::string const& externalId,
                                       UploadCompletion const& completion, bool channelImage,
                                       Continuation const& failure) {
    boost::optional<std::string> url;
    boost::optional<std::string> authorization;
    try {
        Channel const channel(m_db, externalId);
        url = channel.mediaStorageUrl();
        authorization = channel.mediaStorageAuthHeader();
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(2) << "Can't send request to upload image; Error on loading channel with channelId=" << externalId
                        << "; " << e.what();
        if (failure) failure();
        return;
    }
    if (!url || !authorization) {
        CHANNELS_LOG(5) << "Sending request to refresh media storage attributes for channelId=" << externalId;
        prv_refreshMediaStorageAttributes(
            externalId,
            [this, image, externalId, completion, channelImage, failure] {
                prv_uploadImage(image, externalId, completion, channelImage, failure);
            },
            failure);
        return;
    }
    std::string const target =
        *url + "/arbor/FlashPutFile?filename=&transform=pavc_publish_image&PIN=" + m_profile.pin.text() +
        "&filetype=" + (channelImage ? "6" : "13");
    CHANNELS_LOG(5) << "Uploading image of size=" << image.size();
    if (!prv_send(completion, target, prv_uploadOptions(*authorization, image))) {
        CHANNELS_LOG(2) << "Can't send request to upload image for channelId=" << externalId;
        if (failure) failure();
    }
}

void ChannelVazozizur::prv_refreshMediaStorageAttributes(std::string const& externalId, Continuation const& success,
                                                         Continuation const& failure) {
    if (!prv_send(boost::bind(&ChannelVazozizur::prv_handleMediaStorageAttributes, this, externalId, success, failure,
                              boost::placeholders::_1),
                  prv_channelUrl(externalId) + "/mediaStorageAttrs",
                  ChannelRequestOptions(*this, orv::http::Method::GET))) {
        CHANNELS_LOG(2) << "Can't retrieve Media Storage Attributes with channelId=" << externalId;
        if (failure) failure();
    }
}

void ChannelVazozizur::prv_handleMediaStorageAttributes(std::string const& externalId, Continuation const& success,
                                                        Continuation const& failure, orv::http::Response& response) {
    int const status = response.status();
    if (status != 200) {
        CHANNELS_LOG(2) << "Can't retrieve Media Storage Attributes for channelId=" << externalId
                        << ". Response status=" << response << ", response=" << response.body();
        if (status == 401) prv_channelsAuthorizationFailed();
        if (failure) failure();
        return;
    }
    CHANNELS_LOG(5) << "Successfully retrieved Media Storage Attributes with channelId=" << externalId;
    try {
        orv::json::parser::Value const body(response.body());
        orv::json::parser::Object const& attributes = body.asObject();
        Channel::Fields fields;
        fields.setExternalId(externalId);
        fields.setMediaStorageAuthHeader(attributes.get("authHeader").asString());
        fields.setMediaStorageUrl(attributes.get("url").asString());
        if (!Channel::apply(m_db, fields)) {
            CHANNELS_LOG(2) << "Can't record Media Storage Attributes of channelId=\"" << externalId << "\"";
            return;
        }
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(2) << "Can't parse Media Storage Attributes with channelId=" << externalId << "; " << e.what();
        return;
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(2) << "Can't record Media Storage Attributes of channelId=\"" << externalId << "\": " << e.what();
        return;
    }
    if (success) success();
}

bool ChannelVazozizur::prv_parseUploadResponse(std::string const& externalId, std::string const& text,
                                               bool& authorizationInvalid, std::string& publishResult) {
    authorizationInvalid = false;
    try {
        orv::json::parser::Value const document(text);
        orv::json::parser::Object const& login = document.asObject().get("loginResults").asObject();
        std::int64_t const result = login.get("result").asScalar().asInt64();
        std::int64_t code = -1;
        orv::json::parser::Object const* publish = nullptr;
        auto found = login.find("publishresult");
        if (found != login.end()) {
            publish = &found->value->asObject();
            code = publish->get("code").asScalar().asInt64();
        }
        CHANNELS_LOG(5) << "Parsing the response for image upload. loginResultCode=" << result
                        << "; publishResultCode=" << code;
        if (result == 1) {
            Channel::Fields fields;
            fields.setExternalId(externalId);
            fields.setMediaStorageAuthHeader(boost::none);
            fields.setMediaStorageUrl(boost::none);
            try {
                if (!Channel::apply(m_db, fields))
                    CHANNELS_LOG(2) << "Can't clear Media Storage Attributes of channelId=" << externalId;
            } catch (orv::db::db_error const& e) {
                CHANNELS_LOG(2) << "Can't clear Media Storage Attributes of channelId=" << externalId << ": "
                                << e.what();
            }
            CHANNELS_LOG(3) << "AuthHeader for media storage is invalid: channelId=" << externalId;
            authorizationInvalid = true;
            return false;
        }
        if (result == 0 && code == 200) {
            publishResult.clear();
            publish->write(publishResult);
            return true;
        }
        CHANNELS_LOG(3) << "Upload image failed for channelId=" << externalId;
        return false;
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(2) << "Can't parse upload image response. response=" << text << "; channelId=" << externalId
                        << "; " << e.what();
        return false;
    }
}

void ChannelVazozizur::prv_handleChannelImageUpload(std::string const& image, std::string const& externalId,
                                                    bool retried, orv::http::Response& response) {
    data::Uri const uri = externalUri(externalId);
    if (response.status() != 200) {
        CHANNELS_LOG(2) << "Can't upload image for channelId=" << externalId << ". Response status=" << response
                        << ", response=" << response.body();
        prv_respondWithChannelError(uri, Channel::Error::NetworkFailure, boost::none);
        return;
    }
    bool authorizationInvalid = false;
    std::string publishResult;
    if (prv_parseUploadResponse(externalId, response.body(), authorizationInvalid, publishResult)) {
        CHANNELS_LOG(5) << "Successfully uploaded image for channelId=" << externalId;
        prv_sendChannelImageData(externalId, publishResult, image);
        return;
    }
    if (authorizationInvalid && !retried) {
        // The attributes were cleared: this upload fetches fresh ones first.
        prv_uploadImage(image, externalId,
                        boost::bind(&ChannelVazozizur::prv_handleChannelImageUpload, this, image, externalId, true,
                                    boost::placeholders::_1),
                        true,
                        [this, uri] { prv_respondWithChannelError(uri, Channel::Error::NetworkFailure, boost::none); });
        return;
    }
    if (authorizationInvalid)
        CHANNELS_LOG(2) << "Stop refreshing the media storage attributes of uploading image for channel with channelId="
                        << externalId;
    prv_respondWithChannelError(uri, Channel::Error::NetworkFailure, boost::none);
}

void ChannelVazozizur::prv_sendChannelImageData(std::string const& externalId, std::string const& publishResult,
                                                std::string const& image) {
    CHANNELS_LOG(5) << "Updating image data on server for channelId=" << externalId;
    ChannelRequestOptions options(*this, orv::http::Method::PUT);
    prv_writeImageBody(publishResult, options.m_entity);
    if (!prv_send(boost::bind(&ChannelVazozizur::prv_handleUpdateResponse, this, externalId,
                              boost::optional<std::string>(image), boost::placeholders::_1),
                  prv_channelUrl(externalId), options)) {
        CHANNELS_LOG(2) << "Can't update Channel image information for channelId=\"" << externalId << "\"";
        prv_respondWithChannelError(externalUri(externalId), Channel::Error::NetworkFailure, boost::none);
    }
}

void ChannelVazozizur::prv_handlePostImageUpload(std::string const& image, std::int64_t pendingPostId, bool retried,
                                                 orv::http::Response& response) {
    if (response.status() != 200) {
        CHANNELS_LOG(2) << "Can't upload image\". Response status=" << response << ", response=" << response.body();
        prv_failPendingPost(pendingPostId, data::PendingPost::Error::NetworkFailure);
        return;
    }
    boost::optional<data::PendingPost> post;
    try {
        post.emplace(data::PendingPost::load(m_db, pendingPostId));
    } catch (data::not_found const& e) {
        CHANNELS_LOG(5) << "Can't find pending post with pendingPostId=" << pendingPostId << "; " << e.what();
        return;
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(2) << "Error on loading pending post with pendingPostId=" << pendingPostId << "; " << e.what();
        return;
    }
    bool authorizationInvalid = false;
    std::string publishResult;
    if (prv_parseUploadResponse(post->channelId(), response.body(), authorizationInvalid, publishResult)) {
        CHANNELS_LOG(5) << "Successfully uploaded image for PendingPost with id=" << pendingPostId;
        prv_sendPost(post->channelId(), pendingPostId, post->content(), post->title(), publishResult);
        return;
    }
    if (authorizationInvalid && !retried) {
        prv_uploadImage(image, post->channelId(),
                        boost::bind(&ChannelVazozizur::prv_handlePostImageUpload, this, image, pendingPostId, true,
                                    boost::placeholders::_1),
                        false, [this, pendingPostId] {
                            prv_failPendingPost(pendingPostId, data::PendingPost::Error::NetworkFailure);
                        });
        return;
    }
    if (authorizationInvalid)
        CHANNELS_LOG(2)
            << "Stop refreshing the media storage attributes of uploading image for post with pendingPostId="
            << pendingPostId;
    prv_failPendingPost(pendingPostId, data::PendingPost::Error::NetworkFailure);
}

bool ChannelVazozizur::prv_saveChannelImage(Channel const& channel, std::string const& image, std::string& path) {
    std::string const externalId = channel.externalId().value_or("");
    if (!channel.externalId()) CHANNELS_LOG(2) << "externalId does not exist for Channel.";
    std::string const directory = channel.dataDirectory(m_db);
    boost::system::error_code error;
    if (directory.empty() || !fs::is_directory(fs::symlink_status(directory, error))) {
        CHANNELS_LOG(2) << "Channel directory does not exists or is not a directory; cannot save channel avatar, "
                           "channelId="
                        << externalId;
        return false;
    }
    std::string const name = "image" + std::to_string(orv::os::timeOfDayMs());
    path = (fs::path(directory) / name).string();
    // Written beside under another name and moved in whole: a failed write leaves the old image.
    std::string const partial = (fs::path(directory) / (".partial-" + name)).string();
    {
        orv::os::ScopedFd fd(
            ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, m_filesMode.m_mode));
        if (fd.get() < 0 || !m_filesMode.apply(fd.get())) {
            CHANNELS_LOG(2) << "Can't set permissions on image " << path << " for channelId=" << externalId
                            << "; discarding";
            ::unlink(partial.c_str());
            return false;
        }
        if (!orv::os::writeAll(fd.get(), image) || ::fdatasync(fd.get()) != 0) {
            CHANNELS_LOG(2) << "Can't write " << image.size() << " byte image to " << path
                            << " for channelId=" << externalId << ": " << std::strerror(errno) << "; discarding";
            ::unlink(partial.c_str());
            return false;
        }
    }
    if (::rename(partial.c_str(), path.c_str()) != 0) {
        CHANNELS_LOG(2) << "Can't write " << image.size() << " byte image to " << path
                        << " for channelId=" << externalId << ": " << std::strerror(errno) << "; discarding";
        ::unlink(partial.c_str());
        return false;
    }
    Channel::Fields fields;
    if (channel.id())
        fields.setId(*channel.id());
    else
        fields.setExternalId(externalId);
    fields.setImagePath(path);
    bool recorded = false;
    try {
        recorded = Channel::apply(m_db, fields);
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(2) << "Can't commit updated image path=" << path << " to database: " << e.what();
    }
    if (!recorded) {
        CHANNELS_LOG(2) << "Can't commit updated image path=" << path << " to database for channelId=" << externalId
                        << "; discarding";
        ::unlink(path.c_str());
        return false;
    }
    // The new image is in place: the older ones go.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        std::string const file = it->path().filename().string();
        if (file == name || !startsWithImage(file)) continue;
        boost::system::error_code statusError;
        if (!fs::is_regular_file(fs::symlink_status(it->path(), statusError))) continue;
        if (::unlink(it->path().c_str()) != 0)
            CHANNELS_LOG(2) << "Can't remove image file=\"" << file << "\" for channelId=\"" << externalId
                            << "\"; ignoring";
    }
    return true;
}

void ChannelVazozizur::prv_fetchChannelImage(std::string const& externalId, std::string const& url) {
    // The address comes from a channel document: only a web address, never a local file.
    if (url.compare(0, 8, "https://") != 0) {
        CHANNELS_LOG(2) << "Can't request image for channelId=\"" << externalId << "\": not an https URL";
        return;
    }
    orv::http::RequestOptions options;
    options.m_timeout = m_responseTimeout;
    options.m_maxResponseSize = m_maxResponseSize;
    options.m_verifyPeer = true;
    options.m_method = orv::http::Method::GET;
    options.addHeader("User-Agent", m_deviceModel + "/" + m_profile.javaAppVersion);
    options.m_logResponse = false;
    if (!prv_send(
            boost::bind(&ChannelVazozizur::prv_handleChannelImage, this, externalId, url, boost::placeholders::_1), url,
            options))
        CHANNELS_LOG(2) << "Can't request image for channelId=\"" << externalId << "\"";
}

void ChannelVazozizur::prv_handleChannelImage(std::string const& externalId, std::string const& url,
                                              orv::http::Response& response) {
    if (response.status() != 200) {
        CHANNELS_LOG(2) << "Error fetching image for channelId=\"" << externalId << "\": " << response;
        return;
    }
    boost::optional<Channel> channel;
    try {
        channel.emplace(m_db, externalId);
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(2) << "Can't find channelId=\"" << externalId << "\" to save image; discarding: " << e.what();
        return;
    }
    if (!channel->imageUrl() || *channel->imageUrl() != url) {
        CHANNELS_LOG(2) << "ChannelId=\"" << externalId << "\" image URL has changed from " << url << "; discarding";
        return;
    }
    std::string path;
    if (!prv_saveChannelImage(*channel, response.body(), path)) return;
    std::vector<ImagePathElement> elements{ImagePathElement{channel->uri().text(), "file://" + path}};
    prv_sendList(protocol::ListMessage::listChange, Channel::listType, elements, "");
}

bool ChannelVazozizur::fetchAvatar(std::string const& registrationId, std::string const& streamId,
                                   std::string const& clientId) {
    bool const started = m_profileVazozizur.requestAvatar(
        registrationId, [this, streamId, clientId](bool success, std::string const& avatar) {
            if (!success) {
                m_uiVazozizur.sendStreamError(streamId, clientId);
                return;
            }
            protocol::Stream::send(
                streamId, avatar.data(), avatar.size(),
                [this, clientId](std::string const& text) { m_uiVazozizur.sendTo(text, "stream", clientId); }, true);
        });
    if (!started) CHANNELS_LOG(2) << "Failed to send request to fetch avatar for registrationId=" << registrationId;
    return started;
}

}  // namespace pav::channels
