#include "wmgroups/core/PictureManager.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/GroupUpdateManager.h"
#include "wmgroups/core/ListSends.h"
#include "wmgroups/core/NotificationManager.h"
#include "wmgroups/core/PersistedPictureTransferManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupPicture.h"
#include "wmgroups/data/GroupPictureComment.h"
#include "wmgroups/data/GroupPictureResponse.h"
#include "wmgroups/data/GroupUpdateItem.h"
#include "wmgroups/data/RemovedElement.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/metrics/Emitter.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/file.h"
#include "wmgroups/utils/random.h"
#include "wmgroups/veridia/ImageHelper.h"
#include "wmgroups/veridia/exceptions.h"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::PictureManager";

namespace Names = database::GroupTableName;
using Op = sync::RecordOperation;
using protocol::ListMessage;
using Event = metrics::Emitter::TuqEvent;
namespace fs = boost::filesystem;

std::string key(std::uint64_t timestamp) { return std::to_string(timestamp); }
std::string commentTable(std::uint64_t timestamp) { return Names::Photos_K + ":" + key(timestamp); }

// A record key as a picture timestamp; 0 when it is not a decimal number.
std::uint64_t timestampOf(std::string const& text) {
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    errno = 0;
    unsigned long long const value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0 ? value : 0;
}

bool exists(std::string const& path) {
    boost::system::error_code ignored;
    return !path.empty() && fs::exists(path, ignored);
}

// The caption in log lines only at debug thresholds.
std::string loggedCaption(std::string const& caption) { return orv::log::detail::enabled(6) ? caption : "..."; }

}  // namespace

char const* const PictureManager::THUMB_SUFFIX = "-thumb";
char const* const PictureManager::JPEG_EXT = ".jpg";
char const* const PictureManager::CONTENT_TYPE = "image/jpeg";
char const* const PictureManager::DEFAULT_FAVORITE_COMMENT = "Tagged this picture as a favorite.";

PictureManager::PictureManager(Core& core, metrics::Emitter* metrics, orv::pin::Pin const& ownPin,
                               std::string pictureDir, std::vector<std::string> allowedDirectories,
                               orv::io::Clock clock)
    : m_core(core),
      m_metrics(metrics),
      m_ownPin(ownPin),
      m_pictureDir(std::move(pictureDir)),
      m_database(core.getDatabaseManager()),
      m_syncSender(core.getGroupSyncSender()),
      m_clock(std::move(clock)) {
    // Canonical once: a UI path is compared with these after it is made canonical too.
    for (std::string const& directory : allowedDirectories) {
        boost::system::error_code error;
        fs::path const canonical = fs::weakly_canonical(directory, error);
        if (!error) m_allowedDirectories.push_back(canonical.string());
    }
}

PictureManager::~PictureManager() = default;

// ---- Helpers ----

std::unique_ptr<data::Group> PictureManager::prv_getGroup(std::uint32_t groupId) {
    return m_core.getGroupManager().getGroup(groupId);
}

void PictureManager::prv_emit(unsigned kind, orv::pin::Pin const& sender, data::Group const& group,
                              std::string const& caption, std::string const& fileName,
                              boost::optional<std::string> const& comment) {
    if (m_metrics)
        m_metrics->emitPictureEvent(static_cast<Event::type>(kind), sender, group.displayName, caption, fileName,
                                    comment);
}

boost::optional<std::string> PictureManager::allowedPath(std::string const& path) const {
    if (path.empty()) return boost::none;
    boost::system::error_code error;
    fs::path const canonical = fs::weakly_canonical(path, error);
    if (error) return boost::none;
    std::string const text = canonical.string();
    // Inside an allowed folder, or the folder itself (a folder the UI names for temporary files).
    for (std::string const& directory : m_allowedDirectories) {
        if (text == directory) return text;
        if (text.size() > directory.size() && text.compare(0, directory.size(), directory) == 0 &&
            (text[directory.size()] == '/' || directory == "/"))
            return text;
    }
    ORV_LOG(2) << st_tag << "::allowedPath: refused " << utils::file::QuotedPath{path};
    return boost::none;
}

std::string PictureManager::makeResolutionString(unsigned a, unsigned b) {
    return std::to_string(b) + "x" + std::to_string(a) + "," + std::to_string(st_defaultResolution);
}

