// What the transfer states ask of the picture transfer manager.
#ifndef TUQ_IMAGE_PICTURETRANSFERINTERFACE_H
#define TUQ_IMAGE_PICTURETRANSFERINTERFACE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tuq::veridia {
class CloudRequests;
}

namespace tuq::image {

class PictureTransferRequest;
class RequestBase;
struct GroupTokenInfo;

class PictureTransferInterface {
public:
    virtual veridia::CloudRequests& getConnection() = 0;
    virtual std::string const& getPin() const = 0;
    // None when the group has no stored token.
    virtual GroupTokenInfo const* getGroupToken(std::uint32_t groupId) const = 0;
    virtual bool setFilePermissions(std::string const& path) = 0;
    // Removes and destroys the request; the caller must not touch it afterwards.
    virtual void deleteRequest(unsigned id) = 0;
    // Keeps a token already stored for the group.
    virtual void addGroupToken(std::uint32_t groupId, std::string const& authHeader, std::string const& cloudUrl,
                               std::uint32_t httpCode) = 0;
    virtual void updateMcc(std::uint32_t mcc) = 0;
    virtual bool tryToTransferGroupPicture(unsigned id) = 0;
    virtual void uploadSucceeded(unsigned id, std::uint32_t groupId, std::uint64_t timestamp,
                                 std::string const& fileId) = 0;
    virtual void downloadSucceeded(unsigned id, std::uint32_t groupId, std::uint64_t timestamp) = 0;
    virtual void sendRequestChange(RequestBase const& request) = 0;
    virtual void requestGroupToken(std::string const& groupServerId, unsigned id) = 0;
    virtual void getRequests(std::vector<std::unique_ptr<RequestBase>>& out) const = 0;

protected:
    ~PictureTransferInterface() = default;
};

}  // namespace tuq::image

#endif
