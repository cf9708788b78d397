// Progress of one group being restored after the phone was wiped or replaced: one row of
// RestoreTable, shown to the UI as list "groupRestoreStatus".
#ifndef TUQ_DATA_GROUPRESTORE_H
#define TUQ_DATA_GROUPRESTORE_H

#include <cstdint>
#include <string>
#include <vector>

namespace orv::json::parser {
class Object;
}

namespace tuq::data {

struct GroupRestore {
    enum state : std::uint32_t {
        SharedGroupRecoveryRequestSent = 0,
        SharedGroupRecoveryResponseReceived = 1,
        NegotiatingReEntryWithDevice = 2,
        RecoveryFailedSuggestManualRetry = 3,
        RecoveryFailed = 4,
        RecoverySuccessful = 5,
        // Only in the listRemove of a deleted row.
        Error = 6,
    };

    static std::string const listType;
    // The UI's name of a state; 6 and every value above it give "ERROR".
    static char const* stateName(std::uint32_t state);

    // The backup manager's retryable restores (stalled ones are reset first).
    template <typename BackupManager>
    static bool loadAll(BackupManager& backup, std::vector<GroupRestore>& out) {
        bool const loaded = backup.getGroupRestores(out);
        prv_logLoaded(loaded);
        return loaded;
    }
    // One element of a requestListRemove: the backup manager deletes the restore and tells the UI.
    template <typename BackupManager>
    static bool remove(BackupManager& backup, orv::json::parser::Object const& element) {
        std::string id;
        if (!prv_readId(element, id)) return false;
        bool const removed = backup.deleteGroupRestore(id, true);
        if (!removed) prv_logRemoveFailed(id);
        return removed;
    }

    // "restoreStatusId"; "state" unless the state is 6; "groupName" only when not empty.
    void writeJson(std::string& out) const;

    std::string restoreStatusId;
    std::string groupName;
    std::string groupUniqueName;
    std::uint32_t restoreState = SharedGroupRecoveryRequestSent;
    std::uint32_t previousState = SharedGroupRecoveryRequestSent;

private:
    static void prv_logLoaded(bool loaded);
    static bool prv_readId(orv::json::parser::Object const& element, std::string& id);
    static void prv_logRemoveFailed(std::string const& id);
};

}  // namespace tuq::data

#endif