boost::optional<unsigned> PictureManager::parseDeviceResolution(std::string const& text) {
    std::string::size_type const comma = text.find(',');
    if (comma == std::string::npos) return boost::none;
    std::string const number = text.substr(comma + 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return 0u;
    // Clamped, not wrapped: a huge text is a huge wish.
    if (number.size() > 9) return unsigned(UINT32_MAX);
    return unsigned(std::strtoul(number.c_str(), nullptr, 10));
}

unsigned PictureManager::prv_extractMaxResolution(std::uint32_t groupId) {
    unsigned result = st_defaultResolution;
    std::vector<database::DatabaseManager::RecordPtr> records;
    if (!m_database.tableExists(groupId, Names::Photos_S)) {
        ORV_LOG(6) << st_tag
                   << "::prv_extractMaxResolution: Cannot find group resolution table for groupId=" << groupId;
        return result;
    }
    m_database.getRecords(groupId, Names::Photos_S, records);
    for (auto const& record : records) {
        if (!record->m_string) {
            ORV_LOG(2) << st_tag << "::prv_extractMaxResolution: Could not find resolutionString for pin "
                       << record->key;
            continue;
        }
        boost::optional<unsigned> const side = parseDeviceResolution(*record->m_string);
        if (!side) {
            // One member's bad text must not stop every share of the group.
            ORV_LOG(2) << st_tag << "::prv_extractMaxResolution: Bad Device resolution string - " << *record->m_string
                       << " from pin " << record->key << "; skipped";
            continue;
        }
        if (*side > result) result = *side;
    }
    unsigned const ceiling = m_core.getImageHelper().limits().maxUploadPictureDimension;
    if (result > ceiling) result = std::max(ceiling, st_defaultResolution);
    ORV_LOG(6) << st_tag << "::prv_extractMaxResolution: Found max resolution " << result << " for groupId=" << groupId;
    return result;
}

// ---- Sharing ----

PictureManager::PicturePtr PictureManager::sharePicture(std::string const& path,
                                                        boost::optional<std::string> const& thumbnailPath,
                                                        std::string const& caption, data::Group const* group,
                                                        boost::optional<std::string> const& shareStatusId) {
    if (!group) {
        ORV_LOG(2) << st_tag << "::sharePicture: no group";
        return nullptr;
    }
    boost::optional<std::string> const source = allowedPath(path);
    if (!source) return nullptr;
    boost::optional<std::string> thumbnail;
    if (thumbnailPath && !thumbnailPath->empty()) {
        thumbnail = allowedPath(*thumbnailPath);
        if (thumbnail) m_temporaryFiles.erase(*thumbnail);
    }
    // A share that fails, or throws, leaves the UI's thumbnail its temporary picture again: for the
    // next try, or for the cancel that deletes it.
    struct KeepUnshared {
        std::set<std::string>& files;
        boost::optional<std::string> const& path;
        bool shared = false;
        ~KeepUnshared() {
            if (!shared && path && exists(*path)) files.insert(*path);
        }
    } keep{m_temporaryFiles, thumbnail};
    // Two shares within one millisecond must not share a key.
    std::uint64_t timestamp = m_clock.milliseconds();
    while (m_database.getRecord(group->id, Names::Photos_P, key(timestamp))) ++timestamp;
    prv_deleteOldPicturesIfAtLimit(*group, false, st_maxPictures - 1);
    PersistedPictureTransferManager& transfers = m_core.getPictureTransferManager();
    std::string fullSize, tiny;
    if (!transfers.getPicturePaths(group->id, timestamp, fullSize, tiny)) {
        ORV_LOG(2) << st_tag << "::sharePicture: no picture paths for groupId=" << group->id;
        return nullptr;
    }
    Upload upload;
    upload.groupId = group->id;
    upload.timestamp = timestamp;
    upload.caption = caption;
    upload.contentType = CONTENT_TYPE;
    upload.shareStatusId = shareStatusId;
    m_stored.reset();
    if (!transfers.uploadGroupPicture(upload, *source, thumbnail, tiny, fullSize, prv_extractMaxResolution(group->id)))
        return nullptr;
    PicturePtr picture = takeStoredPicture();
    keep.shared = picture != nullptr;
    if (picture) prv_emit(Event::PictureShare, m_ownPin, *group, caption, picture->picturePathThumbnail, boost::none);
    return picture;
}

PictureManager::PicturePtr PictureManager::takeStoredPicture() { return std::move(m_stored); }

bool PictureManager::compressGroupPictureSucceeded(Upload const& upload, std::string const& fullSizePath,
                                                   std::string const& recordPicturePath, std::string const& tinyPath) {
    std::unique_ptr<data::Group> const group = prv_getGroup(upload.groupId);
    if (!group) {
        ORV_LOG(2) << st_tag << "::compressGroupPictureSucceeded Cannot find group";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!utils::file::readFromFile(recordPicturePath, bytes) ||
        !prv_addPicture(upload.groupId, bytes, upload.caption, upload.timestamp)) {
        ORV_LOG(2) << st_tag << "::compressGroupPictureSucceeded: Failed to add a picture to the database";
        return false;
    }
    m_stored = std::make_unique<data::GroupPicture>(
        m_database, tinyPath, utils::Uri::makeGroupContactUri(m_ownPin.text()), upload.contentType, upload.timestamp,
        upload.groupId, upload.caption, false, fullSizePath);
    return true;
}

bool PictureManager::prv_addPicture(std::uint32_t groupId, std::vector<std::uint8_t> const& bytes,
                                    std::string const& caption, std::uint64_t timestamp) {
    sync::GroupSyncSender::Records records;
    records.push_back(std::make_unique<database::Record>(key(timestamp), bytes));
    records.push_back(std::make_unique<database::Record>(key(timestamp), caption));
    bool const added = m_syncSender.processRecordsForGroup(groupId, {Names::Photos_P, Names::Photos_C}, records,
                                                           {commentTable(timestamp)}, Op::Add, true);
    std::string const parts =
        std::to_string(groupId) + ", timeStamp=" + key(timestamp) + " and caption=" + loggedCaption(caption);
    if (!added) {
        ORV_LOG(2) << st_tag << "::prv_addPicture: Failed to add picture with groupId=" << parts;
        return false;
    }
    ORV_LOG(5) << st_tag << "::prv_addPicture: Added picture with groupId=" << parts;
    return true;
}

std::string PictureManager::getServerGroupId(std::uint32_t groupId) {
    std::unique_ptr<data::Group> const group = prv_getGroup(groupId);
    return group ? group->getServerGroupId() : std::string();
}

void PictureManager::uploadSucceeded(std::uint32_t groupId, std::uint64_t timestamp, std::string const& fileId) {
    ORV_LOG(7) << st_tag << "::uploadSucceeded - Entered upload codepath for file " << fileId;
    database::Record record(key(timestamp), fileId);
    if (!m_syncSender.processRecordForGroup(groupId, Names::Photos_O, record, Op::Add, true))
        ORV_LOG(2) << st_tag << "::uploadSucceeded: Failed to add saved group picture cloudId " << fileId;
}

void PictureManager::downloadSucceeded(std::uint32_t groupId, std::uint64_t timestamp) {
    PicturePtr const picture = prv_getGroupPicture(groupId, timestamp);
    if (!picture) {
        ORV_LOG(2) << st_tag << "::downloadSucceeded - Picture was not created or doesn't exist.";
        return;
    }
    std::unique_ptr<data::Group> const group = prv_getGroup(groupId);
    if (!group) {
        ORV_LOG(2) << st_tag << " Failed to find the group to download the picture to.";
        return;
    }
    ORV_LOG(7) << st_tag << "::downloadSucceeded.";
    sendOne(m_core.getResponseManager(), data::GroupPicture::listType, ListMessage::listChange, *picture,
            RequestContext(), group->uri);
}

bool PictureManager::deleteRecordForGroup(std::uint32_t groupId, std::string const& tableName,
                                          database::Record const& record) {
    database::Record copy = record;
    return m_syncSender.processRecordForGroup(groupId, tableName, copy, Op::Delete, true);
}

// ---- Resizing for upload ----

bool PictureManager::makeTemporaryThumbnailPicture(std::string const& source, std::string const& tempDir,
                                                   std::string const& groupUri) {
    std::string const prefix = std::string(st_tag) + "::makeTemporaryThumbnailPicture ";
    data::GroupPictureResponseBase::Status status = data::GroupPictureResponseBase::Succeeded;
    std::string destination;
    boost::optional<std::string> const sourcePath = exists(source) ? allowedPath(source) : boost::none;
    boost::optional<std::string> const directory = allowedPath(tempDir);
    if (!exists(source)) {
        ORV_LOG(2) << prefix << "Image to be resized does not exist: " << source;
        status = data::GroupPictureResponseBase::FailedFileDoesNotExist;
    } else if (!sourcePath || !directory) {
        status = data::GroupPictureResponseBase::FailedFileAccessError;
    } else {
        // One random letter as the name's mark, made unique by a random tail and exclusive creation.
        bool full = false;
        for (int attempt = 0; attempt < 16 && destination.empty(); ++attempt) {
            char tail[16];
            std::snprintf(tail, sizeof tail, "%08x", utils::randomUint32());
            std::string const candidate =
                (fs::path(*directory) /
                 (std::string(1, char('A' + utils::randomInRange(0, 25))) + tail + THUMB_SUFFIX + JPEG_EXT))
                    .string();
            int const fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) {
                full = errno == ENOSPC || errno == EDQUOT;
                continue;
            }
            ::close(fd);
            destination = candidate;
        }
        if (destination.empty()) {
            ORV_LOG(2) << prefix << "no temporary file in " << *directory << (full ? ": the disk is full" : "");
            status = full ? data::GroupPictureResponseBase::FailedStorageFull
                          : data::GroupPictureResponseBase::FailedFileAccessError;
        }
    }
    if (status == data::GroupPictureResponseBase::Succeeded) {
        ORV_LOG(6) << prefix << "Resizing image " << source << " and saving it in temp image " << destination;
        try {
            m_core.getImageHelper().makeThumbnailPicture(*sourcePath, destination,
                                                         prv_extractMaxResolution(data::Group::getIdFromUri(groupUri)));
        } catch (veridia::img_storage_full const& error) {
            ORV_LOG(2) << prefix << "The disk is full: " << error.what() << " while attempting to resize image "
                       << source << " and save it in temp image " << destination;
            status = data::GroupPictureResponseBase::FailedStorageFull;
        } catch (veridia::img_wrong_type const& error) {
            ORV_LOG(2) << prefix << "The file is no picture: " << error.what() << " while attempting to resize image "
                       << source;
            status = data::GroupPictureResponseBase::FailedWrongPictureType;
        } catch (veridia::img_file_permission const& error) {
            ORV_LOG(2) << prefix << "Caught img_file_permission exception: " << error.what() << "\""
                       << " while attempting to resize image " << source << "and save it in temp image " << destination;
            status = data::GroupPictureResponseBase::FailedFileAccessError;
        } catch (veridia::img_doesnt_exist const&) {
            ORV_LOG(2) << prefix << "Image to be resized does not exist: " << source;
            status = data::GroupPictureResponseBase::FailedFileDoesNotExist;
        } catch (veridia::img_excess_size const& error) {
            ORV_LOG(2) << prefix << "Caught img_excess_size exception: " << error.what() << "\""
                       << " while attempting to resize image \"" << source << "and save it in temp image "
                       << destination;
            status = data::GroupPictureResponseBase::FailedPictureTooBig;
        } catch (veridia::img_error const& error) {
            ORV_LOG(2) << prefix << "Caught img_resize_error exception: " << error.what() << "\""
                       << " while attempting to resize image \"" << source << "and save it in temp image "
                       << destination;
            status = data::GroupPictureResponseBase::FailedResizeError;
        }
        if (status != data::GroupPictureResponseBase::Succeeded) {
            utils::file::deleteFile(destination);
            destination.clear();
        } else {
            m_temporaryFiles.insert(destination);
        }
    }
    data::GroupPictureResizeForUploadResponse const response(source, destination, status);
    m_core.getResponseManager().sendMessage(
        data::GroupPictureResizeForUploadResponse::name,
        ResponseManager::ObjectCustomJsonEmitter<data::GroupPictureResizeForUploadResponse>(response), "", "");
    return status == data::GroupPictureResponseBase::Succeeded;
}

