// List and response names of the groups service's UI messages, and the enumerations whose names
// travel as JSON text. Each enumeration is an array of names indexed by its number, read back by
// the first equal name. The record classes refer to these under their own names.
#ifndef TUQ_DATA_VOCABULARY_H
#define TUQ_DATA_VOCABULARY_H

#include <cstdint>
#include <string>
#include <vector>

namespace tuq::data {

namespace listType {
extern std::string const Contact;
extern std::string const Global;
extern std::string const Group;
extern std::string const GroupConversation;
extern std::string const GroupInvitationSent;
extern std::string const GroupMember;
extern std::string const GroupMessage;
extern std::string const GroupPicture;
extern std::string const GroupPictureComment;
extern std::string const GroupRestore;
extern std::string const GroupTaskItem;
extern std::string const GroupTaskList;
extern std::string const GroupTaskListComment;
extern std::string const GroupUpdateItem;
extern std::string const PictureShareStatus;
extern std::string const GroupCalendar;
extern std::string const GroupEventUpcoming;
extern std::string const GroupInvitation;
}  // namespace listType

namespace responseName {
extern std::string const AdminPasswordResponse;
extern std::string const GroupPictureResizeForUploadResponse;
extern std::string const GroupPictureShareResponse;
extern std::string const GroupQRCode;
extern std::string const GroupQRCodeScanned;
}  // namespace responseName

// Chat retention, "keepMessagesFor".
namespace keepMessagesFor {
extern std::vector<std::string> const names;
extern std::vector<std::int64_t> const ttls;
constexpr std::uint32_t Forever = 7;
// 7 ("Forever") for an unknown name.
std::uint32_t fromName(std::string const& name);
// The highest number whose retention is at most ttl; 0 below one day.
std::uint32_t fromTtl(std::int64_t ttl);
}  // namespace keepMessagesFor

// List item fields.
namespace reminder {
extern std::vector<std::string> const names;
extern std::vector<std::int64_t> const offsets;
std::uint32_t fromName(std::string const& name);
// The number with exactly that lead time, else 0.
std::uint32_t fromOffset(std::int64_t offset);
}  // namespace reminder
namespace priority {
extern std::vector<std::string> const names;
std::uint32_t fromName(std::string const& name);
}  // namespace priority
namespace taskStatus {
extern std::vector<std::string> const names;
std::uint32_t fromName(std::string const& name);
}  // namespace taskStatus

// "ERROR" past the end.
namespace restoreState {
extern std::vector<std::string> const names;
std::string const& toName(std::uint32_t number);
}  // namespace restoreState
namespace updateType {
extern std::vector<std::string> const names;
std::string const& toName(std::uint32_t number);
}  // namespace updateType

extern std::string const ErrorName;
extern std::vector<std::string> const PictureStatusStrings;
extern std::string const PictureTransferSuccess;
extern std::string const PictureTransferInProgress;
extern std::string const PictureTransferFailedResize;
extern std::string const PictureTransferFailedTransfer;
extern std::string const QRCodeAttemptingToJoin;
extern std::string const QRCodeAlreadyAMember;

// "groupClearSplatGroup": the order in which a received text is compared.
namespace splatClear {
enum Type { Chats, Pictures, Lists, Calendar, Members };
// False for any other text.
bool fromName(std::string const& name, Type& type);
}  // namespace splatClear

}  // namespace tuq::data

#endif
