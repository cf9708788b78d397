// A picture transfer as the UI sees it in the list "groupPictureShareStatus".
#ifndef TUQ_IMAGE_REQUESTBASE_H
#define TUQ_IMAGE_REQUESTBASE_H

#include <boost/optional/optional.hpp>

#include <string>

namespace tuq::image {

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

    // {"statusUpdateType", "shareStatusId", "pictureUri", "groupUri"}, each only when present.
    void writeJson(std::string& out) const;

    std::string status;
    boost::optional<std::string> groupUri;
    boost::optional<std::string> shareStatusId;
    boost::optional<std::string> pictureUri;
};

}  // namespace tuq::image

#endif