bool PictureManager::deleteTemporaryPicture(std::string const& path) {
    boost::optional<std::string> const canonical = allowedPath(path);
    if (!canonical || m_temporaryFiles.erase(*canonical) == 0) {
        ORV_LOG(2) << st_tag << "::deleteTemporaryPicture: not a temporary picture of this service "
                   << utils::file::QuotedPath{path};
        return false;
    }
    return exists(*canonical) && utils::file::deleteFile(*canonical);
}

// ---- Captions ----

PictureManager::PicturePtr PictureManager::changePictureCaption(data::Group const& group, std::string const& pictureUri,
                                                                std::string const& caption) {
    std::uint32_t groupId = 0;
    std::uint64_t timestamp = 0;
    if (!data::GroupPicture::parseUri(pictureUri, groupId, timestamp)) {
        ORV_LOG(2) << st_tag << "::changePictureCaption: Cannot find group id and timestamp from uri: " << pictureUri;
        return nullptr;
    }
    auto const stored = m_database.getRecord(group.id, Names::Photos_C, key(timestamp));
    if (!stored || !m_core.getProfile().isOwnPin(stored->creator)) {
        ORV_LOG(2) << st_tag
                   << "::changePictureCaption: Failed to change picture caption. Only picture owner can change "
                      "picture caption.";
        return nullptr;
    }
    if (stored->m_string && *stored->m_string == caption) {
        ORV_LOG(2) << st_tag
                   << "::changePictureCaption: Failed to change picture caption. Cannot change the caption to its "
                      "current value ";
        return nullptr;
    }
    database::Record record(key(timestamp), caption);
    if (!m_syncSender.processRecordForGroup(group.id, Names::Photos_C, record, Op::Update, true)) return nullptr;
    PicturePtr picture = prv_getGroupPicture(group.id, timestamp);
    if (picture) prv_emit(Event::PictureShare, m_ownPin, group, caption, picture->picturePathThumbnail, boost::none);
    return picture;
}

