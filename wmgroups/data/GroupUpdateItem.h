// One entry of a group's activity feed (list "groupUpdates"): kept on this phone only, as a record
// of the group's "#UPDATES" table whose value is the tagged encoding below.
#ifndef TUQ_DATA_GROUPUPDATEITEM_H
#define TUQ_DATA_GROUPUPDATEITEM_H

#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tuq::data {

class GroupUpdateItem {
public:
    enum UpdateType : std::uint32_t {
        SomebodyNewJoinsTheGroup = 0,
        PicturePost = 1,
        PictureCommentPost = 2,
        ListItemNew = 3,
        ListItemChange = 4,
        ListItemCompleted = 5,
        ListItemDeleted = 6,
        ListCommentPost = 7,
        PictureCaptionChange = 8,
        CalendarEventNew = 9,
        CalendarEventChange = 10,
        Error = 11,
    };
    using Bytes = std::vector<std::uint8_t>;
    using Text = boost::optional<std::string>;
    // The display name of a contact; not encoded.
    using NameResolver = std::function<std::string(orv::pin::Pin const&)>;

    static std::string const listType;

    GroupUpdateItem(NameResolver resolver, std::uint64_t timestamp, std::string updateId, std::uint32_t updateType,
                    std::string contactUri, orv::pin::Pin contactPin, Text itemId = boost::none,
                    Text messageId = boost::none, Text groupListUri = boost::none, Text pictureUri = boost::none,
                    Text calendarAppointmentUri = boost::none, Text name = boost::none, Text itemName = boost::none,
                    bool isUnread = true);

    // The name of a type; "ERROR" past the table.
    static std::string const& typeName(std::uint32_t type);

    Bytes toByteVector() const;
    // None, after a log line, when the bytes do not decode; updateId is left empty (it is the key).
    static std::unique_ptr<GroupUpdateItem> fromByteVector(Bytes const& bytes, NameResolver resolver);
    // Without a resolver std::bad_function_call passes to the caller.
    void writeJson(std::string& out) const;

    // requestListAll of "groupUpdates"; listId is the group URI.
    template <typename GroupUpdateManager>
    static bool loadAll(GroupUpdateManager& manager, boost::optional<std::string> const& listId,
                        std::vector<std::unique_ptr<GroupUpdateItem>>& out) {
        std::uint32_t groupId = 0;
        return prv_loadAllGroupId(listId, groupId) && manager.getUpdates(groupId, out);
    }

    std::uint64_t timestamp;
    std::string updateId;
    std::uint32_t updateType;
    std::string contactUri;
    orv::pin::Pin contactPin;
    bool isUnread;
    Text itemId;
    Text messageId;
    Text groupListUri;
    Text pictureUri;
    Text calendarAppointmentUri;
    Text name;
    Text itemName;

private:
    // The group id the list id names; false, logged, without a list id.
    static bool prv_loadAllGroupId(boost::optional<std::string> const& listId, std::uint32_t& groupId);

    NameResolver m_resolver;
};

}  // namespace tuq::data

#endif
