#include "wmgroups/core/PersistedPictureTransferManager.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/database/UnsentMessage.h"
#include "wmgroups/image/RequestBase.h"
#include "wmgroups/qmt/MessageType.h"

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::PersistedPictureTransferManager";

using database::UnsentMessage;
using image::RequestBase;

std::string text(std::vector<std::uint8_t> const& bytes) { return std::string(bytes.begin(), bytes.end()); }

bool decimal(std::string const& text, std::uint64_t& out) {
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return true;
}

}  // namespace

PersistedPictureTransferManager::PersistedPictureTransferManager(Core& core, Profile& profile, utils::MccInfo& mccInfo,
                                                                 Settings settings, PictureTransferPeers& peers,
                                                                 database::PersistedInterface& store, Queue queue,
                                                                 orv::io::Clock clock)
    : PictureTransferManager(core, profile, mccInfo, std::move(settings), peers, clock),
      database::PersistedConnection(store, qmt::MessageType::CURL_REQUEST_TYPE, queue.unsentRetryTimeout,
                                    queue.sentRetryTimeout, queue.sentRetryTimeout, queue.maxRetries, queue.maxRetries,
                                    std::move(clock)),
      m_services(core),
      m_transferPeers(peers) {
    resetMessageStates(pro_before(m_unsentRetryTimeout), pro_before(m_sentRetryTimeout), boost::none, true, true,
                       boost::none, boost::none);
}

PersistedPictureTransferManager::~PersistedPictureTransferManager() = default;

std::string PersistedPictureTransferManager::makePayload(Payload const& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += '|';
        for (char c : fields[i]) {
            if (c == '|' || c == '\\') out += '\\';
            out += c;
        }
    }
    return out;
}

bool PersistedPictureTransferManager::splitPayload(std::string const& text, Payload& fields) {
    Payload out;
    std::size_t field = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char const c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            out[field] += text[++i];
        } else if (c == '|') {
            if (++field == out.size()) return false;
        } else {
            out[field] += c;
        }
    }
    if (field != out.size() - 1) return false;
    fields = std::move(out);
    return true;
}

UnsentMessage PersistedPictureTransferManager::prv_prepare(std::uint32_t groupId, std::string const& subtype,
                                                           Payload const& payload) {
    UnsentMessage message;
    message.id = nextMessageId();
    message.type = m_type;
    message.subtype = subtype;
    message.state = UnsentMessage::State_Initial;
    std::string const body = makePayload(payload);
    message.message.assign(body.begin(), body.end());
    message.groupId = groupId;
    std::string const serverId = m_transferPeers.getServerGroupId(groupId);
    if (!serverId.empty()) message.groupServerId = serverId;
    message.previousSendTime = pro_now();
    message.sendRetryCounter = 0;
    return message;
}

bool PersistedPictureTransferManager::uploadGroupPicture(PictureTransferPeers::Upload const& upload,
                                                         std::string const& source,
                                                         boost::optional<std::string> const& uiThumbnail,
                                                         std::string const& tinyPath, std::string const& fullSizePath,
                                                         unsigned recordPictureDimension) {
    if (!m_services.getGroupManager().getGroup(upload.groupId)) {
        ORV_LOG(2) << st_tag << "::uploadGroupPicture : Couldn't retrieve group for groupId " << upload.groupId;
        return false;
    }
    UnsentMessage message = prv_prepare(
        upload.groupId, qmt::MessageType::Subtype::CURL_UPLOAD,
        {fullSizePath, std::to_string(upload.timestamp), std::string(), upload.shareStatusId.value_or(std::string())});
    std::string status;
    if (!PictureTransferManager::uploadGroupPicture(upload, source, uiThumbnail, tinyPath, fullSizePath,
                                                    recordPictureDimension, message.id, status)) {
        // Nothing was stored for the picture: there is nothing to send later either.
        ORV_LOG(3) << st_tag << "::uploadGroupPicture: no picture made, nothing queued";
        return false;
    }
    if (status == RequestBase::Status::SUCCESS) return true;
    if (status == RequestBase::Status::FAILEDTRANSFER) {
        message.state = UnsentMessage::State_LocalFail;
    } else {
        message.state = UnsentMessage::State_Sent;
        message.sendRetryCounter = 1;
    }
    ORV_LOG(5) << st_tag << "::uploadGroupPicture: groupId=" << upload.groupId << ", timestamp=" << upload.timestamp
               << ", shareStatusId=" << upload.shareStatusId.value_or(std::string());
    // The transfer may have ended while it was being started.
    if (getRequest(message.id) || message.state == UnsentMessage::State_LocalFail) addMessage(message);
    return true;
}

