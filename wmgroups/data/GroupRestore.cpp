#include "wmgroups/data/GroupRestore.h"

#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"

#include <exception>

namespace tuq::data {

namespace {

char const st_tag[] = "TUQ::data::GroupRestore";
char const* const st_stateNames[] = {"SharedGroupRecoveryRequestSent",
                                     "SharedGroupRecoveryResponseReceived",
                                     "NegotiatingReEntryWithDevice",
                                     "RecoveryFailedSuggestManualRetry",
                                     "RecoveryFailed",
                                     "RecoverySuccessful",
                                     "ERROR"};

}  // namespace

std::string const GroupRestore::listType = "groupRestoreStatus";

char const* GroupRestore::stateName(std::uint32_t state) { return st_stateNames[state < Error ? state : Error]; }

void GroupRestore::writeJson(std::string& out) const {
    orv::json::Object object(out);
    object.addString("restoreStatusId", restoreStatusId);
    if (restoreState < Error) object.addString("state", stateName(restoreState));
    if (!groupName.empty()) object.addString("groupName", groupName);
}

void GroupRestore::prv_logLoaded(bool loaded) {
    if (loaded)
        ORV_LOG(6) << st_tag << "::loadAll() Successfully loaded all retryable groupRestores.";
    else
        ORV_LOG(2) << st_tag << "::loadAll() backupManager::getGroupRestores failed.";
}

bool GroupRestore::prv_readId(orv::json::parser::Object const& element, std::string& id) {
    try {
        id = element.get("restoreStatusId").asString();
        return true;
    } catch (std::exception const& e) {
        ORV_LOG(2) << st_tag << "::remove: Error parsing restoreStatusId from requestListRemove."
                   << " Exception - " << e.what() << ". Skipping remove...";
        return false;
    }
}

void GroupRestore::prv_logRemoveFailed(std::string const& id) {
    ORV_LOG(2) << st_tag << "::remove() backupManager::deleteGroupRestore failed. "
               << "groupRestoreStatusId=" << id;
}

}  // namespace tuq::data
