// One file offered to or by a participant of a conversation (list "fileTransfer").
#ifndef PAV_DATA_FILETRANSFER_H
#define PAV_DATA_FILETRANSFER_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Uri.h"
#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}
namespace orv::json {
class Object;
}
namespace orv::json::parser {
class Object;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class PictureTransfer;
struct RemovedId;
struct RemovedUri;

class FileTransfer {
public:
    struct State {
        enum type : std::int32_t { Offered = 0, Progressing = 1, Aborted = 2, Done = 3 };
    };
    struct AbortReason {
        enum type : std::int32_t {
            GeneralFailure = 0,
            LocalUnsupported = 1,
            RemoteUnsupported = 2,
            Declined = 3,
            LocalCancel = 4,
            RemoteCancel = 5,
            Expired = 6,
            TooLarge = 7,
            WriteError = 8,
            FileNotFound = 9,
            AccessDenied = 10,
            ReadError = 11,
            Timeout = 12,
            RemoteInterrupted = 13,
            TooMany = 14,
            ConversationEnded = 15,
            RemoteIdentityChanged = 16,
            TooManyMessages = 17,
            // This phone's own storage: full, or failing.
            StorageFull = 18,
            StorageError = 19,
        };
    };

    struct Update {
        static std::string const& listType;

        explicit Update(std::int64_t id) : id(id) {}
        // Aborted takes the reason (GeneralFailure when none); any other state clears it.
        Update& setState(State::type state, boost::optional<AbortReason::type> const& reason = boost::none);
        void writeJson(orv::json::Object& element) const;

        std::int64_t id;
        boost::optional<State::type> state;
        boost::optional<AbortReason::type> abortReason;
        boost::optional<std::string> path;
        boost::optional<std::uint32_t> totalSize;
        boost::optional<std::uint32_t> bytesTransferred;
    };
    using List = std::vector<std::unique_ptr<FileTransfer>>;

    static std::string const listType;

    // Throws orv::db::db_error "Error finding remote URI for " + PIN when the PIN is no participant's.
    // A remote participant given by id (a user without a PIN) is looked up by that id instead.
    static FileTransfer create(db::MasterDb& database, std::int64_t conversationId, orv::pin::Pin const& remotePin,
                               bool incoming, boost::optional<std::string> const& path, std::string const& contentType,
                               std::string const& description, boost::optional<std::string> const& suggestedFilename,
                               boost::optional<std::uint32_t> const& totalSize, State::type state,
                               boost::optional<AbortReason::type> const& abortReason, std::uint32_t bytesTransferred,
                               boost::optional<std::int64_t> const& remoteParticipantId = boost::none);
    // not_found when missing.
    FileTransfer(db::MasterDb& database, std::int64_t id);
    FileTransfer(ListContext const& context, orv::json::parser::Object const& request);
    // The large transfer of a picture: a copy of its small one, Offered, sized as advertised.
    FileTransfer(db::MasterDb& database, PictureTransfer const& picture);

    static bool update(db::MasterDb& database, Update const& update);
    bool abort(AbortReason::type reason);
    bool setPath(std::string const& path);
    static bool loadAll(ListContext const& context, List& transfers);
    static bool abortUnfinished(db::MasterDb& database, AbortReason::type reason);
    static bool loadData(db::MasterDb& database, std::int64_t id, std::string& data);
    static bool writeData(db::MasterDb& database, std::int64_t id, std::string const& data);
    static bool removeData(db::MasterDb& database, boost::optional<std::int64_t> const& id);
    // Ended transfers that nothing shows; their files are unlinked once the deletion is committed.
    static bool removeCompleted(db::MasterDb& database, std::vector<RemovedId>& removedIds,
                                std::vector<RemovedUri>& removedUsers, std::string const& directory,
                                boost::optional<std::int64_t> const& id = boost::none,
                                boost::optional<orv::pin::Pin> const& pin = boost::none,
                                boost::optional<std::int64_t> const& conversationId = boost::none);
    static void removeOrphanedFiles(db::MasterDb& database, std::string const& directory);

    void writeJson(orv::json::Object& element) const;

    db::MasterDb& database;
    std::int64_t id = 0;
    Uri userUri;
    orv::pin::Pin remotePin;
    bool incoming = false;
    State::type state = State::Offered;
    boost::optional<AbortReason::type> abortReason;
    boost::optional<std::string> path;
    std::string contentType;
    std::string description;
    boost::optional<std::string> suggestedFilename;
    boost::optional<std::uint32_t> totalSize;
    std::uint32_t bytesTransferred = 0;

private:
    explicit FileTransfer(db::MasterDb& database);
    void prv_load(std::int64_t id);
    void prv_readRow(orv::db::Executor& row);
};

std::ostream& operator<<(std::ostream& out, FileTransfer const& transfer);
std::ostream& operator<<(std::ostream& out, FileTransfer::State::type state);
std::ostream& operator<<(std::ostream& out, FileTransfer::AbortReason::type reason);
std::ostream& operator<<(std::ostream& out, FileTransfer::Update const& update);

namespace detail {
// A path for the log: between double quotes, a double quote or ampersand preceded by an ampersand.
std::string quotedPath(std::string const& path);
// The last path component of a suggested file name, when it is not empty.
boost::optional<std::string> lastComponent(boost::optional<std::string> const& name);
}  // namespace detail

}  // namespace pav::data

#endif