std::string PersistedPictureTransferManager::downloadGroupPicture(std::uint32_t groupId, std::uint64_t timestamp,
                                                                  std::string const& destination,
                                                                  std::string const& fileId) {
    if (!m_services.getGroupManager().getGroup(groupId)) {
        ORV_LOG(2) << st_tag << "::downloadGroupPicture : Couldn't retrieve group for groupId " << groupId;
        return RequestBase::Status::FAILEDTRANSFER;
    }
    UnsentMessage message = prv_prepare(groupId, qmt::MessageType::Subtype::CURL_DOWNLOAD,
                                        {destination, std::to_string(timestamp), fileId, std::string()});
    std::string const status =
        PictureTransferManager::downloadGroupPicture(groupId, timestamp, destination, fileId, message.id);
    if (status == RequestBase::Status::SUCCESS) return status;
    if (status == RequestBase::Status::FAILEDTRANSFER) {
        message.state = UnsentMessage::State_LocalFail;
    } else {
        message.state = UnsentMessage::State_Sent;
        message.sendRetryCounter = 1;
    }
    ORV_LOG(5) << st_tag << "::downloadGroupPicture: groupId=" << groupId << ", messageId=" << message.id
               << ", timestamp=" << timestamp << ", fileId=" << fileId << ", path=" << destination << "}";
    if (getRequest(message.id) || message.state == UnsentMessage::State_LocalFail) addMessage(message);
    return status;
}

bool PersistedPictureTransferManager::hasDownload(std::uint32_t groupId, std::uint64_t timestamp) {
    for (auto const& row : loadMessages(qmt::MessageType::Subtype::CURL_DOWNLOAD)) {
        Payload fields;
        std::uint64_t stored = 0;
        if (row->groupId == groupId && splitPayload(text(row->message), fields) && decimal(fields[1], stored) &&
            stored == timestamp)
            return true;
    }
    return false;
}

void PersistedPictureTransferManager::uploadSucceeded(unsigned id, std::uint32_t groupId, std::uint64_t timestamp,
                                                      std::string const& fileId) {
    deleteMessage(id);
    PictureTransferManager::uploadSucceeded(id, groupId, timestamp, fileId);
    resumeSending(true);
}

void PersistedPictureTransferManager::downloadSucceeded(unsigned id, std::uint32_t groupId, std::uint64_t timestamp) {
    deleteMessage(id);
    PictureTransferManager::downloadSucceeded(id, groupId, timestamp);
    resumeSending(true);
}

void PersistedPictureTransferManager::pro_handleErrors(unsigned result, unsigned id, veridia::RequestType kind) {
    PictureTransferManager::pro_handleErrors(result, id, kind);
    if (result == 400 || result == 404 || result == 412) {
        ORV_LOG(2) << st_tag << "::pro_handleErrors: Server error - Unrecoverable, rc=" << result;
        deleteMessage(id);
        deleteRequest(id);
        return;
    }
    std::unique_ptr<UnsentMessage> message = loadMessage(id);
    if (!message) {
        ORV_LOG(2) << st_tag << "::pro_handleErrors: no longer retrying request ID=" << id;
        return;
    }
    if (m_maxUnackedRetries < message->sendRetryCounter) {
        ORV_LOG(2) << st_tag << "::pro_handleErrors: hit max retries, delete request ID=" << id;
        deleteMessage(id);
        deleteRequest(id);
        return;
    }
    message->state = UnsentMessage::State_RemoteFail;
    updateMessage(*message);
}

void PersistedPictureTransferManager::resumeSending(bool forced, boost::optional<orv::pin::Pin> const&,
                                                    boost::optional<std::string> const&) {
    resumeSending(forced);
}

void PersistedPictureTransferManager::resumeSending(bool force) {
    ORV_LOG(5) << st_tag << "::resumeSending, forceResend=" << force;
    resetMessageStates(pro_before(m_unsentRetryTimeout), pro_before(m_sentRetryTimeout), boost::none, false, force,
                       boost::none, boost::none);
    prv_retry(force);
}

