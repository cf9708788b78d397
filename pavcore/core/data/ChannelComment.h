// A comment on a channel post as the server sent it; never stored, only shown.
#ifndef PAV_DATA_CHANNELCOMMENT_H
#define PAV_DATA_CHANNELCOMMENT_H

#include "pavcore/core/data/Uri.h"

#include <boost/optional.hpp>

#include <cstdint>
#include <string>

namespace orv::json {
class Array;
}

namespace pav::data {

class ChannelComment {
public:
    static std::string const listType;

    // Throws invalid_external_id.
    ChannelComment(std::string const& externalId, std::string const& content, std::string const& displayName,
                   boost::optional<Uri> const& userUri, bool byOwner, std::uint64_t timePosted,
                   std::uint64_t timeUpdated);

    // The id of a post's comment list: the channel's Uri, one space, the post's external id.
    static std::string makeCommentListId(std::string const& channelExternalId, std::string const& postExternalId);
    static bool parseCommentListId(std::string const& listId, std::string& channelExternalId,
                                   std::string& postExternalId);

    std::string const& externalId() const { return m_externalId; }
    std::string const& id() const { return m_id; }
    std::string const& content() const { return m_content; }
    std::string const& displayName() const { return m_displayName; }
    boost::optional<Uri> const& userUri() const { return m_userUri; }
    bool byOwner() const { return m_byOwner; }
    std::uint64_t timePosted() const { return m_timePosted; }
    std::uint64_t timeUpdated() const { return m_timeUpdated; }

    void writeJson(orv::json::Array& elements) const;

private:
    std::string m_externalId;
    std::string m_id;
    std::string m_content;
    std::string m_displayName;
    boost::optional<Uri> m_userUri;
    bool m_byOwner;
    std::uint64_t m_timePosted;
    std::uint64_t m_timeUpdated;
};

}  // namespace pav::data

#endif
