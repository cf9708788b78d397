#include "pavcore/core/core/FileTransferManager.h"

#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/detail/IncomingFile.h"
#include "pavcore/core/core/detail/OutgoingFile.h"
#include "pavcore/core/core/detail/transferNames.h"
#include "pavcore/core/core/exceptions.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/PictureTransfer.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/data/files.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "protocol/qmt/DeliveryInfo.h"
#include "runtime/db/exceptions.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimerTask.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/Print.h"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include <algorithm>
#include <cctype>
#include <ostream>

namespace pav::core {

namespace {

using namespace detail::transfer;

// 16383 chunks of 15360 bytes.
constexpr std::uint32_t protocolMaxSize = 251642880;

std::uint32_t capped(std::uint32_t size) { return std::min(size, protocolMaxSize); }

}  // namespace

using im = orv::orv_im::FileTransferType;

bool FileTransferManager::TransferFilter::matches(std::int64_t transferConversationId, orv::pin::Pin const& transferPin,
                                                  std::int64_t transferRecordId,
                                                  std::int64_t transferPictureRecordId) const {
    if (conversationId && *conversationId != transferConversationId) return false;
    if (pin && pin->text() != transferPin.text()) return false;
    if (recordId && (transferPictureRecordId != 0 || transferRecordId != *recordId)) return false;
    if (pictureRecordId) {
        if (transferPictureRecordId != *pictureRecordId) return false;
        if (*pictureRecordId == 0 && transferRecordId != 0) return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, FileTransferManager::TransferFilter const& filter) {
    out << "[";
    char const* separator = "";
    auto put = [&](char const* label, auto const& value) {
        if (!value) return;
        out << separator << label << *value;
        separator = " ";
    };
    put("conversationId=", filter.conversationId);
    put("pin=", filter.pin);
    put("recordId=", filter.recordId);
    put("pictureRecordId=", filter.pictureRecordId);
    if (!*separator) out << "any";
    return out << "]";
}

std::ostream& operator<<(std::ostream& out, FileTransferManager::TransferId const& id) {
    if (id.pictureRecordId != 0) return out << "pictureRecordId=" << id.pictureRecordId;
    return out << "recordId=" << id.recordId;
}

std::ostream& operator<<(std::ostream& out, FileTransferManager::Mechanism::type mechanism) {
    static char const* const names[] = {"Invalid",
                                        "FileChunked",
                                        "PictureChunkedSmall",
                                        "PictureChunkedBoth",
                                        "PictureExtendedSmall",
                                        "PictureExtendedBoth"};
    if (mechanism < sizeof names / sizeof names[0]) return out << names[mechanism];
    return orv::string::printEnumCode(out, mechanism);
}

std::ostream& operator<<(std::ostream& out, FileTransferManager::ErrorCode::type code) {
    static char const* const names[] = {
        "Unknown", "Expired", "Interrupted", "FileTransferDisabled", "FailedWritingToFile", "FileNotFound"};
    if (code < sizeof names / sizeof names[0]) return out << names[code];
    return orv::string::printEnumCode(out, code);
}

FileTransferManager::FileTransferManager(orv::io::AsyncLoop& loop, data::Profile& identity, db::MasterDb& database,
                                         Metrics metrics, QmtVazozizur& qmtVazozizur, UiVazozizur& uiVazozizur,
                                         ConversationManager& conversationManager, data::IdGenerator& idGenerator,
                                         detail::ImageProcessor& imageProcessor, Config const& config)
    : m_loop(loop),
      m_identity(identity),
      m_database(database),
      m_metrics(std::move(metrics)),
      m_qmtVazozizur(qmtVazozizur),
      m_uiVazozizur(uiVazozizur),
      m_conversationManager(conversationManager),
      m_idGenerator(idGenerator),
      m_imageProcessor(imageProcessor),
      m_config(config),
      m_autoReceiveWhitelist(std::vector<std::string>{config.autoReceiveDirectory}),
      m_backlog(
          database.m_database,
          [this](data::FileTransfer::Update const& update, std::int64_t pictureId, bool notify) {
              return notify ? prv_writeRecord(update, pictureId) : data::FileTransfer::update(m_database, update);
          },
          [this](Blob const& answer, orv::pin::Pin const& pin) { return prv_trySend(answer, pin); }) {
    m_backlog.setSchedule([&loop](std::function<void()> retry, boost::posix_time::time_duration after) {
        loop.scheduleOnce(retry, "transfer backlog", after);
    });
    m_config.transmit.maxSize = capped(m_config.transmit.maxSize);
    m_config.receive.maxSize = capped(m_config.receive.maxSize);
    boost::filesystem::path const staging(m_config.stagingDirectory);
    if (!staging.has_root_directory())
        throw boost::filesystem::filesystem_error(
            "Not absolute path", staging, boost::system::errc::make_error_code(boost::system::errc::invalid_argument));
    if (m_config.transmitWhitelist.directories().empty())
        throw init_error("Transmit directory whitelist can't be empty");
    if (m_config.receiveWhitelist.directories().empty()) throw init_error("Receive directory whitelist can't be empty");
    data::files::recreateDirectory(staging,
                                   orv::os::Permissions(m_config.stagingMode, std::uint32_t(-1), std::uint32_t(-1)));
    ORV_LOG(5) << className << ": Marking any previously unfinished transfers as having failed";
    data::FileTransfer::abortUnfinished(m_database, AbortReason::GeneralFailure);
    data::FileTransfer::removeData(m_database, boost::none);
    data::files::createAutoReceiveDirectory(
        m_config.autoReceiveDirectory,
        orv::os::Permissions(m_config.autoReceiveDirectoryMode, std::uint32_t(-1), std::uint32_t(-1)));
    ORV_LOG(5) << className << ": Removing any orphaned completed pictures or auto-accepted files";
    data::FileTransfer::removeOrphanedFiles(m_database, m_config.autoReceiveDirectory);
}

FileTransferManager::~FileTransferManager() {
    ORV_LOG(5) << className << ": Cancelling all transfers on destruction";
    m_outgoing.clear();
    m_incoming.clear();
    ORV_LOG(5) << className << ": Removing stagingDirectory=" << m_config.stagingDirectory;
    boost::system::error_code error;
    boost::filesystem::remove_all(m_config.stagingDirectory, error);
    if (error && error.value() != ENOENT)
        ORV_LOG(2) << className << ": Can't remove stagingDirectory=" << m_config.stagingDirectory << ": "
                   << error.message();
}

void FileTransferManager::receive(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin) {
    try {
        switch (message.type()) {
        case im::Datagram: prv_receiveDatagram(message, pin); return;
        case im::Request: prv_receiveRequest(message, pin); return;
        case im::RequestAccepted: prv_receiveAccepted(message, pin); return;
        case im::RequestDeclined: prv_receiveDeclined(message, pin); return;
        case im::Chunk: prv_receiveChunk(message, pin); return;
        case im::DatagramReceived: prv_receiveDatagramReceived(message, pin); return;
        case im::Error: prv_receiveError(message, pin); return;
        case im::RequestCancelled: prv_receiveCancelled(message, pin); return;
        }
        ORV_LOG(4) << className << ": Received unknown FileTransferBlob type=" << std::uint32_t(message.type())
                   << "; responding with type=" << im::Error;
        prv_sendError(message, pin, ErrorCode::Expired);
    } catch (std::exception const& e) {
        // A transfer fails by its record, never by an exception that reaches the loop.
        ORV_LOG(2) << className << ": Failed to handle FileTransferBlob from=" << pin << " fileId=" << message.fileId()
                   << ": " << e.what();
    }
}

bool FileTransferManager::prv_tooMany() {
    std::size_t const sum = m_incoming.size() + m_outgoing.size();
    if (sum >= m_config.maxConcurrentTransfers) {
        if (m_failedTooMany++ == 0)
            ORV_LOG(3) << className << ": Too many concurrent file transfers in progress (" << sum
                       << "); failing requests until one ends";
        return true;
    }
    if (m_failedTooMany > 0)
        ORV_LOG(3) << className << ": Taking file transfers again, after failing " << m_failedTooMany
                   << " for too many in progress";
    m_failedTooMany = 0;
    return false;
}

void FileTransferManager::prv_armTimer(detail::TransferrableFile& file, bool incoming,
                                       boost::posix_time::time_duration const& duration) {
    Key const key(file.peer(), file.fileId());
    auto holder = std::make_shared<orv::io::TimerTask const*>(nullptr);
    boost::shared_ptr<orv::io::TimerTask> task =
        file.setStateTimeout([this, incoming, key, holder] { prv_timeout(incoming, key, *holder); }, duration);
    *holder = task.get();
    m_loop.schedule(task);
}

std::string FileTransferManager::prv_autoReceivePath(std::int64_t recordId) const {
    return (boost::filesystem::path(m_config.autoReceiveDirectory) / std::to_string(recordId)).string();
}

std::uint32_t FileTransferManager::prv_now() const { return m_database.m_clock.seconds(); }

std::string FileTransferManager::contentTypeOf(std::string const& path) {
    static char const* const table[][2] = {
        {"doc", "application/msword"},
        {"dot", "application/msword"},
        {"pdf", "application/pdf"},
        {"rtf", "application/rtf"},
        {"smil", "application/smil"},
        {"xls", "application/vnd.ms-excel"},
        {"xlb", "application/vnd.ms-excel"},
        {"xlt", "application/vnd.ms-excel"},
        {"ppt", "application/vnd.ms-powerpoint"},
        {"pps", "application/vnd.ms-powerpoint"},
        {"dcf", "application/vnd.oma.drm.content"},
        {"dm", "application/vnd.oma.drm.message"},
        {"dr", "application/vnd.oma.drm.rights+xml"},
        {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"ppsx", "application/vnd.openxmlformats-officedocument.presentationml.slideshow"},
        {"wpd", "application/vnd.wordperfect"},
        {"xhtml", "application/xhtml+xml"},
        {"amr", "audio/amr"},
        {"mid", "audio/midi"},
        {"midi", "audio/midi"},
        {"m3u", "audio/x-mpegurl"},
        {"wma", "audio/x-ms-wma"},
        {"wav", "audio/x-wav"},
        {"bmp", "image/bmp"},
        {"gif", "image/gif"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"png", "image/png"},
        {"svg", "image/svg+xml"},
        {"svgz", "image/svg+xml"},
        {"tif", "image/tiff"},
        {"tiff", "image/tiff"},
        {"html", "text/html"},
        {"txt", "text/plain"},
        {"vcs", "text/x-vcalendar"},
        {"vcf", "text/x-vcard"},
        {"xml", "text/xml"},
        {"3gp", "video/3gpp"},
        {"3gpp", "video/3gpp"},
        {"3g2", "video/3gpp2"},
        {"3gpp2", "video/3gpp2"},
        {"mp4", "video/mp4"},
        {"mpg", "video/mpeg"},
        {"mpeg", "video/mpeg"},
        {"qt", "video/quicktime"},
        {"mov", "video/quicktime"},
        {"wmv", "video/x-ms-wmv"},
        {"avi", "video/x-msvideo"},
        {"mp3", "audio/mpeg"},
        {"ogg", "audio/ogg"},
    };
    std::string const name = boost::filesystem::path(path).filename().string();
    std::size_t const dot = name.rfind('.');
    if (dot != std::string::npos && name.size() - dot - 1 >= 2) {
        std::string extension = name.substr(dot + 1);
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (auto const& row : table)
            if (extension == row[0]) return row[1];
    }
    return "application/octet-stream";
}

char const* FileTransferManager::sizeCategory(std::uint32_t size) {
    if (size < 102400) return "<100KB";
    if (size < 512000) return "100KB-500KB";
    if (size < 1048576) return "500KB-1MB";
    if (size < 3145728) return "1MB-3MB";
    return ">=3MB";
}

// Records for the UI.

void FileTransferManager::prv_notifyAdded(data::FileTransfer const& record, data::PictureTransfer const* picture,
                                          data::Conversation& conversation, data::TextMessage const& message) {
    if (picture)
        sendListElement(m_uiVazozizur, protocol::ListMessage::listAdd, *picture, protocol::SendArgs());
    else
        sendListElement(m_uiVazozizur, protocol::ListMessage::listAdd, record, protocol::SendArgs());
    m_conversationManager.processCollateralChanges(conversation, message, true);
}

void FileTransferManager::prv_updateRecord(data::FileTransfer::Update const& update, std::int64_t pictureId) {
    m_backlog.record(update, pictureId, true);
}

bool FileTransferManager::prv_writeRecord(data::FileTransfer::Update const& update, std::int64_t pictureId) {
    if (!data::FileTransfer::update(m_database, update)) return false;
    if (pictureId == 0) {
        m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::FileTransfer::listType, &update, &update + 1,
                               protocol::SendArgs());
        return true;
    }
    try {
        data::PictureTransfer::Update const change(m_database, pictureId, update);
        auto const kind = static_cast<protocol::ListMessage::type>(change.kind);
        m_uiVazozizur.sendList(kind, data::PictureTransfer::listType, &change.json, &change.json + 1,
                               protocol::SendArgs());
    } catch (orv::db::db_error const& e) {
        // The change is stored; told again, it is the same change.
        ORV_LOG(4) << className
                   << ": Can't load information required for picture transfer update; trying later: " << e.what();
        return false;
    }
    return true;
}

void FileTransferManager::prv_abortRecord(detail::TransferrableFile const& file, AbortReason::type reason,
                                          boost::optional<std::uint32_t> const& totalSize) {
    data::FileTransfer::Update update(file.recordId());
    update.setState(data::FileTransfer::State::Aborted, reason);
    update.totalSize = totalSize;
    prv_updateRecord(update, file.pictureId());
}

void FileTransferManager::prv_sendPictureElement(std::int64_t pictureId) {
    try {
        data::PictureTransfer const picture(m_database, pictureId);
        sendListElement(m_uiVazozizur, protocol::ListMessage::listElements, picture, protocol::SendArgs());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(4) << className << ": Can't load pictureId=" << pictureId << " for the UI; skipping: " << e.what();
    }
}

void FileTransferManager::prv_notifyCancelled(std::int64_t recordId, std::int64_t pictureId) {
    try {
        if (pictureId != 0) {
            if (!data::TextMessage::isPictureTransferReferenced(m_database, pictureId)) return;
            data::PictureTransfer const picture(m_database, pictureId);
            sendListElement(m_uiVazozizur, protocol::ListMessage::listElements, picture, protocol::SendArgs());
            return;
        }
        if (!data::TextMessage::isFileTransferReferenced(m_database, recordId)) return;
        data::FileTransfer const record(m_database, recordId);
        sendListElement(m_uiVazozizur, protocol::ListMessage::listElements, record, protocol::SendArgs());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(4) << className
                   << ": Can't load information required for cancelled transfer fileTransferId=" << recordId
                   << " pictureTransferId=" << pictureId << " update; skipping: " << e.what();
    }
}

}  // namespace pav::core
