#include "pavcore/core/data/PictureTransfer.h"

#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/detail/removeCompletedTransfers.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"

#include <boost/filesystem/path.hpp>

#include <ostream>
#include <sstream>

namespace pav::data {

std::string const PictureTransfer::listType = "picture";
std::string const& PictureTransfer::Update::listType = PictureTransfer::listType;

namespace {

char const className[] = "pav::data::PictureTransfer";
std::string const loadColumns =
    "select   PT.PictureTransferId,   PT.SmallFileTransferId,   PT.LargeFileTransferId,   PT.LargeUri,"
    "   PT.LargeAdvertisedSize from   PictureTransfers PT";

void bindId(orv::db::Executor& executor, void const* key) {
    executor.bindInt64("@key", *static_cast<std::int64_t const*>(key));
}
void bindText(orv::db::Executor& executor, void const* key) {
    executor.bindString("@key", *static_cast<std::string const*>(key));
}

std::string path(std::string const& directory, std::int64_t id) {
    return (boost::filesystem::path(directory) / std::to_string(id)).string();
}

}  // namespace

PictureTransfer::PictureTransfer(db::MasterDb& database) : database(database) {}

void PictureTransfer::prv_readRow(orv::db::Executor& row) {
    id = row.getInt64();
    std::int64_t const smallId = row.getInt64();
    auto largeId = row.getOptionalInt64();
    largeUri = row.getOptionalString();
    largeAdvertisedSize = row.getOptionalUInt();
    small.reset(new FileTransfer(database, smallId));
    large.reset();
    if (largeId) large.reset(new FileTransfer(database, *largeId));
}

void PictureTransfer::prv_loadWhere(std::string const& where, std::string const& notFound,
                                    void (*bind)(orv::db::Executor&, void const*), void const* key) {
    orv::db::CachedStatement statement(database.m_database, loadColumns + " where " + where + ";");
    orv::db::Executor executor(statement);
    bind(executor, key);
    if (!executor.nextRow()) throw not_found(notFound);
    prv_readRow(executor);
}

PictureTransfer::PictureTransfer(db::MasterDb& database, std::int64_t pictureId) : database(database) {
    prv_loadWhere("PT.PictureTransferId = @key", "No PictureTransfer with id=" + std::to_string(pictureId), &bindId,
                  &pictureId);
}

PictureTransfer::PictureTransfer(ListContext const& context, orv::json::parser::Object const& request)
    : PictureTransfer(context.database, request.get("id").asScalar().asInt64FromString()) {}

PictureTransfer::PictureTransfer(db::MasterDb& database, std::string const& uri) : database(database) {
    prv_loadWhere("PT.LargeUriOutKey = @key and PT.LargeUri = @key", "No PictureTransfer with largeUri=" + uri,
                  &bindText, &uri);
}

PictureTransfer PictureTransfer::create(db::MasterDb& database, std::int64_t smallId,
                                        boost::optional<std::int64_t> const& largeId,
                                        boost::optional<std::string> const& largeUri,
                                        boost::optional<std::uint32_t> const& largeAdvertisedSize) {
    PictureTransfer picture(database);
    picture.small.reset(new FileTransfer(database, smallId));
    if (largeId) picture.large.reset(new FileTransfer(database, *largeId));
    picture.largeUri = largeUri;
    picture.largeAdvertisedSize = largeAdvertisedSize;
    orv::db::CachedStatement statement(
        database.m_database,
        "insert into PictureTransfers (SmallFileTransferId, LargeFileTransferId, LargeUri, LargeAdvertisedSize,\n"
        "  LargeUriOutKey) values (@smallId, @largeId, @largeUri, @largeSize, @outKey);");
    orv::db::Executor executor(statement);
    executor.bindInt64("@smallId", smallId);
    orv::db::bindOptional(executor, "@largeId", largeId);
    orv::db::bindOptional(executor, "@largeUri", largeUri);
    orv::db::bindOptional(executor, "@largeSize", largeAdvertisedSize);
    orv::db::bindOptional(executor, "@outKey", picture.small->incoming ? boost::optional<std::string>() : largeUri);
    executor.run();
    picture.id = database.m_database.lastInsertRowId();
    return picture;
}

bool PictureTransfer::loadAll(ListContext const& context, List& pictures) {
    db::MasterDb& database = context.database;
    pictures.clear();
    try {
        orv::db::CachedStatement statement(database.m_database, loadColumns + ";");
        orv::db::Executor executor(statement);
        while (executor.nextRow()) {
            std::unique_ptr<PictureTransfer> picture(new PictureTransfer(database));
            picture->prv_readRow(executor);
            pictures.push_back(std::move(picture));
        }
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error retrieving PictureTransfers: " << e.what();
        return false;
    }
    return true;
}

std::int64_t PictureTransfer::conversationId(db::MasterDb& database, std::int64_t pictureId) {
    try {
        orv::db::CachedStatement statement(
            database.m_database,
            "select   T.ConversationId from   TextMessages T where   T.PictureTransferId = @id limit 1");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", pictureId);
        return executor.nextRow() ? executor.getInt64() : 0;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Can't find Conversation id for pictureTransferId=" << pictureId << ": "
                   << e.what();
        return 0;
    }
}

bool PictureTransfer::higherQualityAvailable() const {
    return small->state == FileTransfer::State::Done && largeUri && largeAdvertisedSize && !large;
}

FileTransfer* PictureTransfer::setLargeTransfer() {
    if (!higherQualityAvailable()) {
        ORV_LOG(2) << *this << ": Can't create large picture request record in current state";
        return nullptr;
    }
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        std::unique_ptr<FileTransfer> created(new FileTransfer(database, *this));
        orv::db::CachedStatement statement(
            database.m_database,
            "update PictureTransfers set   LargeFileTransferId = @largeFileTransferId where   PictureTransferId = @id");
        orv::db::Executor executor(statement);
        executor.bindInt64("@largeFileTransferId", created->id).bindInt64("@id", id).run();
        transaction.commit();
        large = std::move(created);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Can't create FileTransfer for large picture: " << e.what();
        return nullptr;
    }
    return large.get();
}

