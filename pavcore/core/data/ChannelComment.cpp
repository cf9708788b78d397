#include "pavcore/core/data/ChannelComment.h"

#include "pavcore/core/data/channel/keys.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/json/Array.h"

#include <algorithm>

namespace pav::data {

std::string const ChannelComment::listType = "channelPostComment";

ChannelComment::ChannelComment(std::string const& externalId, std::string const& content,
                               std::string const& displayName, boost::optional<Uri> const& userUri, bool byOwner,
                               std::uint64_t timePosted, std::uint64_t timeUpdated)
    : m_externalId(externalId),
      m_content(content),
      m_displayName(displayName),
      m_userUri(userUri),
      m_byOwner(byOwner),
      m_timePosted(timePosted),
      m_timeUpdated(timeUpdated) {
    if (!core::channel::isValidExternalId(externalId)) {
        throw invalid_external_id(externalId);
    }
    m_id = core::channel::formatSequence(timePosted, externalId);
}

std::string ChannelComment::makeCommentListId(std::string const& channelExternalId, std::string const& postExternalId) {
    return Uri(Uri::Type::ChannelExternal, channelExternalId).text() + " " + postExternalId;
}

bool ChannelComment::parseCommentListId(std::string const& listId, std::string& channelExternalId,
                                        std::string& postExternalId) {
    auto const space = listId.find(' ');
    if (listId.size() < 3 || std::count(listId.begin(), listId.end(), ' ') != 1 || space == 0) {
        return false;
    }
    try {
        Uri const uri = Uri::parse(listId.substr(0, space));
        if (uri.type() != Uri::Type::ChannelExternal) {
            return false;
        }
        channelExternalId = uri.value();
        postExternalId = listId.substr(space + 1);
        return true;
    } catch (invalid_uri const&) {
        return false;
    }
}

void ChannelComment::writeJson(orv::json::Array& elements) const {
    auto element = elements.beginObject();
    element.addString("id", m_id);
    element.addString("externalId", m_externalId);
    element.addString("content", m_content);
    element.addString("displayName", m_displayName);
    if (m_userUri) {
        element.addString("userUri", m_userUri->text());
    }
    element.addBool("byOwner", m_byOwner);
    element.addQuoted("timePosted", m_timePosted);
    element.addQuoted("timeUpdated", m_timeUpdated);
}

}  // namespace pav::data