// ---- Building pictures ----

PictureManager::PicturePtr PictureManager::getGroupPicture(std::string const& pictureUri) {
    std::uint32_t groupId = 0;
    std::uint64_t timestamp = 0;
    if (!data::GroupPicture::parseUri(pictureUri, groupId, timestamp) || groupId == 0) return nullptr;
    return prv_getGroupPicture(groupId, timestamp);
}

PictureManager::PicturePtr PictureManager::prv_getGroupPicture(std::uint32_t groupId, std::uint64_t timestamp) {
    if (timestamp == 0) {
        ORV_LOG(2) << st_tag << "::prv_getGroupPicture: Bad timestamp=0";
        return nullptr;
    }
    std::string fullSize, thumbnail;
    if (!m_core.getPictureTransferManager().getPicturePaths(groupId, timestamp, fullSize, thumbnail)) return nullptr;
    if (!exists(thumbnail)) {
        ORV_LOG(6) << st_tag << "::prv_getGroupPicture: Cannot find thumbnail in filesystem";
        if (!prv_createThumbnail(groupId, timestamp, thumbnail)) {
            ORV_LOG(3) << st_tag << "::prv_getGroupPicture: Cannot find thumbnail in database";
            return nullptr;
        }
    }
    if (!exists(fullSize)) {
        ORV_LOG(2) << st_tag << "::prv_getGroupPicture: Cannot find highres picture in filesystem";
        std::string const fileId = m_database.getPictureFileId(groupId, timestamp);
        if (!fileId.empty()) prv_downloadFullsizePicture(groupId, timestamp, fileId);
    }
    auto const caption = m_database.getRecord(groupId, Names::Photos_C, key(timestamp));
    orv::pin::Pin const owner = caption ? caption->creator : orv::pin::Pin();
    bool const favorite = m_database.getRecord(groupId, Names::InternalPhotoFavorites, key(timestamp)) != nullptr;
    return std::make_unique<data::GroupPicture>(
        m_database, thumbnail, utils::Uri::makeGroupContactUri(owner.text()), CONTENT_TYPE, timestamp, groupId,
        caption && caption->m_string ? *caption->m_string : std::string(), favorite,
        exists(fullSize) ? boost::optional<std::string>(fullSize) : boost::none);
}

