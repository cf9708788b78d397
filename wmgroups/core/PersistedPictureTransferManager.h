// The picture transfer manager the service builds: every upload and download is also a "CURL" row
// of UnsentMessages (its id is the request id), so that a transfer interrupted by a failure or a
// shutdown is rebuilt and started again, up to the retry limit.
#ifndef TUQ_CORE_PERSISTEDPICTURETRANSFERMANAGER_H
#define TUQ_CORE_PERSISTEDPICTURETRANSFERMANAGER_H

#include "wmgroups/core/PictureTransferManager.h"
#include "wmgroups/database/PersistedConnection.h"

#include <array>

namespace tuq::core {

class PersistedPictureTransferManager : public PictureTransferManager, public database::PersistedConnection {
public:
    struct Queue {
        std::uint64_t unsentRetryTimeout = 120000;
        std::uint64_t sentRetryTimeout = 900000;
        std::uint32_t maxRetries = 5;
    };
    using Payload = std::array<std::string, 4>;

    // Marks the stored transfers for retry at once; they start at the next resumeSending.
    PersistedPictureTransferManager(Core& core, Profile& profile, utils::MccInfo& mccInfo, Settings settings,
                                    PictureTransferPeers& peers, database::PersistedInterface& store, Queue queue,
                                    orv::io::Clock clock);
    ~PersistedPictureTransferManager() override;

    using PictureTransferManager::downloadGroupPicture;
    using PictureTransferManager::uploadGroupPicture;
    // False when no picture record was made; nothing is stored then. A picture file the disk refused
    // throws veridia::img_storage_fault.
    bool uploadGroupPicture(PictureTransferPeers::Upload const& upload, std::string const& source,
                            boost::optional<std::string> const& uiThumbnail, std::string const& tinyPath,
                            std::string const& fullSizePath, unsigned recordPictureDimension);
    std::string downloadGroupPicture(std::uint32_t groupId, std::uint64_t timestamp, std::string const& destination,
                                     std::string const& fileId);
    // A download of this picture is running or stored.
    bool hasDownload(std::uint32_t groupId, std::uint64_t timestamp);

    void uploadSucceeded(unsigned id, std::uint32_t groupId, std::uint64_t timestamp,
                         std::string const& fileId) override;
    void downloadSucceeded(unsigned id, std::uint32_t groupId, std::uint64_t timestamp) override;

    void resumeSending(bool force);
    void resumeSending(bool forced, boost::optional<orv::pin::Pin> const& pin,
                       boost::optional<std::string> const& subtype) override;

    // path | timestamp | file id | share status id, '|' and '\' escaped with '\'.
    static std::string makePayload(Payload const& fields);
    // False unless the text holds exactly four fields.
    static bool splitPayload(std::string const& text, Payload& fields);

protected:
    void pro_handleErrors(unsigned result, unsigned id, veridia::RequestType kind) override;

private:
    void prv_retry(bool force);
    RequestPtr prv_UnsentMessageToRequest(database::UnsentMessage const& message);
    database::UnsentMessage prv_prepare(std::uint32_t groupId, std::string const& subtype, Payload const& payload);

    Core& m_services;
    PictureTransferPeers& m_transferPeers;
};

}  // namespace tuq::core

#endif
