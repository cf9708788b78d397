// The pictures the members of a group share: records in the group's "PHOTOS:" tables (sent to
// every member by the group sync), a thumbnail and a full-size file per picture, the full-size
// picture itself through the picture cloud. Shares, captions, deletions, comments, favourites, the
// 80-picture limit per group, and the UI's picture requests.
#ifndef TUQ_CORE_PICTUREMANAGER_H
#define TUQ_CORE_PICTUREMANAGER_H

#include "runtime/io/Clock.h"
#include "runtime/io/UniqueTimes.h"
#include "runtime/pin/Pin.h"
#include "wmgroups/core/PictureTransferPeers.h"
#include "wmgroups/core/RequestContext.h"
#include "wmgroups/sync/RecordOperation.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tuq::data {
class Group;
class GroupPicture;
class GroupPictureComment;
}  // namespace tuq::data
namespace tuq::database {
class DatabaseManager;
class Record;
}  // namespace tuq::database
namespace tuq::metrics {
class Emitter;
}
namespace tuq::sync {
class GroupSyncSender;
}

namespace tuq::core {

class Core;

class PictureManager final : public PictureTransferPeers {
public:
    using PicturePtr = std::unique_ptr<data::GroupPicture>;
    using CommentPtr = std::unique_ptr<data::GroupPictureComment>;

    static char const* const THUMB_SUFFIX;
    static char const* const JPEG_EXT;
    static char const* const CONTENT_TYPE;
    static char const* const DEFAULT_FAVORITE_COMMENT;
    // The pictures a group keeps; sharing one more deletes the oldest first.
    static constexpr std::int32_t st_maxPictures = 80;
    // The largest record picture side a member may ask for, and the one this device asks for.
    static constexpr unsigned st_defaultResolution = 640;

    // allowedDirectories: where the UI's picture paths may lie (the service's data and shared
    // directories). metrics may be null.
    PictureManager(Core& core, metrics::Emitter* metrics, orv::pin::Pin const& ownPin, std::string pictureDir,
                   std::vector<std::string> allowedDirectories, orv::io::Clock clock);
    ~PictureManager();
    PictureManager(PictureManager const&) = delete;
    PictureManager& operator=(PictureManager const&) = delete;

    // UI requests.
    bool makeTemporaryThumbnailPicture(std::string const& source, std::string const& tempDir,
                                       std::string const& groupUri);
    // Null when nothing was shared; a picture file the disk refused throws veridia::img_storage_fault.
    PicturePtr sharePicture(std::string const& path, boost::optional<std::string> const& thumbnailPath,
                            std::string const& caption, data::Group const* group,
                            boost::optional<std::string> const& shareStatusId);
    // Only a temporary thumbnail this manager made is deleted.
    bool deleteTemporaryPicture(std::string const& path);
    PicturePtr changePictureCaption(data::Group const& group, std::string const& pictureUri,
                                    std::string const& caption);
    bool handleDeletePictureRequest(std::string const& pictureUri, bool localOnly, RequestContext const* context,
                                    bool force);
    PicturePtr getGroupPicture(std::string const& pictureUri);
    bool findAllPictures(std::string const& groupUri, std::vector<data::GroupPicture>& out);
    bool findAllPictureComments(std::string const& pictureUri, std::vector<data::GroupPictureComment>& out);

    // Comments and favourites.
    CommentPtr addPictureComment(std::string const& pictureUri, std::string const& message);
    bool handleAddPictureFavoriteTagRequest(std::string const& pictureUri, boost::optional<std::string> const& message,
                                            RequestContext const& context);
    bool handleDeletePictureFavoriteTagRequest(std::string const& pictureUri, RequestContext const& context);
    PicturePtr addGroupPictureFavoriteTag(std::string const& pictureUri);
    PicturePtr deleteGroupPictureFavoriteTag(std::string const& pictureUri);