bool PictureManager::prv_createThumbnail(std::uint32_t groupId, std::uint64_t timestamp,
                                         std::string const& thumbnailPath) {
    std::vector<std::uint8_t> bytes;
    m_database.getPictureContent(groupId, timestamp, bytes);
    if (bytes.empty()) {
        ORV_LOG(6) << st_tag << "::prv_createThumbnail: Picture data not available in the database."
                   << " GroupId=" << groupId << ", Picture timestamp=" << timestamp;
        return false;
    }
    if (!utils::file::writeToFile(thumbnailPath, bytes)) return false;
    bool made = false;
    try {
        made = m_core.getImageHelper().makeTinyThumbnailPicture(thumbnailPath, thumbnailPath);
    } catch (veridia::img_error const&) {
    }
    if (!made) ORV_LOG(2) << st_tag << "::prv_createThumbnail: Could not make tinyThumbnailPicture.";
    return true;
}

void PictureManager::prv_downloadFullsizePicture(std::uint32_t groupId, std::uint64_t timestamp,
                                                 std::string const& fileId) {
    PersistedPictureTransferManager& transfers = m_core.getPictureTransferManager();
    // Once per picture: a listing must not queue the same download again.
    if (transfers.hasDownload(groupId, timestamp)) {
        ORV_LOG(6) << st_tag << "::prv_downloadFullsizePicture: already queued groupId=" << groupId
                   << " timestamp=" << timestamp;
        return;
    }
    std::string const fullSize = transfers.getPicturePath(groupId, timestamp);
    if (fullSize.empty()) return;
    transfers.downloadGroupPicture(groupId, timestamp, fullSize, fileId);
}

bool PictureManager::findAllPictures(std::string const& groupUri, std::vector<data::GroupPicture>& out) {
    std::uint32_t const groupId = data::Group::getIdFromUri(groupUri);
    database::SharedDatabase::KeyTimes keys;
    if (groupId == 0 || !m_database.listAllPictureTimestamps(groupId, keys)) {
        ORV_LOG(2) << st_tag << "::findAllPictures: Error - Failed to query the picture timestamps.";
        return false;
    }
    for (auto const& entry : keys) {
        std::uint64_t const timestamp = timestampOf(entry.first);
        if (timestamp == 0) {
            ORV_LOG(2) << st_tag << "::findAllPictures: Bad timestamp=0";
            continue;
        }
        if (PicturePtr const picture = prv_getGroupPicture(groupId, timestamp)) out.push_back(*picture);
    }
    return true;
}

