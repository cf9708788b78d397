#include "wmgroups/core/PictureTransferManager.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/image/state/StateBase.h"
#include "wmgroups/image/state/States.h"
#include "wmgroups/proxy/MessageSender.h"
#include "wmgroups/utils/MccInfo.h"
#include "wmgroups/utils/file.h"
#include "wmgroups/utils/paths.h"
#include "wmgroups/veridia/Connection.h"
#include "wmgroups/veridia/ImageHelper.h"
#include "wmgroups/veridia/exceptions.h"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include <exception>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::PictureTransferManager";
// The group's table of the pictures' cloud file ids, keyed by the picture's timestamp.
std::string const st_photosO = "PHOTOS:O";
std::string const st_jpg = ".jpg";

using image::PictureTransferRequest;
using image::RequestBase;
using veridia::RequestType;

// A thumbnail the UI made, moved to be the record's picture, goes back when its picture is not
// shared: the UI still shows it, and may share it again.
void giveBackThumbnail(boost::optional<std::string> const& uiThumbnail, std::string const& moved) {
    boost::system::error_code error;
    if (!uiThumbnail || boost::filesystem::exists(*uiThumbnail, error) || !boost::filesystem::exists(moved, error))
        return;
    boost::filesystem::rename(moved, *uiThumbnail, error);
    if (error) ORV_LOG(3) << st_tag << ": the UI's thumbnail can't go back: " << error.message();
}

}  // namespace

PictureTransferManager::PictureTransferManager(Core& core, Profile& profile, utils::MccInfo& mccInfo, Settings settings,
                                               PictureTransferPeers& peers, orv::io::Clock const& clock)
    : m_profiler("PictureTransferManager", false, clock),
      m_core(core),
      m_profile(profile),
      m_mccInfo(mccInfo),
      m_peers(peers),
      m_quartoUrl(std::move(settings.quartoUrl)),
      m_pictureDir(std::move(settings.pictureDir)),
      m_dirPermissions(settings.dirPermissions) {
    m_profiler.report("ready");
}

PictureTransferManager::~PictureTransferManager() = default;

veridia::CloudRequests& PictureTransferManager::getConnection() { return m_core.getVeridiaConnection(); }

std::string const& PictureTransferManager::getPin() const { return m_profile.m_pin; }

image::GroupTokenInfo const* PictureTransferManager::getGroupToken(std::uint32_t groupId) const {
    auto const found = m_groupTokens.find(groupId);
    return found == m_groupTokens.end() ? nullptr : found->second.get();
}

bool PictureTransferManager::setFilePermissions(std::string const& path) {
    return m_core.getImageHelper().setFilePermissions(path);
}

void PictureTransferManager::deleteRequest(unsigned id) { prv_deletePictureTransferRequest(id); }

void PictureTransferManager::prv_deletePictureTransferRequest(unsigned id) {
    auto const found = m_requests.find(id);
    if (found == m_requests.end()) {
        ORV_LOG(3) << st_tag << "::prv_deletePictureTransferRequest: Couldn't find requestId=" << id;
        return;
    }
    // Out of the table first: the request's destruction must not see itself listed.
    RequestPtr const request = std::move(found->second);
    m_requests.erase(found);
}

void PictureTransferManager::addGroupToken(std::uint32_t groupId, std::string const& authHeader,
                                           std::string const& cloudUrl, std::uint32_t httpCode) {
    auto token = std::make_unique<image::GroupTokenInfo>();
    token->authHeader = authHeader;
    token->cloudUrl = cloudUrl;
    token->httpCode = httpCode;
    m_groupTokens.emplace(groupId, std::move(token));
}

void PictureTransferManager::updateMcc(std::uint32_t mcc) {
    if (mcc == m_mccInfo.m_mcc) return;
    m_groupTokens.clear();
    m_mccInfo.m_mcc = mcc;
    ORV_LOG(5) << st_tag << "::updateMcc the new Mcc is: " << mcc;
}

image::PictureTransferRequest* PictureTransferManager::getRequest(unsigned id) const {
    auto const found = m_requests.find(id);
    if (found == m_requests.end()) {
        ORV_LOG(3) << st_tag << "::getRequest Unable to find requestId=" << id;
        return nullptr;
    }
    return found->second.get();
}