bool PictureTransfer::removeCompleted(db::MasterDb& database, std::vector<RemovedId>& removedIds,
                                      std::vector<RemovedUri>& removedUsers, std::string const& directory,
                                      boost::optional<std::int64_t> const& pictureId,
                                      boost::optional<orv::pin::Pin> const& pin,
                                      boost::optional<std::int64_t> const& conversationId) {
    detail::CompletedRemoval removal;
    removal.select =
        "select PT.PictureTransferId, PT.SmallFileTransferId, PT.LargeFileTransferId, S.UserId\n"
        "from PictureTransfers PT\n"
        "  join FileTransfers S on S.FileTransferId = PT.SmallFileTransferId\n"
        "  left join FileTransfers L on L.FileTransferId = PT.LargeFileTransferId\n"
        "  left join TextMessages T on PT.PictureTransferId = T.PictureTransferId\n"
        "where T.PictureTransferId is null and S.State in (2, 3)\n"
        "  and (PT.LargeFileTransferId is null or L.State in (2, 3))\n"
        "  and (@id is null or PT.PictureTransferId = @id) and (@pin is null or S.RemotePin = @pin)\n"
        "  and (@convId is null or S.ConversationId = @convId);";
    removal.read = [](orv::db::Executor& row, detail::CompletedTransfers& found) {
        found.records.push_back(row.getInt64());
        found.fileTransfers.insert(row.getInt64());
        if (auto largeId = row.getOptionalInt64()) found.fileTransfers.insert(*largeId);
        found.users.insert(row.getInt64());
    };
    removal.deleteRecords = [](db::MasterDb& database, std::vector<std::int64_t> const& pictures) {
        for (std::int64_t id : pictures) {
            orv::db::CachedStatement statement(database.m_database,
                                               "delete from PictureTransfers where PictureTransferId = @id");
            orv::db::Executor executor(statement);
            executor.bindInt64("@id", id).run();
        }
    };
    removal.texts = {
        className, ": Can't remove completed PictureTransfer(s); leaving them as is: ",
        ": Deleting associated picture file=", ": Can't unlink received picture file=", " picture file(s)"};
    return detail::removeCompletedTransfers(database, removal, removedIds, removedUsers, directory, pictureId, pin,
                                            conversationId);
}

PictureTransfer::Update::Update(db::MasterDb& database, std::int64_t pictureId, FileTransfer::Update const& update) {
    {
        orv::json::Object element(json);
        if (update.bytesTransferred && !update.state && !update.abortReason && !update.path && !update.totalSize) {
            kind = listChange;
            element.addString("id", std::to_string(pictureId));
            element.add("currentSize", *update.bytesTransferred);
        } else {
            kind = listElements;
            PictureTransfer(database, pictureId).writeJson(element);
        }
    }
}

void PictureTransfer::writeJson(orv::json::Object& element) const {
    using State = FileTransfer::State;
    FileTransfer const& current = large ? *large : *small;
    element.addString("id", std::to_string(id));
    element.addBool("incoming", small->incoming);
    element.addString("userUri", small->userUri.text());
    element.addBool("higherQualityAvailable", higherQualityAvailable());
    if (auto name = detail::lastComponent(small->suggestedFilename)) element.addString("suggestedFilename", *name);
    bool const success = large ? true : small->state == State::Done;
    element.addBool("success", success);
    if (success) {
        FileTransfer const& sized = large && large->state == State::Done ? *large : *small;
        if (sized.totalSize) element.add("successfulSize", *sized.totalSize);
    }
    if (large && !large->incoming && largeUri) element.addBool("higherQualityRequestReceived", true);
    element.addString("contentType", current.contentType);
    element.addString("description", current.description);
    switch (current.state) {
    case State::Progressing: element.addString("status", "Progressing"); break;
    case State::Offered: element.addString("status", large && largeUri ? "RequestHigherQuality" : "RequestSend"); break;
    case State::Done:
    case State::Aborted: element.addString("status", "Idle"); break;
    default: element.addNull("status"); break;
    }
    if (current.state == State::Progressing) {
        if (current.totalSize) element.add("totalSize", *current.totalSize);
        element.add("currentSize", current.bytesTransferred);
    }
    if (current.state == State::Aborted) {
        std::ostringstream reason;
        if (current.abortReason) reason << *current.abortReason;
        if (current.abortReason)
            element.addString("mostRecentError", reason.str());
        else
            element.addNull("mostRecentError");
    }
    if (!small->incoming) {
        element.addString("smallestPicturePath", path(database.m_autoReceiveDirectory, small->id));
        boost::optional<std::string> largest = large && large->path ? large->path : small->path;
        if (largest) element.addString("largestPicturePath", *largest);
    } else {
        bool const smallDone = small->state == State::Done;
        if (smallDone && small->path) element.addString("smallestPicturePath", *small->path);
        if (large && large->state == State::Done) {
            if (large->path) element.addString("largestPicturePath", *large->path);
        } else if (smallDone && small->path) {
            element.addString("largestPicturePath", *small->path);
        }
    }
}

std::ostream& operator<<(std::ostream& out, PictureTransfer const& picture) {
    out << className << "[" << picture.id << " " << picture.small->userUri
        << (picture.small->incoming ? " Incoming" : " Outgoing") << " smallId=" << picture.small->id;
    if (picture.large) out << " largeId=" << picture.large->id;
    return out << "]";
}

}  // namespace pav::data