// ---- Comments of a picture ----

bool PictureManager::findAllPictureComments(std::string const& pictureUri,
                                            std::vector<data::GroupPictureComment>& out) {
    std::uint32_t groupId = 0;
    std::uint64_t timestamp = 0;
    if (!data::GroupPicture::parseUri(pictureUri, groupId, timestamp)) {
        ORV_LOG(2) << st_tag << "::findAllPictureComments: Cannot find group id and timestamp from uri: " << pictureUri;
        return false;
    }
    return prv_getAllPictureComments(groupId, timestamp, out);
}

bool PictureManager::prv_getAllPictureComments(std::uint32_t groupId, std::uint64_t timestamp,
                                               std::vector<data::GroupPictureComment>& out) {
    std::string const table = commentTable(timestamp);
    if (!m_database.tableExists(groupId, table)) {
        ORV_LOG(6) << st_tag << "::prv_getAllPictureComments: Cannot find picture comment table"
                   << " (nobody has commented yet)";
        return true;
    }
    std::vector<database::DatabaseManager::RecordPtr> records;
    m_database.getRecords(groupId, table, records);
    std::size_t count = 0;
    for (auto const& record : records) {
        CommentPtr const comment = prv_shown(data::GroupPictureComment::fromRecord(*record));
        if (!comment) {
            ORV_LOG(2) << st_tag << "::prv_getAllPictureComments: bad comment record " << record->key;
            return false;
        }
        out.push_back(*comment);
        ++count;
    }
    ORV_LOG(6) << st_tag << "::prv_getAllPictureComments: Found " << count << " picture comments";
    return true;
}

// ---- Deleting ----

bool PictureManager::handleDeletePictureRequest(std::string const& pictureUri, bool localOnly,
                                                RequestContext const* context, bool force) {
    std::string const prefix = std::string(st_tag) + "::handleDeletePictureRequest: ";
    PicturePtr const picture = getGroupPicture(pictureUri);
    if (!picture) {
        ORV_LOG(2) << prefix << "Error - Unable to find picture with URI: " << pictureUri;
        return false;
    }
    std::unique_ptr<data::Group> const group = prv_getGroup(picture->groupId);
    if (!group) {
        ORV_LOG(2) << prefix << "Error - Unable to find group with ID: " << picture->groupId;
        return false;
    }
    orv::pin::Pin const owner = utils::Uri::pinFromText(picture->groupContactUri);
    if (!localOnly && !m_core.getProfile().isOwnPin(owner)) {
        bool const admin = group->isAdmin();
        if (!admin) {
            std::string const parts = " Picture URI: " + pictureUri + " A=" + (admin ? "1" : "0") + " LO=" + "0" +
                                      " PCP=" + owner.text() + " F=";
            if (!force) {
                ORV_LOG(2) << prefix << "Error - Not allowed to delete picture - not enough permissions." << parts
                           << "0";
                return false;
            }
            ORV_LOG(6) << prefix << "force delete picture" << parts << "1";
        }
    }
    ORV_LOG(5) << prefix << "Received delete picture request for " << pictureUri;
    ResponseManager& responses = m_core.getResponseManager();
    RequestContext const everyone;
    if (prv_deletePictureComments(*group, *picture, localOnly)) {
        std::vector<data::GroupPictureComment> const none;
        sendAll(responses, data::GroupPictureComment::listType, ListMessage::listAll, none,
                context ? *context : everyone, pictureUri);
    } else {
        ORV_LOG(2) << prefix << "Error - Unable to delete picture comments for Picture: " << pictureUri;
    }
    if (!prv_deletePicture(*group, *picture, localOnly))
        ORV_LOG(2) << prefix << "Error - Unable to delete picture records for Picture: " << pictureUri;
    prv_deletePictureFiles(*picture);
    prv_emit(Event::PictureDeleted, owner, *group, picture->caption, picture->picturePathThumbnail, boost::none);
    data::RemovedElement<data::GroupPicture> const removed("uri", pictureUri);
    return sendOne(responses, data::GroupPicture::listType, ListMessage::listRemove, removed, everyone, group->uri);
}

bool PictureManager::prv_deletePictureComments(data::Group const& group, data::GroupPicture const& picture,
                                               bool localOnly) {
    std::string const table = commentTable(picture.timestamp);
    if (!m_database.tableExists(group.id, table)) {
        ORV_LOG(5) << st_tag << "::prv_deletePictureComments: Unable to find comments table for picture "
                   << picture.uri() << ". No comments to delete.";
        return true;
    }
    m_core.getNotificationManager().clearPictureCommentsSplat(group, picture);
    std::vector<database::DatabaseManager::RecordPtr> stored;
    m_database.getRecords(group.id, table, stored);
    if (!stored.empty()) {
        sync::GroupSyncSender::Records records;
        sync::GroupSyncSender::Names names;
        for (auto& record : stored) {
            names.push_back(table);
            records.push_back(std::move(record));
        }
        if (!m_syncSender.processRecordsForGroup(group.id, names, records, {}, Op::Delete, !localOnly)) return false;
    }
    m_database.deleteGroupTable(group.id, table);
    m_database.deleteGroupTable(group.id, Names::MetadataPrefix + table);
    return true;
}