bool PictureTransferManager::tryToTransferGroupPicture(unsigned id) {
    ORV_LOG(5) << st_tag << "::tryToTransferGroupPicture: requestId=" << id;
    auto const found = m_requests.find(id);
    if (found == m_requests.end()) {
        ORV_LOG(3) << st_tag << "::tryToTransferGroupPicture: Could not find requestId=" << id;
        return false;
    }
    PictureTransferRequest& request = *found->second;
    switch (m_mccInfo.refresh()) {
    case utils::MccInfo::Changed:
        m_groupTokens.clear();
        ORV_LOG(5) << st_tag << "::tryToTransferGroupPicture: MCC changed " << m_mccInfo.m_mcc;
        break;
    case utils::MccInfo::NeedsLookup:
        ORV_LOG(5) << st_tag << "::tryToTransferGroupPicture: MCC not valid";
        request.state = &PictureTransferRequest::MccRequestState;
        getConnection().getMccUrl(m_quartoUrl, id);
        return true;
    default: ORV_LOG(5) << st_tag << "::tryToTransferGroupPicture: MCC not changed " << m_mccInfo.m_mcc; break;
    }
    ORV_LOG(5) << st_tag << "::tryToTransferGroupPicture: have mcc - continuing with request";
    request.state = &PictureTransferRequest::InitializedState;
    request.state->tryToTransferGroupPicture(*this, id, request);
    return true;
}

void PictureTransferManager::uploadSucceeded(unsigned, std::uint32_t groupId, std::uint64_t timestamp,
                                             std::string const& fileId) {
    m_peers.uploadSucceeded(groupId, timestamp, fileId);
}

void PictureTransferManager::downloadSucceeded(unsigned, std::uint32_t groupId, std::uint64_t timestamp) {
    m_peers.downloadSucceeded(groupId, timestamp);
    if (!getGroupToken(groupId)) return;
    // Ids first: a request may finish, and leave the table, while the token is handed on.
    std::vector<unsigned> ids;
    for (auto const& entry : m_requests)
        if (entry.second->groupId == groupId) ids.push_back(entry.first);
    for (unsigned const other : ids) {
        auto const found = m_requests.find(other);
        image::GroupTokenInfo const* token = getGroupToken(groupId);
        if (found == m_requests.end() || !token) continue;
        image::GroupTokenInfo const copy = *token;
        PictureTransferRequest& request = *found->second;
        ORV_LOG(5) << st_tag << "::downloadSucceeded: group " << groupId << "(" << other << ")"
                   << ", requestType: " << request.state->name();
        request.state->handleGroupTokenAdded(*this, other, request, copy.authHeader, copy.cloudUrl, copy.httpCode);
    }
}

void PictureTransferManager::prv_sendStatus(image::RequestBase const& request, protocol::ListMessage::type kind) {
    std::vector<RequestBase const*> const elements{&request};
    auto source = ResponseManager::emitter(elements);
    m_core.getResponseManager().sendListMessage(RequestBase::listType, kind, source, std::string(), boost::none,
                                                std::string());
}

void PictureTransferManager::sendRequestChange(image::RequestBase const& request) {
    prv_sendStatus(request, protocol::ListMessage::listChange);
}

void PictureTransferManager::requestGroupToken(std::string const& groupServerId, unsigned id) {
    m_core.getMessageSender().sendSharedGroupAccessRequest(static_cast<std::uint64_t>(m_profile.m_registrationId),
                                                           m_profile.m_encryptedRegistrationKey, groupServerId,
                                                           m_mccInfo.m_mcc, id);
}

void PictureTransferManager::getRequests(std::vector<std::unique_ptr<image::RequestBase>>& out) const {
    for (auto const& entry : m_requests)
        if (entry.second->shareStatusId) out.push_back(std::make_unique<RequestBase>(*entry.second));
}

void PictureTransferManager::groupPictureCloudCallCompleted(unsigned id, RequestType kind, unsigned result,
                                                            std::string const& value) {
    ORV_LOG(5) << st_tag << "::groupPictureCloudCallCompleted: requestId=" << id;
    auto const found = m_requests.find(id);
    if (found == m_requests.end()) {
        ORV_LOG(3) << st_tag << "::groupPictureCloudCallCompleted: Could not find requestId=" << id;
        return;
    }
    if (result != veridia::Connection::st_ok && kind != RequestType::GetMccUrl && kind != RequestType::LookupMcc)
        return pro_handleErrors(result, id, kind);
    PictureTransferRequest& request = *found->second;
    request.state->groupPictureCloudCallCompleted(*this, id, request, kind, result, value);
}

void PictureTransferManager::handleGroupTokenAdded(std::uint32_t result, unsigned id, std::string const& authValue,
                                                   std::string const& cloudAddress, std::uint32_t httpCode) {
    if (result != 0) {
        ORV_LOG(3) << st_tag << "::handleGroupTokenAdded: bad result code: " << result;
        return;
    }
    auto const found = m_requests.find(id);
    if (found == m_requests.end()) {
        ORV_LOG(3) << st_tag << "::handleGroupTokenAdded: Could not find requestId=" << id;
        return;
    }
    PictureTransferRequest& request = *found->second;
    request.state->handleGroupTokenAdded(*this, id, request, authValue, cloudAddress, httpCode);
}

