// What the picture transfer manager needs of the group manager, the group picture manager and the
// group sync sender, as one narrow seam.
#ifndef TUQ_CORE_PICTURETRANSFERPEERS_H
#define TUQ_CORE_PICTURETRANSFERPEERS_H

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>

namespace tuq::database {
class Record;
}

namespace tuq::core {

class PictureTransferPeers {
public:
    // One picture the user shares.
    struct Upload {
        std::uint32_t groupId = 0;
        std::uint64_t timestamp = 0;
        std::string caption;
        std::string contentType;
        boost::optional<std::string> shareStatusId;
    };

    // The group's id on the vazozizur server; empty for a missing group or while it has none.
    virtual std::string getServerGroupId(std::uint32_t groupId) = 0;
    // The picture manager stores the shared picture's records; false when it made none.
    virtual bool compressGroupPictureSucceeded(Upload const& upload, std::string const& fullSizePath,
                                               std::string const& recordPicturePath, std::string const& tinyPath) = 0;
    virtual void uploadSucceeded(std::uint32_t groupId, std::uint64_t timestamp, std::string const& fileId) = 0;
    virtual void downloadSucceeded(std::uint32_t groupId, std::uint64_t timestamp) = 0;
    // Deletes the record from the group's table and tells every member.
    virtual bool deleteRecordForGroup(std::uint32_t groupId, std::string const& tableName,
                                      database::Record const& record) = 0;

protected:
    ~PictureTransferPeers() = default;
};

}  // namespace tuq::core

#endif
