#include "wmgroups/data/GroupPicture.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/file.h"
#include "wmgroups/utils/str.h"

#include <ostream>

namespace tuq::data {

namespace {

char const st_tag[] = "TUQ::data::GroupPicture";

// Decimal digits only, within the type's range; 0 otherwise.
template <typename T>
T decimal(std::string const& text) {
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    errno = 0;
    unsigned long long const value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || value > std::numeric_limits<T>::max()) return 0;
    return static_cast<T>(value);
}

}  // namespace

std::string const GroupPicture::listType = "groupPicture";

GroupPicture::GroupPicture(database::DatabaseManager& database, std::string picturePathThumbnail_,
                           std::string groupContactUri_, std::string contentType_, std::uint64_t timestamp_,
                           std::uint32_t groupId_, std::string caption_, bool favorite_,
                           boost::optional<std::string> picturePathFullsize_)
    : picturePathThumbnail(std::move(picturePathThumbnail_)),
      groupContactUri(std::move(groupContactUri_)),
      contentType(std::move(contentType_)),
      timestamp(timestamp_),
      groupId(groupId_),
      caption(std::move(caption_)),
      favorite(favorite_),
      picturePathFullsize(std::move(picturePathFullsize_)),
      m_database(&database) {}

std::string GroupPicture::makeUri(std::uint32_t groupId, std::uint64_t timestamp) {
    return utils::Uri(utils::Uri::groupPicture, std::to_string(groupId) + "_" + std::to_string(timestamp)).getText();
}

bool GroupPicture::parseUri(std::string const& text, std::uint32_t& groupId, std::uint64_t& timestamp) {
    utils::Uri uri;
    try {
        uri.parse(text);
    } catch (utils::invalid_uri const&) {
        return false;
    }
    if (uri.getType() != utils::Uri::groupPicture) return false;
    std::string const value = text.substr(text.rfind('/') + 1);
    std::string::size_type const split = value.find('_');
    groupId = decimal<std::uint32_t>(value.substr(0, split));
    timestamp = split == std::string::npos ? 0 : decimal<std::uint64_t>(value.substr(split + 1));
    return true;
}

bool GroupPicture::isUpdated() const {
    if (!m_isUpdated) m_isUpdated = m_database->getNotification(uri(), groupId);
    return *m_isUpdated;
}

bool GroupPicture::isCommentsUpdated() const {
    if (!m_isCommentsUpdated)
        m_isCommentsUpdated =
            m_database->getNotification(uri() + database::SplatTableRecordKeySuffix::Comment, groupId);
    return *m_isCommentsUpdated;
}

void GroupPicture::writeJson(std::string& out) const {
    orv::json::Object object(out);
    object.addString(utils::str::picturePathThumbnail, picturePathThumbnail);
    // A picture any PIN of the user's shared is the user's.
    object.addString(utils::str::groupContactUri, m_database->profile().shownUri(groupContactUri));
    object.addString(utils::str::contentType, contentType);
    // Milliseconds: the UI keeps the text as the picture's key within its group.
    object.addString(utils::str::timestamp, std::to_string(timestamp));
    object.addString(utils::str::uri, uri());
    object.addString(utils::str::caption, caption);
    object.addBool(utils::str::isPictureUpdated, isUpdated());
    object.addBool(utils::str::isPictureCommentsUpdated, isCommentsUpdated());
    std::uint64_t commentTime = 0;
    std::string commentText;
    if (m_database->findLastCommentTimestamp(groupId, timestamp, commentTime, commentText)) {
        object.addString(utils::str::lastCommentTimestamp, std::to_string(commentTime));
        object.addString(utils::str::lastCommentText, commentText);
    }
    object.addBool(utils::str::favorite, favorite);
    if (picturePathFullsize) object.addString(utils::str::picturePathFullsize, *picturePathFullsize);
}

bool GroupPicture::prv_isLoadAllGroup(boost::optional<std::string> const& listId) {
    if (!listId) {
        ORV_LOG(2) << st_tag << "::loadAll(): No listId found in listContext; cannot load group pictures";
        return false;
    }
    if (listId->empty()) {
        ORV_LOG(3) << st_tag << "::loadAll: Received requestListAll with empty group uri";
        return false;
    }
    std::uint32_t const groupId = Group::getIdFromUri(*listId);
    if (groupId == 0) {
        ORV_LOG(3) << st_tag << "::loadAll() no groupId with groupUri=" << *listId;
        return false;
    }
    ORV_LOG(6) << st_tag << "::loadAll() groupId=" << groupId;
    return true;
}

std::ostream& operator<<(std::ostream& out, GroupPicture const& picture) {
    return out << "GroupPicture( picturePathThumbnail:" << utils::file::QuotedPath{picture.picturePathThumbnail}
               << " groupContactUri:" << picture.groupContactUri << " uri:" << picture.uri() << ")";
}

}  // namespace tuq::data