void PictureTransferManager::pro_handleErrors(unsigned result, unsigned id, RequestType) {
    ORV_LOG(3) << st_tag << "::pro_handleErrors: requestId=" << id << ", resultCode=" << result;
    auto const found = m_requests.find(id);
    if (found == m_requests.end()) {
        ORV_LOG(3) << st_tag << "::pro_handleErrors: Could not find requestId=" << id;
        return;
    }
    PictureTransferRequest& request = *found->second;
    request.status = RequestBase::Status::FAILEDTRANSFER;
    if (request.shareStatusId) prv_sendStatus(request, protocol::ListMessage::listChange);
    std::uint32_t const groupId = request.groupId;
    std::string const key = std::to_string(request.timestamp);
    switch (result) {
    case 403:
        ORV_LOG(3) << st_tag << "::pro_handleErrors: Bad authorization error. Requesting new token. ";
        m_groupTokens.erase(groupId);
        break;
    case 500: ORV_LOG(3) << st_tag << "::pro_handleErrors: Transitory error. Will retry. "; break;
    // Only the server saying the file is gone removes the picture's cloud record for everyone; a
    // refused request (400, 412) or a local failure keeps it.
    case 404: {
        auto const record = m_core.getDatabaseManager().getRecord(groupId, st_photosO, key);
        if (!record) break;
        ORV_LOG(3) << st_tag << "::pro_handleErrors: Permanent error, deleting PhotosO record for image=" << key
                   << ", in group=" << groupId;
        m_peers.deleteRecordForGroup(groupId, st_photosO, *record);
        break;
    }
    case 400:
    case 412:
        ORV_LOG(3) << st_tag << "::pro_handleErrors: Permanent error, keeping PhotosO record for image=" << key
                   << ", in group=" << groupId;
        break;
    default: break;
    }
}

std::string PictureTransferManager::prv_groupDirectory(std::uint32_t groupId) {
    return utils::paths::createAndReturnPhotosDir(m_pictureDir, m_dirPermissions, std::to_string(groupId));
}

bool PictureTransferManager::getPicturePaths(std::uint32_t groupId, std::uint64_t timestamp, std::string& fullSize,
                                             std::string& thumbnail) {
    std::string const directory = prv_groupDirectory(groupId);
    if (directory.empty()) return false;
    std::string const stem = directory + "/" + std::to_string(timestamp);
    fullSize = stem + st_jpg;
    thumbnail = stem + "-thumb" + st_jpg;
    return true;
}

std::string PictureTransferManager::getPicturePath(std::uint32_t groupId, std::uint64_t timestamp) {
    std::string fullSize, thumbnail;
    return getPicturePaths(groupId, timestamp, fullSize, thumbnail) ? fullSize : std::string();
}

std::string PictureTransferManager::getThumbnailPath(std::uint32_t groupId, std::uint64_t timestamp) {
    std::string fullSize, thumbnail;
    return getPicturePaths(groupId, timestamp, fullSize, thumbnail) ? thumbnail : std::string();
}

bool PictureTransferManager::compressGroupPicture(std::string const& source,
                                                  boost::optional<std::string> const& uiThumbnail,
                                                  std::string const& tinyPath, std::string const& recordPicturePath,
                                                  std::string const& fullSizePath, unsigned recordPictureDimension) {
    veridia::ImageHelper& images = m_core.getImageHelper();
    bool ok1 = false;
    bool ok2 = false;
    // What the disk refused is told as such, once no file of the picture is left.
    std::exception_ptr refused;
    try {
        bool thumbnailUsable = false;
        if (uiThumbnail && boost::filesystem::exists(*uiThumbnail)) {
            try {
                images.checkPictureFile(*uiThumbnail, images.limits().maxThumbnailPictureSize);
                boost::filesystem::rename(*uiThumbnail, recordPicturePath);
                thumbnailUsable = true;
            } catch (veridia::img_error const&) {
                ORV_LOG(3) << st_tag << "::compressGroupPicture - thumbnail supplied "
                           << "by UI was invalid - will recompress";
            } catch (boost::filesystem::filesystem_error const& error) {
                // Not movable (another file system): made from the source like an invalid one.
                ORV_LOG(3) << st_tag << "::compressGroupPicture - thumbnail supplied "
                           << "by UI was invalid - will recompress: " << error.code().message();
            }
        }
        ok1 = images.makeVeridiaPicture(source, fullSizePath);
        if (!ok1) ORV_LOG(2) << st_tag << "::compressGroupPicture: Could not make veridia picture.";
        if (!thumbnailUsable) images.makeThumbnailPicture(source, recordPicturePath, recordPictureDimension);
        ok2 = images.makeTinyThumbnailPicture(source, tinyPath);
    } catch (veridia::img_storage_fault const& error) {
        ORV_LOG(2) << st_tag << "::compressGroupPicture " << error.what();
        refused = std::current_exception();
        ok1 = ok2 = false;
    } catch (veridia::img_error const& error) {
        ORV_LOG(2) << st_tag << "::compressGroupPicture " << error.what();
        ok1 = ok2 = false;
    } catch (boost::filesystem::filesystem_error const& error) {
        ORV_LOG(2) << st_tag << "::compressGroupPicture " << error.what();
        ok1 = ok2 = false;
    }
    if (ok1 && ok2) return true;
    if (!ok2) ORV_LOG(2) << st_tag << "::compressGroupPicture: Could not make tiny thumbnail.";
    giveBackThumbnail(uiThumbnail, recordPicturePath);
    for (std::string const* path : {&tinyPath, &recordPicturePath, &fullSizePath}) {
        boost::system::error_code ignored;
        if (boost::filesystem::exists(*path, ignored)) utils::file::deleteFile(*path);
    }
    if (refused) std::rethrow_exception(refused);
    return false;
}

