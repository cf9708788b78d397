#include "wmgroups/data/GroupTaskList.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/uri.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/vocabulary.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/str.h"

#include <cstdlib>

namespace tuq::data {

namespace {
char const st_tag[] = "TUQ::data::GroupTaskList";
}

std::string const GroupTaskList::listType = "groupList";

GroupTaskList::GroupTaskList(database::DatabaseManager& database, std::uint32_t groupId_, std::string name_)
    : groupId(groupId_), name(std::move(name_)), m_database(&database) {}

std::string GroupTaskList::makeUri(std::uint32_t groupId, std::string const& name) {
    std::string text = utils::Uri::tuqPrefix + utils::Uri::typeStr_groupList + "/" + std::to_string(groupId) + "-";
    orv::string::uri::encode(text, name);
    return text;
}

std::uint32_t GroupTaskList::groupIdFromText(std::string const& text) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    unsigned long long const number = std::strtoull(text.c_str(), nullptr, 10);
    return number > UINT32_MAX ? 0 : static_cast<std::uint32_t>(number);
}

bool GroupTaskList::isUpdated() const {
    if (!m_isUpdated) m_isUpdated = m_database->getNotification(uri(), groupId);
    return *m_isUpdated;
}

bool GroupTaskList::isCommentsUpdated() const {
    if (!m_isCommentsUpdated)
        m_isCommentsUpdated =
            m_database->getNotification(uri() + database::SplatTableRecordKeySuffix::Comment, groupId);
    return *m_isCommentsUpdated;
}

void GroupTaskList::writeJson(std::string& out) const {
    orv::json::Object object(out);
    object.addString(utils::str::name, name);
    object.addBool(utils::str::isListCommentsUpdated, isCommentsUpdated());
    object.addString(utils::str::uri, uri());
    object.addBool(utils::str::isListUpdated, isUpdated());
}

std::uint32_t GroupTaskList::prv_loadAllGroupId(boost::optional<std::string> const& listId) {
    if (!listId) {
        ORV_LOG(2) << st_tag << "::loadAll(): No listId found in listContext; cannot load group tasks ";
        return 0;
    }
    std::uint32_t const groupId = Group::getIdFromUri(*listId);
    if (groupId == 0) {
        ORV_LOG(3) << st_tag << "::loadAll() no groupId with groupUri=" << *listId;
        return 0;
    }
    ORV_LOG(6) << st_tag << "::loadAll() groupId=" << groupId;
    return groupId;
}

}  // namespace tuq::data
