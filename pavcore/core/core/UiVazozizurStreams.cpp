// Pictures beside the mirrored records: application icons, box item icons and avatars, streamed to
// the client that asked. Only stored bytes are read, never a path from the request.
#include "pavcore/core/core/UiVazozizur.h"

#include "pavcore/core/core/ChannelReceiver.h"
#include "pavcore/core/data/App.h"
#include "pavcore/core/data/AppBoxItem.h"
#include "pavcore/core/data/AppBoxItemIcon.h"
#include "pavcore/core/data/AppIcon.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/protocol/Stream.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

namespace pav::core {

namespace {
char const* const st_className = "pav::core::UiVazozizur";
}  // namespace

void UiVazozizur::sendStream(std::string const& streamId, std::string const& clientId, std::string const& content) {
    prv_logSend("stream", clientId);
    auto const send = [this, clientId](std::string const& text) { prv_deliver(text, clientId); };
    if (protocol::Stream::send(streamId, content.data(), content.size(), send, true)) return;
    ORV_LOG(2) << st_className << ": Can't respond with stream; sending streamError for id=" << streamId;
    sendStreamError(streamId, clientId);
}

void UiVazozizur::prv_handleRequestTpaIcon(std::string const& clientId, data::Uri const& tpaUri,
                                           std::string const& streamId) {
    std::string content;
    try {
        std::int64_t const pcid = tpaUri.pcid();
        try {
            data::App const app(*m_database, pcid);
            content = data::AppIcon(*m_database, app.appId).data;
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Unable to handle requestTpaIcon for uri=" << tpaUri.text() << ": "
                       << e.what();
            sendStreamError(streamId, clientId);
            return;
        }
    } catch (data::invalid_uri const& e) {
        ORV_LOG(2) << st_className << ": Unable to handle requestTpaIcon: " << e.what();
        sendStreamError(streamId, clientId);
        return;
    }
    prv_logSend("stream", clientId);
    auto const send = [this, clientId](std::string const& text) { prv_deliver(text, clientId); };
    if (protocol::Stream::send(streamId, content.data(), content.size(), send, true)) return;
    ORV_LOG(3) << st_className
               << ": Unable to handle requestTpaIcon: couldn't generate stream for streamId=" << streamId;
    sendStreamError(streamId, clientId);
}

void UiVazozizur::prv_handleRequestProfileBoxImage(std::string const& clientId, std::string const& streamId,
                                                   data::Uri const& itemUri) {
    std::string content;
    try {
        data::AppBoxItem const item(*m_database, itemUri);
        if (item.iconId) {
            data::AppBoxItemIcon const icon(*m_database, *item.iconId);
            content = icon.data.value_or(std::string());
        }
    } catch (data::invalid_uri const& e) {
        ORV_LOG(4) << st_className << ": Error loading AppBoxItem itemId=" << itemUri.text()
                   << " for streamId=" << streamId << ": " << e.what();
        sendStreamError(streamId, clientId);
        return;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Error loading either AppBoxItem or AppBoxItemIcon itemId=" << itemUri.text()
                   << " for streamId=" << streamId << ": " << e.what();
        sendStreamError(streamId, clientId);
        return;
    }
    prv_logSend("stream", clientId);
    auto const send = [this, clientId](std::string const& text) { prv_deliver(text, clientId); };
    if (protocol::Stream::send(streamId, content.data(), content.size(), send, true)) return;
    ORV_LOG(2) << st_className << ": Can't respond with AppBoxItemIcon for " << itemUri.text()
               << "; sending streamError for id=" << streamId;
    sendStreamError(streamId, clientId);
}

void UiVazozizur::prv_handleRequestAvatar(data::Uri const& userUri, std::string const& streamId,
                                          std::string const& clientId) {
    if (userUri.text() == data::Profile::uri.text()) {
        std::string content;
        // No stored picture is as good as one that can't be read.
        if (m_profile->loadAvatarData(content) && !content.empty()) {
            sendStream(streamId, clientId, content);
            return;
        }
        ORV_LOG(2) << st_className << ": Can't load avatar for " << userUri.text()
                   << "; sending streamError for id=" << streamId;
        sendStreamError(streamId, clientId);
        return;
    }
    switch (userUri.type()) {
    case data::Uri::Type::User: {
        std::string content;
        try {
            content = data::Contact(*m_database, userUri).avatarImage;
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Error handling JSON requestAvatar object; reason: " << e.what()
                       << "; sending streamError for id=" << streamId;
            sendStreamError(streamId, clientId);
            return;
        }
        sendStream(streamId, clientId, content);
        return;
    }
    case data::Uri::Type::UserRegId: {
        // The channels client answers the stream itself once it has the picture.
        if (!channelReceiver().fetchAvatar(userUri.value(), streamId, clientId)) sendStreamError(streamId, clientId);
        return;
    }
    default:
        ORV_LOG(4) << st_className << ": Can't load avatar for Invalid URI type[" << userUri.text()
                   << "]; sending streamError for id=" << streamId;
        sendStreamError(streamId, clientId);
    }
}

}  // namespace pav::core