void PersistedPictureTransferManager::prv_retry(bool force) {
    ORV_LOG(5) << st_tag << "::prv_retry: force=" << force;
    if (!sendingEnabled()) return;
    for (auto& message : loadMessages()) {
        unsigned const id = message->id;
        if (message->state != UnsentMessage::State_Retry) {
            ORV_LOG(6) << st_tag << "::prv_retry: message ID=" << id
                       << " not time for request retry, state=" << message->state;
            continue;
        }
        ORV_LOG(5) << st_tag << "::prv_retry: retry message ID=" << id << ", state=" << message->state;
        if (!message->groupServerId) {
            if (!message->groupId) {
                ORV_LOG(2) << st_tag << "::prv_retry groupId not stored with request " << id << " - can not retry";
                deleteMessage(id);
                continue;
            }
            auto const group = m_services.getGroupManager().getGroup(*message->groupId);
            if (!group) {
                ORV_LOG(2) << st_tag << "::prv_retry could not load group " << *message->groupId
                           << " - can not retry message ID=" << id;
                deleteMessage(id);
                continue;
            }
            std::string const serverId = group->getServerGroupId();
            if (serverId.empty()) {
                ORV_LOG(5) << st_tag << "::prv_retry waiting for server id for groupId=" << *message->groupId
                           << " - defer retry for message ID=" << id;
                continue;
            }
            message->groupServerId = serverId;
        }
        if (getRequest(id)) deleteRequest(id);
        if (m_maxUnackedRetries < message->sendRetryCounter) {
            ORV_LOG(2) << st_tag << "::prv_retry: max send retries, delete message ID=" << id;
            deleteMessage(id);
            continue;
        }
        RequestPtr request = prv_UnsentMessageToRequest(*message);
        if (!request) {
            ORV_LOG(2) << st_tag << "::prv_retry: unable to create PictureTransferRequest from UnsentMessage ID=" << id;
            continue;
        }
        if (request->shareStatusId) {
            std::vector<RequestBase const*> const elements{request.get()};
            auto source = ResponseManager::emitter(elements);
            m_services.getResponseManager().sendListMessage(RequestBase::listType, protocol::ListMessage::listRemove,
                                                            source, std::string(), boost::none, std::string());
        }
        unsigned const oldId = id;
        message->id = nextMessageId();
        message->previousSendTime = pro_now();
        ORV_LOG(5) << st_tag << "::prv_retry: resend message ID=" << oldId << " as message ID=" << message->id
                   << ", send retry count: " << message->sendRetryCounter;
        bool const upload = message->subtype == qmt::MessageType::Subtype::CURL_UPLOAD;
        // Stored under the new id first: the transfer may end before the start returns.
        message->state = UnsentMessage::State_Sent;
        ++message->sendRetryCounter;
        replaceMessage(oldId, *message);
        bool const started = upload ? startUploadRequest(message->id, std::move(request))
                                    : startDownloadRequest(message->id, std::move(request));
        if (!started) {
            std::unique_ptr<UnsentMessage> stored = loadMessage(message->id);
            if (stored) {
                stored->state = UnsentMessage::State_LocalFail;
                --stored->sendRetryCounter;
                updateMessage(*stored);
            }
        }
    }
}

PictureTransferManager::RequestPtr PersistedPictureTransferManager::prv_UnsentMessageToRequest(
    UnsentMessage const& message) {
    std::string const serverId = message.groupServerId.value_or(std::string());
    auto const group = m_services.getGroupManager().getGroupByServerId(serverId);
    if (!group) {
        ORV_LOG(2) << st_tag << "::prv_UnsentMessageToRequest: unable to load Group with server id " << serverId;
        return nullptr;
    }
    Payload fields;
    std::uint64_t timestamp = 0;
    if (!splitPayload(text(message.message), fields) || !decimal(fields[1], timestamp)) {
        ORV_LOG(2) << st_tag << "::prv_UnsentMessageToRequest: bad payload of message ID=" << message.id;
        return nullptr;
    }
    boost::optional<std::string> const fileId = fields[2].empty() ? boost::none : boost::make_optional(fields[2]);
    boost::optional<std::string> const shareStatusId =
        fields[3].empty() ? boost::none : boost::make_optional(fields[3]);
    return std::make_unique<image::PictureTransferRequest>(group->id, timestamp, fields[0], serverId, fileId,
                                                           shareStatusId);
}

}  // namespace tuq::core
