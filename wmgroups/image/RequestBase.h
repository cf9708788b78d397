// A picture transfer as the UI sees it in the list "groupPictureShareStatus".
#ifndef TUQ_IMAGE_REQUESTBASE_H
#define TUQ_IMAGE_REQUESTBASE_H

#include <boost/optional/optional.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tuq::image {

class PictureTransferInterface;

class RequestBase {
public:
    struct Status {
        static std::string const SUCCESS;         // "Success"
        static std::string const INPROGRESS;      // "InProgress"
        static std::string const FAILEDRESIZE;    // "FailedResizeUnsuccessful"
        static std::string const FAILEDTRANSFER;  // "FailedServerOrTransmissionError"
    };
    static std::string const listType;

    RequestBase() = default;
    RequestBase(RequestBase const&) = default;
    RequestBase& operator=(RequestBase const&) = default;
    virtual ~RequestBase() = default;

    // The pending picture shares the manager holds; the list id plays no part. Always true.
    static bool loadAll(PictureTransferInterface const& manager, boost::optional<std::string> const& listId,
                        std::vector<std::unique_ptr<RequestBase>>& out);

    // {"statusUpdateType", "shareStatusId", "pictureUri", "groupUri"}, each only when present.
    void writeJson(std::string& out) const;

    std::string status;
    boost::optional<std::string> groupUri;
    boost::optional<std::string> shareStatusId;
    boost::optional<std::string> pictureUri;
};

}  // namespace tuq::image

#endif
