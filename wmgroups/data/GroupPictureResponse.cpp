#include "wmgroups/data/GroupPictureResponse.h"

#include "runtime/json/Object.h"
#include "wmgroups/data/vocabulary.h"
#include "wmgroups/utils/str.h"

namespace tuq::data {

std::string const& GroupPictureResponseBase::statusText() const { return PictureStatusStrings.at(m_status); }

char const* const GroupPictureResizeForUploadResponse::name = "groupPictureResizeForUploadResponse";
char const* const GroupPictureShareResponse::name = "groupPictureShareResponse";

void GroupPictureResizeForUploadResponse::writeJson(orv::json::Object& body) const {
    body.addString(utils::str::picturePath, m_picturePath);
    body.addString(utils::str::picturePathThumbnail, m_picturePathThumbnail);
    body.addString(utils::str::status, statusText());
}

void GroupPictureShareResponse::writeJson(orv::json::Object& body) const {
    body.addString(utils::str::status, statusText());
}

}  // namespace tuq::data
