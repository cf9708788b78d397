// The UI's requests of the group recovery: the manual retry and the "groupRestoreStatus" list.
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/BackupManager.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/HandleRequest.h"
#include "wmgroups/core/HandleRequestGuard.h"
#include "wmgroups/core/ListMessage.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/data/GroupRestore.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/str.h"

#include <vector>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::HandleRequest";

// A request element echoed as it was received.
struct Echo {
    orv::json::parser::Object const* element;
    void writeJson(std::string& out) const { element->write(out); }
};

}  // namespace

bool HandleRequest::groupRestoreManualRetry() {
    std::string const id = requiredText(m_parameters, "restoreStatusId");
    m_core.getBackupManager().groupRestoreManualRetry(id);
    return true;
}

bool HandleRequest::prv_listAllRestores(std::string const& type, boost::optional<std::string> const& listId) {
    if (type != data::GroupRestore::listType) return false;
    std::vector<data::GroupRestore> restores;
    bool const loaded = guardedStep([&] {
        if (!data::GroupRestore::loadAll(m_core.getBackupManager(), restores)) return false;
        auto source = ResponseManager::emitter(restores);
        m_core.getResponseManager().sendListMessage(type, protocol::ListMessage::listAll, source, m_context.cookie,
                                                    listId, m_context.from);
        return true;
    });
    if (!loaded) ORV_LOG(2) << st_tag << ": listAll(" << type << ") handling error";
    return true;
}

bool HandleRequest::prv_listRemoveRestores(std::string const& type, boost::optional<std::string> const& listId) {
    if (type != data::GroupRestore::listType) return false;
    std::vector<Echo> removed;
    for (orv::json::parser::Value const& element : m_parameters.get(utils::str::elements).asArray()) {
        if (guardedStep([&] { return data::GroupRestore::remove(m_core.getBackupManager(), element.asObject()); }))
            removed.push_back(Echo{&element.asObject()});
    }
    if (!removed.empty()) {
        guardedStep([&] {
            auto source = ResponseManager::emitter(removed);
            return m_core.getResponseManager().sendListMessage(type, protocol::ListMessage::listRemove, source,
                                                               m_context.cookie, listId, m_context.from);
        });
    }
    return true;
}

}  // namespace tuq::core
