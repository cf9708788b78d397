#include "pavcore/core/data/FileTransfer.h"

#include "pavcore/core/data/PictureTransfer.h"
#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/detail/removeCompletedTransfers.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/data/files.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/Print.h"

#include <ostream>

namespace pav::data {

std::string const FileTransfer::listType = "fileTransfer";
std::string const& FileTransfer::Update::listType = FileTransfer::listType;

namespace {

char const className[] = "pav::data::FileTransfer";

char const* const stateNames[] = {"Offered", "Progressing", "Aborted", "Done"};
char const* const reasonNames[] = {"GeneralFailure",
                                   "LocalUnsupported",
                                   "RemoteUnsupported",
                                   "Declined",
                                   "LocalCancel",
                                   "RemoteCancel",
                                   "Expired",
                                   "TooLarge",
                                   "WriteError",
                                   "FileNotFound",
                                   "AccessDenied",
                                   "ReadError",
                                   "Timeout",
                                   "RemoteInterrupted",
                                   "TooMany",
                                   "ConversationEnded",
                                   "RemoteIdentityChanged",
                                   "TooManyMessages",
                                   "StorageFull",
                                   "StorageError"};

template <std::size_t N>
char const* nameOf(char const* const (&names)[N], std::int64_t value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[value] : nullptr;
}

std::string const loadColumns =
    "select   FT.FileTransferId,   FT.RemotePin,   FT.UserId,   FT.ParticipantId,   FT.ContactId,   FT.Incoming,"
    "   FT.State,   FT.AbortReason,   FT.Path,   FT.ContentType,   FT.Description,   FT.SuggestedFilename,"
    "   FT.TotalSize,   FT.BytesTransferred from   FileTransfers FT";

void addName(orv::json::Object& element, char const* key, char const* name) {
    if (name)
        element.addString(key, name);
    else
        element.addNull(key);
}

char const* statusName(FileTransfer::State::type state) {
    return state == FileTransfer::State::Offered ? "Request" : nameOf(stateNames, state);
}

}  // namespace

namespace detail {

std::string quotedPath(std::string const& path) {
    std::string out = "\"";
    for (char c : path) {
        if (c == '"' || c == '&') out += '&';
        out += c;
    }
    return out + "\"";
}

boost::optional<std::string> lastComponent(boost::optional<std::string> const& name) {
    if (!name) return boost::none;
    std::string::size_type const slash = name->find_last_of('/');
    std::string last = slash == std::string::npos ? *name : name->substr(slash + 1);
    if (last.empty()) return boost::none;
    return last;
}

}  // namespace detail

FileTransfer::Update& FileTransfer::Update::setState(State::type newState,
                                                     boost::optional<AbortReason::type> const& reason) {
    state = newState;
    if (newState == State::Aborted)
        abortReason = reason ? *reason : AbortReason::GeneralFailure;
    else
        abortReason = boost::none;
    return *this;
}

void FileTransfer::Update::writeJson(orv::json::Object& element) const {
    element.addString("id", std::to_string(id));
    if (path) element.addString("path", *path);
    if (totalSize) element.add("totalSize", *totalSize);
    if (bytesTransferred) element.add("currentSize", *bytesTransferred);
    if (state) {
        addName(element, "status", statusName(*state));
        if (abortReason) addName(element, "abortReason", nameOf(reasonNames, *abortReason));
    }
}

FileTransfer::FileTransfer(db::MasterDb& database) : database(database) {}

FileTransfer::FileTransfer(db::MasterDb& database, std::int64_t transferId) : database(database) {
    prv_load(transferId);
}

FileTransfer::FileTransfer(ListContext const& context, orv::json::parser::Object const& request)
    : database(context.database) {
    prv_load(request.get("id").asScalar().asInt64FromString());
}

FileTransfer::FileTransfer(db::MasterDb& database, PictureTransfer const& picture) : database(database) {
    orv::db::CachedStatement statement(
        database.m_database,
        "insert into FileTransfers (ConversationId, RemotePin, UserId, ParticipantId, ContactId, Incoming, State,\n"
        "  AbortReason, Path, ContentType, Description, SuggestedFilename, TotalSize, BytesTransferred)\n"
        "select ConversationId, RemotePin, UserId, ParticipantId, ContactId, Incoming, 0, null,\n"
        "  case when Incoming then null else Path end, ContentType, Description, SuggestedFilename, @totalSize, 0\n"
        "from FileTransfers where FileTransferId = @smallId;");
    orv::db::Executor executor(statement);
    orv::db::bindOptional(executor, "@totalSize", picture.largeAdvertisedSize);
    executor.bindInt64("@smallId", picture.small->id).run();
    if (executor.changes() == 0) throw not_found("No FileTransfer with id=" + std::to_string(picture.small->id));
    prv_load(database.m_database.lastInsertRowId());
}

void FileTransfer::prv_readRow(orv::db::Executor& row) {
    id = row.getInt64();
    remotePin = row.getPin();
    userUri = Uri(Uri::Type::User, static_cast<long long>(row.getInt64()));
    row.getOptionalInt64();
    row.getOptionalInt64();
    incoming = row.getBool();
    state = static_cast<State::type>(row.getInt64());
    auto reason = row.getOptionalInt64();
    abortReason = boost::none;
    if (reason) abortReason = static_cast<AbortReason::type>(*reason);
    path = row.getOptionalString();
    contentType = row.getString();
    description = row.getString();
    suggestedFilename = row.getOptionalString();
    totalSize = row.getOptionalUInt();
    bytesTransferred = row.getUInt();
}

void FileTransfer::prv_load(std::int64_t transferId) {
    orv::db::CachedStatement statement(database.m_database, loadColumns + " where FT.FileTransferId = @id;");
    orv::db::Executor executor(statement);
    executor.bindInt64("@id", transferId);
    if (!executor.nextRow()) throw not_found("No FileTransfer with id=" + std::to_string(transferId));
    prv_readRow(executor);
}

FileTransfer FileTransfer::create(db::MasterDb& database, std::int64_t conversationId, orv::pin::Pin const& remotePin,
                                  bool incoming, boost::optional<std::string> const& path,
                                  std::string const& contentType, std::string const& description,
                                  boost::optional<std::string> const& suggestedFilename,
                                  boost::optional<std::uint32_t> const& totalSize, State::type state,
                                  boost::optional<AbortReason::type> const& abortReason, std::uint32_t bytesTransferred,
                                  boost::optional<std::int64_t> const& remoteParticipantId) {
    FileTransfer transfer(database);
    transfer.remotePin = remotePin;
    transfer.incoming = incoming;
    transfer.path = path;
    transfer.contentType = contentType;
    transfer.description = description;
    transfer.suggestedFilename = suggestedFilename;
    transfer.totalSize = totalSize;
    transfer.state = state;
    if (state == State::Aborted) transfer.abortReason = abortReason ? *abortReason : AbortReason::GeneralFailure;
    transfer.bytesTransferred = bytesTransferred;
    std::int64_t participantId = 0, userId = 0;
    if (remoteParticipantId) {
        orv::db::CachedStatement statement(
            database.m_database,
            "select ParticipantId, UserId from Participants where ParticipantId = @id and "
            "ConversationId = @convId;");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", *remoteParticipantId).bindInt64("@convId", conversationId);
        if (!executor.nextRow())
            throw orv::db::db_error("Error finding remote participant " + std::to_string(*remoteParticipantId));
        participantId = executor.getInt64();
        userId = executor.getInt64();
    } else {
        orv::db::CachedStatement statement(
            database.m_database,
            "select   P.ParticipantId,   P.UserId from   Participants P   join UserPins UP     "
            "on (P.UserId = UP.UserId) where   P.ConversationId = @convId   and UP.Pin = "
            "@remotePin;");
        orv::db::Executor executor(statement);
        executor.bindInt64("@convId", conversationId);
        orv::db::bindPin(executor, "@remotePin", remotePin);
        if (!executor.nextRow()) throw orv::db::db_error("Error finding remote URI for " + remotePin.text());
        participantId = executor.getInt64();
        userId = executor.getInt64();
    }
    transfer.userUri = Uri(Uri::Type::User, static_cast<long long>(userId));
    orv::db::CachedStatement insert(
        database.m_database,
        "insert into FileTransfers (ConversationId, RemotePin, UserId, ParticipantId, ContactId, Incoming, State,\n"
        "  AbortReason, Path, ContentType, Description, SuggestedFilename, TotalSize, BytesTransferred)\n"
        "values (@convId, @remotePin, @userId, @participantId, null, @incoming, @state, @abortReason, @path,\n"
        "  @contentType, @description, @suggestedFilename, @totalSize, @bytesTransferred);");
    orv::db::Executor executor(insert);
    executor.bindInt64("@convId", conversationId);
    orv::db::bindPin(executor, "@remotePin", remotePin);
    executor.bindInt64("@userId", userId).bindInt64("@participantId", participantId).bindBool("@incoming", incoming);
    executor.bindInt64("@state", state);
    if (transfer.abortReason)
        executor.bindInt64("@abortReason", *transfer.abortReason);
    else
        executor.bindNull("@abortReason");
    orv::db::bindOptional(executor, "@path", path);
    executor.bindString("@contentType", contentType).bindString("@description", description);
    orv::db::bindOptional(executor, "@suggestedFilename", suggestedFilename);
    orv::db::bindOptional(executor, "@totalSize", totalSize);
    executor.bindUInt("@bytesTransferred", bytesTransferred).run();
    transfer.id = database.m_database.lastInsertRowId();
    return transfer;
}

bool FileTransfer::update(db::MasterDb& database, Update const& update) {
    try {
        // Without a new state the stored reason stays: a progress update must not erase why a transfer ended.
        orv::db::CachedStatement statement(
            database.m_database,
            "update FileTransfers set   State = coalesce(@state, State),   AbortReason =    case      when @state is "
            "not null        then @abortReason      else AbortReason    end,   Path = coalesce(@path, Path),   "
            "TotalSize = coalesce(@totalSize, TotalSize),   BytesTransferred = coalesce(@bytesTransferred, "
            "BytesTransferred) where   FileTransferId = @id;");
        orv::db::Executor executor(statement);
        if (update.state)
            executor.bindInt64("@state", *update.state);
        else
            executor.bindNull("@state");
        if (update.abortReason)
            executor.bindInt64("@abortReason", *update.abortReason);
        else
            executor.bindNull("@abortReason");
        orv::db::bindOptional(executor, "@path", update.path);
        orv::db::bindOptional(executor, "@totalSize", update.totalSize);
        orv::db::bindOptional(executor, "@bytesTransferred", update.bytesTransferred);
        executor.bindInt64("@id", update.id).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Can't update FileTransfer id=" << update.id << " with " << update << ": "
                   << e.what();
        return false;
    }
    return true;
}

bool FileTransfer::abort(AbortReason::type reason) {
    Update change(id);
    change.setState(State::Aborted, reason);
    if (!update(database, change)) return false;
    state = State::Aborted;
    abortReason = change.abortReason;
    return true;
}

bool FileTransfer::setPath(std::string const& newPath) {
    Update change(id);
    change.path = newPath;
    if (!update(database, change)) return false;
    path = newPath;
    return true;
}

namespace {

std::string const notInPicture =
    " left join PictureTransfers PT on (FT.FileTransferId = PT.SmallFileTransferId or FT.FileTransferId = "
    "PT.LargeFileTransferId)";

}  // namespace

bool FileTransfer::loadAll(ListContext const& context, List& transfers) {
    db::MasterDb& database = context.database;
    transfers.clear();
    try {
        orv::db::CachedStatement statement(database.m_database,
                                           loadColumns + notInPicture + " where PT.PictureTransferId is null;");
        orv::db::Executor executor(statement);
        while (executor.nextRow()) {
            std::unique_ptr<FileTransfer> transfer(new FileTransfer(database));
            transfer->prv_readRow(executor);
            transfers.push_back(std::move(transfer));
        }
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error retrieving FileTransfers: " << e.what();
        return false;
    }
    return true;
}

bool FileTransfer::abortUnfinished(db::MasterDb& database, AbortReason::type reason) {
    try {
        orv::db::CachedStatement statement(
            database.m_database,
            "update FileTransfers set  State = 2,  AbortReason = @abortReason where  State "
            "!= 2 and State != 3");
        orv::db::Executor executor(statement);
        executor.bindInt64("@abortReason", reason).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Can't mark unfinished FileTransfers as " << reason
                   << "; leaving them as is: " << e.what();
        return false;
    }
    return true;
}

bool FileTransfer::loadData(db::MasterDb& database, std::int64_t transferId, std::string& data) {
    try {
        orv::db::CachedStatement statement(database.m_database,
                                           "select   Data from   FileTransferData where   FileTransferId = @id");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", transferId);
        data = executor.requireRow().getBlob();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Can't get FileTransferData for id=" << transferId << ": " << e.what();
        return false;
    }
    return true;
}

bool FileTransfer::writeData(db::MasterDb& database, std::int64_t transferId, std::string const& data) {
    try {
        orv::db::CachedStatement statement(
            database.m_database,
            "insert or replace into FileTransferData  (FileTransferId,   Data) values  (@id,   @data)");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", transferId).bindBlob("@data", data.data(), data.size()).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Can't write FileTransferData for id=" << transferId << " of size=" << data.size()
                   << ": " << e.what();
        return false;
    }
    return true;
}

bool FileTransfer::removeData(db::MasterDb& database, boost::optional<std::int64_t> const& transferId) {
    try {
        orv::db::CachedStatement statement(
            database.m_database, "delete from   FileTransferData where   @id is null or FileTransferId = @id");
        orv::db::Executor executor(statement);
        orv::db::bindOptional(executor, "@id", transferId);
        executor.run();
    } catch (orv::db::db_error const& e) {
        if (transferId)
            ORV_LOG(2) << className << ": Can't remove FileTransferData for id=" << *transferId << ": " << e.what();
        else
            ORV_LOG(2) << className << ": Can't remove all FileTransferData: " << e.what();
        return false;
    }
    return true;
}

bool FileTransfer::removeCompleted(db::MasterDb& database, std::vector<RemovedId>& removedIds,
                                   std::vector<RemovedUri>& removedUsers, std::string const& directory,
                                   boost::optional<std::int64_t> const& transferId,
                                   boost::optional<orv::pin::Pin> const& pin,
                                   boost::optional<std::int64_t> const& conversationId) {
    detail::CompletedRemoval removal;
    removal.select =
        "select FT.FileTransferId, FT.UserId from FileTransfers FT\n"
        "  left join TextMessages T on FT.FileTransferId = T.FileTransferId\n" +
        notInPicture +
        "\nwhere T.FileTransferId is null and PT.PictureTransferId is null and FT.State in (2, 3)\n"
        "  and (@id is null or FT.FileTransferId = @id) and (@pin is null or FT.RemotePin = @pin)\n"
        "  and (@convId is null or FT.ConversationId = @convId);";
    removal.read = [](orv::db::Executor& row, detail::CompletedTransfers& found) {
        found.records.push_back(row.getInt64());
        found.fileTransfers.insert(found.records.back());
        found.users.insert(row.getInt64());
    };
    removal.texts = {className,
                     ": Can't remove completed FileTransfers; leaving them as is: ", ": Deleting auto-accepted file=",
                     ": Can't unlink received auto-accepted file=", " auto-accepted file(s)"};
    return detail::removeCompletedTransfers(database, removal, removedIds, removedUsers, directory, transferId, pin,
                                            conversationId);
}

void FileTransfer::removeOrphanedFiles(db::MasterDb& database, std::string const& directory) {
    files::removeOrphans(database, "FileTransfers", "FileTransferId", directory);
}

void FileTransfer::writeJson(orv::json::Object& element) const {
    element.addString("id", std::to_string(id));
    element.addBool("incoming", incoming);
    element.addString("contentType", contentType);
    element.addString("description", description);
    if (auto name = detail::lastComponent(suggestedFilename)) element.addString("suggestedFilename", *name);
    element.add("currentSize", bytesTransferred);
    element.addString("userUri", userUri.text());
    if (abortReason) addName(element, "abortReason", nameOf(reasonNames, *abortReason));
    if (path) element.addString("path", *path);
    if (totalSize) element.add("totalSize", *totalSize);
    addName(element, "status", statusName(state));
}

std::ostream& operator<<(std::ostream& out, FileTransfer const& transfer) {
    return out << className << "[" << transfer.id << " " << transfer.userUri
               << (transfer.incoming ? " Incoming " : " Outgoing ") << transfer.state << "]";
}

std::ostream& operator<<(std::ostream& out, FileTransfer::State::type state) {
    if (char const* name = nameOf(stateNames, state)) return out << name;
    return orv::string::printEnumCode(out, state);
}

std::ostream& operator<<(std::ostream& out, FileTransfer::AbortReason::type reason) {
    if (char const* name = nameOf(reasonNames, reason)) return out << name;
    return orv::string::printEnumCode(out, reason);
}

std::ostream& operator<<(std::ostream& out, FileTransfer::Update const& update) {
    std::string text;
    {
        orv::json::Object element(text);
        update.writeJson(element);
    }
    return out << text;
}

}  // namespace pav::data
