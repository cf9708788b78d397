// A picture in up to two sizes, each a file transfer (list "picture").
#ifndef PAV_DATA_PICTURETRANSFER_H
#define PAV_DATA_PICTURETRANSFER_H

#include "pavcore/core/data/FileTransfer.h"
#include "pavcore/core/data/ListContext.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace pav::data {

class PictureTransfer {
public:
    // A change prepared for the UI: the JSON text and the kind of list message.
    struct Update {
        static std::string const& listType;
        static constexpr int listElements = 1;
        static constexpr int listChange = 3;

        Update(db::MasterDb& database, std::int64_t pictureId, FileTransfer::Update const& update);

        std::string json;
        int kind;
    };
    using List = std::vector<std::unique_ptr<PictureTransfer>>;

    static std::string const listType;

    static PictureTransfer create(db::MasterDb& database, std::int64_t smallId,
                                  boost::optional<std::int64_t> const& largeId,
                                  boost::optional<std::string> const& largeUri,
                                  boost::optional<std::uint32_t> const& largeAdvertisedSize);
    // not_found when missing.
    PictureTransfer(db::MasterDb& database, std::int64_t id);
    PictureTransfer(ListContext const& context, orv::json::parser::Object const& request);
    // The outgoing picture offered under the large URI; not_found otherwise.
    PictureTransfer(db::MasterDb& database, std::string const& largeUri);

    static bool loadAll(ListContext const& context, List& pictures);
    // 0 when no message shows the picture.
    static std::int64_t conversationId(db::MasterDb& database, std::int64_t id);
    bool higherQualityAvailable() const;
    // The new large transfer, owned by the picture; null when not available or on failure.
    FileTransfer* setLargeTransfer();
    // Runs in a transaction of its own: the caller must hold none.
    static bool removeCompleted(db::MasterDb& database, std::vector<RemovedId>& removedIds,
                                std::vector<RemovedUri>& removedUsers, std::string const& directory,
                                boost::optional<std::int64_t> const& id = boost::none,
                                boost::optional<orv::pin::Pin> const& pin = boost::none,
                                boost::optional<std::int64_t> const& conversationId = boost::none);

    void writeJson(orv::json::Object& element) const;

    db::MasterDb& database;
    std::int64_t id = 0;
    std::unique_ptr<FileTransfer> small;
    std::unique_ptr<FileTransfer> large;
    boost::optional<std::string> largeUri;
    boost::optional<std::uint32_t> largeAdvertisedSize;

private:
    explicit PictureTransfer(db::MasterDb& database);
    void prv_loadWhere(std::string const& where, std::string const& notFound,
                       void (*bind)(orv::db::Executor&, void const*), void const* key);
    void prv_readRow(orv::db::Executor& row);
};

std::ostream& operator<<(std::ostream& out, PictureTransfer const& picture);

}  // namespace pav::data

#endif
