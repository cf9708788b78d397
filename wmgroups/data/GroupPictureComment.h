// One comment on a shared picture (list "groupPictureComment"): a record of the picture's
// "PHOTOS:K:" table keyed by the lower-case hexadecimal time, "/" and the author's PIN, valued by
// the text.
#ifndef TUQ_DATA_GROUPPICTURECOMMENT_H
#define TUQ_DATA_GROUPPICTURECOMMENT_H

#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace tuq::database {
class Record;
}

namespace tuq::data {

class GroupPictureComment {
public:
    static std::string const listType;

    GroupPictureComment(std::uint64_t timestamp, orv::pin::Pin const& author, std::string message);

    // None (logged) for a value that is not text or a key without "/".
    static std::unique_ptr<GroupPictureComment> fromRecord(database::Record const& record);
    database::Record toRecord() const;
    static std::string makeMessageId(std::uint64_t timestamp, orv::pin::Pin const& author);

    void writeJson(std::string& out) const;

    // requestListAll of "groupPictureComment"; listId is the picture URI.
    template <typename PictureManager>
    static bool loadAll(PictureManager& manager, boost::optional<std::string> const& listId,
                        std::vector<GroupPictureComment>& out) {
        return prv_hasLoadAllListId(listId) && manager.findAllPictureComments(*listId, out);
    }

    std::uint64_t timestamp;
    std::string senderUri;
    std::string messageId;
    std::string message;

private:
    // False, logged, without a list id.
    static bool prv_hasLoadAllListId(boost::optional<std::string> const& listId);
};

std::ostream& operator<<(std::ostream& out, GroupPictureComment const& comment);

}  // namespace tuq::data

#endif
