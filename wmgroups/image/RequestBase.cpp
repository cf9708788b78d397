#include "wmgroups/image/RequestBase.h"

#include "runtime/json/Object.h"
#include "wmgroups/image/PictureTransferInterface.h"

namespace tuq::image {

std::string const RequestBase::Status::SUCCESS = "Success";
std::string const RequestBase::Status::INPROGRESS = "InProgress";
std::string const RequestBase::Status::FAILEDRESIZE = "FailedResizeUnsuccessful";
std::string const RequestBase::Status::FAILEDTRANSFER = "FailedServerOrTransmissionError";
std::string const RequestBase::listType = "groupPictureShareStatus";

bool RequestBase::loadAll(PictureTransferInterface const& manager, boost::optional<std::string> const&,
                          std::vector<std::unique_ptr<RequestBase>>& out) {
    manager.getRequests(out);
    return true;
}

void RequestBase::writeJson(std::string& out) const {
    orv::json::Object object(out);
    object.addString("statusUpdateType", status);
    object.addOptional("shareStatusId", shareStatusId);
    object.addOptional("pictureUri", pictureUri);
    object.addOptional("groupUri", groupUri);
}

}  // namespace tuq::image