bool PictureManager::prv_deletePicture(data::Group const& group, data::GroupPicture const& picture, bool localOnly) {
    m_core.getNotificationManager().clearPictureSplat(group, picture);
    std::string const k = key(picture.timestamp);
    sync::GroupSyncSender::Records records;
    sync::GroupSyncSender::Names names;
    auto caption = m_database.getRecord(group.id, Names::Photos_C, k);
    if (!caption) {
        ORV_LOG(2) << st_tag << "::prv_deletePicture: Unable to find picture caption record.";
        return false;
    }
    auto data = m_database.getRecord(group.id, Names::Photos_P, k);
    if (!data) {
        ORV_LOG(2) << st_tag << "::prv_deletePicture: Unable to find picture data record.";
        return false;
    }
    names.push_back(Names::Photos_C);
    records.push_back(std::move(caption));
    names.push_back(Names::Photos_P);
    records.push_back(std::move(data));
    for (std::string const& table : {Names::Photos_O, Names::InternalPhotoFavorites}) {
        if (auto record = m_database.getRecord(group.id, table, k)) {
            names.push_back(table);
            records.push_back(std::move(record));
        }
    }
    return m_syncSender.processRecordsForGroup(group.id, names, records, {}, Op::Delete, !localOnly);
}

void PictureManager::prv_deletePictureFiles(data::GroupPicture const& picture) {
    ORV_LOG(5) << st_tag << "::prv_deletePictureFiles: Deleting all pictures files for picture " << picture.uri();
    if (picture.picturePathFullsize) prv_deletePictureFile(*picture.picturePathFullsize);
    prv_deletePictureFile(picture.picturePathThumbnail);
}

void PictureManager::prv_deletePictureFile(std::string const& path) {
    if (!exists(path)) return;
    ORV_LOG(5) << st_tag << "::prv_deletePictureFile: Deleting picture " << path;
    utils::file::deleteFile(path);
}

bool PictureManager::prv_deleteOldPicturesIfAtLimit(data::Group const& group, bool localOnly, std::int32_t limit) {
    database::SharedDatabase::KeyTimes old;
    if (!m_database.getOldPicturesIfAtLimit(group.id, old, limit)) {
        ORV_LOG(2) << st_tag << "::prv_deleteOldPicturesIfAtLimit: Error - Failed to check for picture limit "
                   << "id=" << group.id;
        return false;
    }
    for (auto const& entry : old)
        handleDeletePictureRequest(data::GroupPicture::makeUri(group.id, timestampOf(entry.first)), localOnly, nullptr,
                                   true);
    ORV_LOG(5) << st_tag << "::prv_deleteOldPicturesIfAtLimit: Deleted " << old.size() << " old pictures from group "
               << group.id;
    return true;
}

bool PictureManager::deleteGroupFiles(std::uint32_t groupId) {
    return deleteAllFiles((fs::path(m_pictureDir) / std::to_string(groupId)).string());
}

bool PictureManager::deleteAllFiles() { return deleteAllFiles(m_pictureDir); }

bool PictureManager::deleteAllFiles(std::string const& directory) {
    char const prefix[] = "PictureManager::deleteAllFiles:";
    boost::system::error_code error;
    if (directory.empty() || !fs::exists(directory, error)) {
        ORV_LOG(7) << prefix << " directory " << directory << " does not exist";
        return true;
    }
    std::uintmax_t const removed = fs::remove_all(directory, error);
    if (error) {
        ORV_LOG(2) << prefix << " filesystem error" << error.message();
        return false;
    }
    ORV_LOG(7) << prefix << " files removed: " << removed;
    return true;
}

// ---- Received records ----

