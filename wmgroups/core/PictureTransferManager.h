// The live picture transfers of the groups service: compressing a shared picture into its three
// files, starting uploads and downloads, the per-group picture-cloud tokens, and dispatching the
// cloud's and the vazozizur server's answers to each request's state.
#ifndef TUQ_CORE_PICTURETRANSFERMANAGER_H
#define TUQ_CORE_PICTURETRANSFERMANAGER_H

#include "runtime/io/Clock.h"
#include "runtime/os/Permissions.h"
#include "wmgroups/core/ListMessage.h"
#include "wmgroups/core/PictureTransferPeers.h"
#include "wmgroups/image/GroupTokenInfo.h"
#include "wmgroups/image/PictureTransferInterface.h"
#include "wmgroups/image/PictureTransferRequest.h"
#include "wmgroups/utils/ServiceProfiler.h"
#include "wmgroups/veridia/RequestType.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tuq::utils {
class MccInfo;
}

namespace tuq::core {

class Core;
struct Profile;

class PictureTransferManager : public image::PictureTransferInterface {
public:
    struct Settings {
        std::string quartoUrl;
        std::string pictureDir;
        orv::os::Permissions dirPermissions{0711, UINT32_MAX, UINT32_MAX};
    };
    using RequestPtr = std::unique_ptr<image::PictureTransferRequest>;

    PictureTransferManager(Core& core, Profile& profile, utils::MccInfo& mccInfo, Settings settings,
                           PictureTransferPeers& peers, orv::io::Clock const& clock);
    virtual ~PictureTransferManager();
    PictureTransferManager(PictureTransferManager const&) = delete;
    PictureTransferManager& operator=(PictureTransferManager const&) = delete;

    // What the states ask of the manager.
    veridia::CloudRequests& getConnection() override;
    std::string const& getPin() const override;
    image::GroupTokenInfo const* getGroupToken(std::uint32_t groupId) const override;
    bool setFilePermissions(std::string const& path) override;
    void deleteRequest(unsigned id) override;
    void addGroupToken(std::uint32_t groupId, std::string const& authHeader, std::string const& cloudUrl,
                       std::uint32_t httpCode) override;
    void updateMcc(std::uint32_t mcc) override;
    bool tryToTransferGroupPicture(unsigned id) override;
    void uploadSucceeded(unsigned id, std::uint32_t groupId, std::uint64_t timestamp,
                         std::string const& fileId) override;
    void downloadSucceeded(unsigned id, std::uint32_t groupId, std::uint64_t timestamp) override;
    void sendRequestChange(image::RequestBase const& request) override;
    void requestGroupToken(std::string const& groupServerId, unsigned id) override;
    void getRequests(std::vector<std::unique_ptr<image::RequestBase>>& out) const override;

    // The picture cloud connection's completion callback.
    virtual void groupPictureCloudCallCompleted(unsigned id, veridia::RequestType kind, unsigned result,
                                                std::string const& value);
    // The vazozizur server's answer to a group-token request.
    virtual void handleGroupTokenAdded(std::uint32_t result, unsigned id, std::string const& authValue,
                                       std::string const& cloudAddress, std::uint32_t httpCode);
    // Compresses, lets the picture manager store the records and starts the upload; false when no
    // picture record was made. status is "InProgress" or a failure text. A picture file the disk
    // refused throws veridia::img_storage_fault.
    virtual bool uploadGroupPicture(PictureTransferPeers::Upload const& upload, std::string const& source,
                                    boost::optional<std::string> const& uiThumbnail, std::string const& tinyPath,
                                    std::string const& fullSizePath, unsigned recordPictureDimension, unsigned id,
                                    std::string& status);
    virtual bool startUploadRequest(unsigned id, RequestPtr request);
    // "InProgress" or "FailedServerOrTransmissionError".
    virtual std::string downloadGroupPicture(std::uint32_t groupId, std::uint64_t timestamp,
                                             std::string const& destination, std::string const& fileId, unsigned id);
    virtual bool startDownloadRequest(unsigned id, RequestPtr request);

    // The group's picture files; false or empty when the group's directory is unavailable.
    bool getPicturePaths(std::uint32_t groupId, std::uint64_t timestamp, std::string& fullSize, std::string& thumbnail);
    std::string getPicturePath(std::uint32_t groupId, std::uint64_t timestamp);
    std::string getThumbnailPath(std::uint32_t groupId, std::uint64_t timestamp);
    // The full-size, tiny and record pictures; none of them is left behind on failure. Throws
    // veridia::img_storage_fault when the disk refused one.
    bool compressGroupPicture(std::string const& source, boost::optional<std::string> const& uiThumbnail,
                              std::string const& tinyPath, std::string const& recordPicturePath,
                              std::string const& fullSizePath, unsigned recordPictureDimension);

    image::PictureTransferRequest* getRequest(unsigned id) const;
    std::size_t requestCount() const { return m_requests.size(); }

protected:
    // A failed cloud call: the request stays for the retries of the persisted queue.
    virtual void pro_handleErrors(unsigned result, unsigned id, veridia::RequestType kind);

private:
    void prv_deletePictureTransferRequest(unsigned id);
    std::string prv_groupDirectory(std::uint32_t groupId);
    void prv_sendStatus(image::RequestBase const& request, protocol::ListMessage::type kind);

    utils::ServiceProfiler m_profiler;
    Core& m_core;
    Profile& m_profile;
    utils::MccInfo& m_mccInfo;
    PictureTransferPeers& m_peers;
    std::map<std::uint32_t, std::unique_ptr<image::GroupTokenInfo>> m_groupTokens;
    std::string m_quartoUrl;
    std::string m_pictureDir;
    orv::os::Permissions m_dirPermissions;
    std::map<unsigned, RequestPtr> m_requests;
};

}  // namespace tuq::core

#endif
