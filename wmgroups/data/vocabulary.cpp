#include "wmgroups/data/vocabulary.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/utils/print.h"

#include <limits>

namespace tuq::data {

namespace listType {
std::string const Contact = "groupContact";
std::string const Global = "global";
std::string const Group = "group";
std::string const GroupConversation = "groupConversation";
std::string const GroupInvitationSent = "groupInvitationSent";
std::string const GroupMember = "groupMember";
std::string const GroupMessage = "groupMessage";
std::string const GroupPicture = "groupPicture";
std::string const GroupPictureComment = "groupPictureComment";
std::string const GroupRestore = "groupRestoreStatus";
std::string const GroupTaskItem = "groupListItem";
std::string const GroupTaskList = "groupList";
std::string const GroupTaskListComment = "groupListComment";
std::string const GroupUpdateItem = "groupUpdates";
std::string const PictureShareStatus = "groupPictureShareStatus";
std::string const GroupCalendar = "groupCalendarAppointment";
std::string const GroupEventUpcoming = "groupEventsUpcoming";
std::string const GroupInvitation = "groupInvitation";
}  // namespace listType

namespace responseName {
std::string const AdminPasswordResponse = "groupAdminRequestByPasswordResponse";
std::string const GroupPictureResizeForUploadResponse = "groupPictureResizeForUploadResponse";
std::string const GroupPictureShareResponse = "groupPictureShareResponse";
std::string const GroupQRCode = "GroupQRCode";
std::string const GroupQRCodeScanned = "groupQRCodeScannedResponse";
}  // namespace responseName

namespace {

std::int64_t constexpr st_max = std::numeric_limits<std::int64_t>::max();

// The index of the first equal name, or fallback.
std::uint32_t firstMatch(std::vector<std::string> const& names, std::string const& name, std::uint32_t fallback) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<std::uint32_t>(i);
    }
    return fallback;
}

}  // namespace

std::string const ErrorName = "ERROR";

namespace keepMessagesFor {
std::vector<std::string> const names = {"1 day",   "2 days",  "3 days",  "1 week",
                                        "2 weeks", "3 weeks", "1 month", "Forever"};
std::vector<std::int64_t> const ttls = {86400000,   172800000,  259200000,  604800000,
                                        1209600000, 1814400000, 2592000000, st_max};
std::uint32_t fromName(std::string const& name) {
    std::uint32_t number = firstMatch(names, name, Forever);
    ORV_LOG(6) << "TUQ::data::GroupConversation: Converting " << utils::escaped(name) << " to " << number;
    return number;
}
std::uint32_t fromTtl(std::int64_t ttl) {
    for (std::uint32_t i = Forever + 1; i-- > 0;) {
        if (ttls[i] <= ttl) return i;
    }
    return 0;
}
}  // namespace keepMessagesFor

namespace reminder {
std::vector<std::string> const names = {"Never",         "1 day before",   "2 days before",  "3 days before",
                                        "1 week before", "2 weeks before", "3 weeks before", "1 month before"};
std::vector<std::int64_t> const offsets = {st_max,    86400000,   172800000,  259200000,
                                           604800000, 1209600000, 1814400000, 2592000000};
std::uint32_t fromName(std::string const& name) { return firstMatch(names, name, 0); }
std::uint32_t fromOffset(std::int64_t offset) {
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] == offset) return static_cast<std::uint32_t>(i);
    }
    return 0;
}
}  // namespace reminder

namespace priority {
std::vector<std::string> const names = {"High", "Normal", "Low"};
std::uint32_t fromName(std::string const& name) { return firstMatch(names, name, 1); }
}  // namespace priority

namespace taskStatus {
std::vector<std::string> const names = {"Waiting", "Pending", "Completed", "Deferred"};
std::uint32_t fromName(std::string const& name) { return firstMatch(names, name, 1); }
}  // namespace taskStatus

namespace restoreState {
std::vector<std::string> const names = {"SharedGroupRecoveryRequestSent",
                                        "SharedGroupRecoveryResponseReceived",
                                        "NegotiatingReEntryWithDevice",
                                        "RecoveryFailedSuggestManualRetry",
                                        "RecoveryFailed",
                                        "RecoverySuccessful"};
std::string const& toName(std::uint32_t number) { return number < names.size() ? names[number] : ErrorName; }
}  // namespace restoreState

namespace updateType {
std::vector<std::string> const names = {
    "SomebodyNewJoinsTheGroup", "PicturePost",       "PictureCommentPost", "ListItemNew",
    "ListItemChange",           "ListItemCompleted", "ListItemDeleted",    "ListCommentPost",
    "PictureCaptionChange",     "CalendarEventNew",  "CalendarEventChange"};
std::string const& toName(std::uint32_t number) { return number < names.size() ? names[number] : ErrorName; }
}  // namespace updateType

std::vector<std::string> const PictureStatusStrings = {
    "Succeeded",         "FailedFileAccessError",  "FailedFileDoesNotExist", "FailedPictureTooBig",
    "FailedResizeError", "FailedWrongPictureType", "FailedStorageFull"};
std::string const PictureTransferSuccess = "Success";
std::string const PictureTransferInProgress = "InProgress";
std::string const PictureTransferFailedResize = "FailedResizeUnsuccessful";
std::string const PictureTransferFailedTransfer = "FailedServerOrTransmissionError";
std::string const QRCodeAttemptingToJoin = "AttemptingToJoin";
std::string const QRCodeAlreadyAMember = "AlreadyAMember";

namespace splatClear {
bool fromName(std::string const& name, Type& type) {
    static struct {
        char const* text;
        Type type;
    } const order[] = {
        {"Calendar", Calendar}, {"Chats", Chats}, {"Lists", Lists}, {"Pictures", Pictures}, {"Members", Members}};
    for (auto const& entry : order) {
        if (name == entry.text) {
            type = entry.type;
            return true;
        }
    }
    return false;
}
}  // namespace splatClear

}  // namespace tuq::data