    // Records received from the other members (operations other than 5 and 6).
    void handleIncomingPicture(database::Record const& record, std::uint32_t groupId, std::string const& tableName,
                               sync::RecordOperation::Type operation);
    bool handleIncomingPhotosORecordMessage(database::Record const& record, std::uint32_t groupId);
    void handleIncomingPictureComment(database::Record const& record, std::uint32_t groupId,
                                      std::string const& tableName, sync::RecordOperation::Type operation);

    // The transfer manager's calls.
    std::string getServerGroupId(std::uint32_t groupId) override;
    bool compressGroupPictureSucceeded(Upload const& upload, std::string const& fullSizePath,
                                       std::string const& recordPicturePath, std::string const& tinyPath) override;
    void uploadSucceeded(std::uint32_t groupId, std::uint64_t timestamp, std::string const& fileId) override;
    void downloadSucceeded(std::uint32_t groupId, std::uint64_t timestamp) override;
    bool deleteRecordForGroup(std::uint32_t groupId, std::string const& tableName,
                              database::Record const& record) override;
    // The picture the last compressGroupPictureSucceeded stored, handed over once.
    PicturePtr takeStoredPicture();

    // "PHOTOS:S" of the own PIN: b + "x" + a + "," + "640".
    static std::string makeResolutionString(unsigned a, unsigned b);
    // The text after the first comma as a number; none for a text without one or with no number.
    static boost::optional<unsigned> parseDeviceResolution(std::string const& text);
    bool deleteGroupFiles(std::uint32_t groupId);
    bool deleteAllFiles();
    static bool deleteAllFiles(std::string const& directory);

    // A UI path made canonical; none when it lies outside the allowed directories (an allowed
    // directory itself is allowed: a folder for temporary pictures).
    boost::optional<std::string> allowedPath(std::string const& path) const;

private:
    friend class PictureManagerTestPeer;
    unsigned prv_extractMaxResolution(std::uint32_t groupId);
    bool prv_deleteOldPicturesIfAtLimit(data::Group const& group, bool localOnly, std::int32_t limit);
    PicturePtr prv_getGroupPicture(std::uint32_t groupId, std::uint64_t timestamp);
    bool prv_createThumbnail(std::uint32_t groupId, std::uint64_t timestamp, std::string const& thumbnailPath);
    void prv_downloadFullsizePicture(std::uint32_t groupId, std::uint64_t timestamp, std::string const& fileId);
    bool prv_addPicture(std::uint32_t groupId, std::vector<std::uint8_t> const& bytes, std::string const& caption,
                        std::uint64_t timestamp);
    bool prv_getAllPictureComments(std::uint32_t groupId, std::uint64_t timestamp,
                                   std::vector<data::GroupPictureComment>& out);
    // The comment as the UI is told of it: a comment of any PIN of the user's is the user's.
    CommentPtr prv_shown(CommentPtr comment) const;
    bool prv_deletePictureComments(data::Group const& group, data::GroupPicture const& picture, bool localOnly);
    bool prv_deletePicture(data::Group const& group, data::GroupPicture const& picture, bool localOnly);
    void prv_deletePictureFiles(data::GroupPicture const& picture);
    void prv_deletePictureFile(std::string const& path);
    std::unique_ptr<data::Group> prv_getGroup(std::uint32_t groupId);
    void prv_emit(unsigned kind, orv::pin::Pin const& sender, data::Group const& group, std::string const& caption,
                  std::string const& fileName, boost::optional<std::string> const& comment);
    bool prv_sendPictures(int kind, std::vector<data::GroupPicture const*> const& pictures, std::string const& listId,
                          RequestContext const& context);

    Core& m_core;
    metrics::Emitter* m_metrics;
    orv::pin::Pin const m_ownPin;
    std::string const m_pictureDir;
    database::DatabaseManager& m_database;
    sync::GroupSyncSender& m_syncSender;
    std::vector<std::string> m_allowedDirectories;
    orv::io::Clock const m_clock;
    // A comment's key is its time and its author: each comment made here takes its own time.
    orv::io::UniqueTimes m_commentTimes{m_clock};
    // The temporary thumbnails made for the UI, until shared or cancelled.
    std::set<std::string> m_temporaryFiles;
    PicturePtr m_stored;
};

}  // namespace tuq::core

#endif