void PictureManager::handleIncomingPicture(database::Record const& record, std::uint32_t groupId,
                                           std::string const& tableName, sync::RecordOperation::Type operation) {
    std::string const prefix = std::string(st_tag) + "::handleIncomingPicture: ";
    std::unique_ptr<data::Group> const group = prv_getGroup(groupId);
    if (!group) {
        ORV_LOG(3) << prefix << "cannot get group with id=" << groupId;
        return;
    }
    std::uint64_t const timestamp = timestampOf(record.key);
    ORV_LOG(5) << prefix << "Received photo record for group=" << groupId << " table=" << tableName
               << " timestamp=" << timestamp << " op=" << operation;
    if (operation == Op::Add) prv_deleteOldPicturesIfAtLimit(*group, true, st_maxPictures);
    if (operation == Op::Delete) {
        if (tableName == Names::Photos_P)
            handleDeletePictureRequest(data::GroupPicture::makeUri(groupId, timestamp), true, nullptr, false);
        return;
    }
    bool const isCaption = tableName == Names::Photos_C;
    auto const other = m_database.getRecord(groupId, isCaption ? Names::Photos_P : Names::Photos_C, record.key);
    if (!other) {
        ORV_LOG(5) << prefix << (isCaption ? "PHOTOS:P" : "PHOTOS:C") << " record not yet received";
        return;
    }
    database::Record const& caption = isCaption ? record : *other;
    database::Record const& data = isCaption ? *other : record;
    std::string fullSize, thumbnail;
    if (timestamp == 0 || !m_core.getPictureTransferManager().getPicturePaths(groupId, timestamp, fullSize, thumbnail))
        return;
    veridia::ImageHelper& images = m_core.getImageHelper();
    if (!exists(thumbnail)) {
        if (!exists(fullSize)) {
            std::vector<std::uint8_t> const bytes = data.m_bytes ? *data.m_bytes : std::vector<std::uint8_t>();
            if (!utils::file::writeToFile(fullSize, bytes) || !images.setFilePermissions(fullSize)) {
                ORV_LOG(2) << prefix << "Can't set file permissions on " << fullSize;
                return;
            }
        }
        bool made = false;
        try {
            made = images.makeTinyThumbnailPicture(fullSize, thumbnail);
        } catch (veridia::img_error const&) {
        }
        if (!made) ORV_LOG(2) << prefix << "Could not make tinyThumbnailPicture.";
        if (!images.setFilePermissions(thumbnail)) {
            ORV_LOG(2) << prefix << "Can't set file permissions on " << thumbnail;
            return;
        }
    }
    std::string const captionText = caption.m_string.value_or(std::string());
    data::GroupPicture const picture(
        m_database, thumbnail, utils::Uri::makeGroupContactUri(caption.creator.text()), CONTENT_TYPE, timestamp,
        groupId, captionText, m_database.getRecord(groupId, Names::InternalPhotoFavorites, record.key) != nullptr,
        exists(fullSize) ? boost::optional<std::string>(fullSize) : boost::none);
    if (operation == Op::Update || operation == Op::Add) {
        GroupUpdateManager& updates = m_core.getGroupUpdateManager();
        bool const changed = operation == Op::Update;
        data::GroupUpdateItem const update(
            updates.nameResolver(), changed ? caption.time : data.time, updates.newUpdateId(),
            changed ? data::GroupUpdateItem::PictureCaptionChange : data::GroupUpdateItem::PicturePost,
            utils::Uri::makeGroupContactUri(caption.creator.text()), caption.creator, boost::none, boost::none,
            boost::none, picture.uri(), boost::none, captionText, boost::none, true);
        updates.addUpdate(update, groupId);
    }
    prv_emit(Event::PictureShare, caption.creator, *group, captionText, thumbnail, boost::none);
    m_core.getNotificationManager().addPictureSplat(*group, picture, data.time);
    ResponseManager& responses = m_core.getResponseManager();
    bool const change = operation == Op::Update;
    sendOne(responses, data::GroupPicture::listType, change ? ListMessage::listChange : ListMessage::listAdd, picture,
            RequestContext(), group->uri);
    if (!change) {
        std::vector<data::GroupPictureComment> comments;
        if (!findAllPictureComments(picture.uri(), comments)) {
            ORV_LOG(2) << prefix << "Cannot find comments";
            return;
        }
        sendAll(responses, data::GroupPictureComment::listType, ListMessage::listAll, comments, RequestContext(),
                picture.uri());
    }
    ORV_LOG(5) << prefix << "Processed photo record for group=" << groupId << " table=" << tableName
               << " timestamp=" << timestamp;
}

bool PictureManager::handleIncomingPhotosORecordMessage(database::Record const& record, std::uint32_t groupId) {
    ORV_LOG(5) << st_tag
               << "::handleIncomingPhotosORecordMessage Received veridia picture record message, starting download.";
    std::uint64_t const timestamp = timestampOf(record.key);
    ORV_LOG(7) << st_tag
               << "::handleIncomingPhotosORecordMessage Received veridia picture record message, starting download "
                  "for "
               << timestamp;
    if (timestamp == 0 || !record.m_string || record.m_string->empty()) return true;
    prv_downloadFullsizePicture(groupId, timestamp, *record.m_string);
    return true;
}

}  // namespace tuq::core