bool PictureTransferManager::uploadGroupPicture(PictureTransferPeers::Upload const& upload, std::string const& source,
                                                boost::optional<std::string> const& uiThumbnail,
                                                std::string const& tinyPath, std::string const& fullSizePath,
                                                unsigned recordPictureDimension, unsigned id, std::string& status) {
    boost::filesystem::path const tiny(tinyPath);
    std::string const recordPicturePath = (tiny.parent_path() / (tiny.stem().string() + "-tmp" + st_jpg)).string();
    std::string const groupServerId = m_peers.getServerGroupId(upload.groupId);
    auto request = std::make_unique<PictureTransferRequest>(upload.groupId, upload.timestamp, fullSizePath,
                                                            groupServerId, boost::none, upload.shareStatusId);
    auto const failed = [this, &request, &status] {
        ORV_LOG(2) << st_tag << "::uploadGroupPicture: Error - Failed to compress pictures.";
        status = RequestBase::Status::FAILEDRESIZE;
        if (request->shareStatusId) {
            request->status = status;
            prv_sendStatus(*request, protocol::ListMessage::listAdd);
        }
    };
    bool stored = false;
    try {
        if (compressGroupPicture(source, uiThumbnail, tinyPath, recordPicturePath, fullSizePath,
                                 recordPictureDimension)) {
            auto const tidy = [&] {
                if (!stored) giveBackThumbnail(uiThumbnail, recordPicturePath);
                boost::system::error_code ignored;
                if (boost::filesystem::exists(recordPicturePath, ignored)) utils::file::deleteFile(recordPicturePath);
            };
            // A store that refuses the record's commit throws: the UI's thumbnail goes back all the same.
            try {
                stored = m_peers.compressGroupPictureSucceeded(upload, fullSizePath, recordPicturePath, tinyPath);
            } catch (...) {
                tidy();
                throw;
            }
            tidy();
        }
    } catch (veridia::img_storage_fault const&) {
        failed();
        throw;
    }
    if (!stored) {
        failed();
        return false;
    }
    ORV_LOG(5) << st_tag << "::uploadGroupPicture: Starting picture upload...";
    status = startUploadRequest(id, std::move(request)) ? RequestBase::Status::INPROGRESS
                                                        : RequestBase::Status::FAILEDTRANSFER;
    return true;
}

bool PictureTransferManager::startUploadRequest(unsigned id, RequestPtr request) {
    if (request->shareStatusId) prv_sendStatus(*request, protocol::ListMessage::listAdd);
    m_requests.emplace(id, std::move(request));
    return tryToTransferGroupPicture(id);
}

std::string PictureTransferManager::downloadGroupPicture(std::uint32_t groupId, std::uint64_t timestamp,
                                                         std::string const& destination, std::string const& fileId,
                                                         unsigned id) {
    std::string const groupServerId = m_peers.getServerGroupId(groupId);
    if (groupServerId.empty()) {
        ORV_LOG(3) << st_tag << "::downloadGroupPicture: Failed - No GroupServerID available for group " << groupId
                   << ", will retry later.";
        return RequestBase::Status::FAILEDTRANSFER;
    }
    auto request =
        std::make_unique<PictureTransferRequest>(groupId, timestamp, destination, groupServerId, fileId, boost::none);
    ORV_LOG(5) << st_tag << "::downloadGroupPicture: Starting download requestId=" << id;
    return startDownloadRequest(id, std::move(request)) ? RequestBase::Status::INPROGRESS
                                                        : RequestBase::Status::FAILEDTRANSFER;
}

bool PictureTransferManager::startDownloadRequest(unsigned id, RequestPtr request) {
    m_requests.emplace(id, std::move(request));
    return tryToTransferGroupPicture(id);
}

}  // namespace tuq::core
