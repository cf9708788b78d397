// The stored attributes of a contact, written once: X(Column, member, Kind, Write).
// Column is the table column, member the Contact member and, after "@", its parameter; Kind names
// the row getter and the binder; Write says which statements write it: Both (the full update and
// the insert) or Insert (only the insert: the update leaves BlockRecentUpdates alone and clears
// IsOutgoingTrafficBlocked). A row reads ContactId, these in order, then UserId.
#ifndef PAV_DATA_DETAIL_CONTACTCOLUMNS_H
#define PAV_DATA_DETAIL_CONTACTCOLUMNS_H

#include "runtime/db/Executor.h"
#include "runtime/db/bind.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>

#define PAV_CONTACT_COLUMNS(X)                                        \
    X(ServerPin, serverPin, OptionalString, Both)                     \
    X(PersonalMessage, personalMessage, String, Both)                 \
    X(PersonalMessagePcid, personalMessagePcid, OptionalInt64, Both)  \
    X(NowPlayingMessage, nowPlayingMessage, String, Both)             \
    X(PersonalMessageTimestamp, personalMessageTimestamp, UInt, Both) \
    X(CurrentStatus, currentStatus, String, Both)                     \
    X(IsStatusBusy, isStatusBusy, Bool, Both)                         \
    X(PlatformVersion, platformVersion, Int, Both)                    \
    X(IsPlatformEnabled, isPlatformEnabled, Bool, Both)               \
    X(EncryptedEncryptionKey, encryptedEncryptionKey, Blob, Both)     \
    X(RegistrationPassword, registrationPassword, String, Both)       \
    X(AvatarImage, avatarImage, Blob, Both)                           \
    X(AvatarHash, avatarHash, String, Both)                           \
    X(AvatarType, avatarType, String, Both)                           \
    X(IsAvatarDirty, isAvatarDirty, Bool, Both)                       \
    X(CategoryId, categoryId, Int64, Both)                            \
    X(IsBlockedByUser, isBlockedByUser, Bool, Both)                   \
    X(IsUserBlocked, isUserBlocked, Bool, Both)                       \
    X(BlockRecentUpdates, blockUpdates, Bool, Insert)                 \
    X(Location, location, OptionalString, Both)                       \
    X(Timezone, timezone, OptionalString, Both)                       \
    X(IsOutgoingTrafficBlocked, isOutgoingTrafficBlocked, Bool, Insert)

namespace pav::data::detail::contact {

// The binders the Kinds name.
inline void bindString(orv::db::Executor& e, std::string const& name, std::string const& value) {
    e.bindString(name, value);
}
inline void bindBlob(orv::db::Executor& e, std::string const& name, std::string const& value) {
    e.bindBlob(name, value.data(), value.size());
}
inline void bindBool(orv::db::Executor& e, std::string const& name, bool value) { e.bindBool(name, value); }
inline void bindInt(orv::db::Executor& e, std::string const& name, std::int32_t value) { e.bindInt(name, value); }
inline void bindUInt(orv::db::Executor& e, std::string const& name, std::uint32_t value) { e.bindUInt(name, value); }
inline void bindInt64(orv::db::Executor& e, std::string const& name, std::int64_t value) { e.bindInt64(name, value); }
inline void bindOptionalString(orv::db::Executor& e, std::string const& name,
                               boost::optional<std::string> const& value) {
    orv::db::bindOptional(e, name, value);
}
inline void bindOptionalInt64(orv::db::Executor& e, std::string const& name,
                              boost::optional<std::int64_t> const& value) {
    orv::db::bindOptional(e, name, value);
}

// "select C.ContactId, C.<each column>, C.UserId\nfrom Contacts C ".
inline std::string const& select() {
    static std::string const sql = [] {
        std::string columns = "select C.ContactId";
#define PAV_CONTACT_SELECT(Column, member, Kind, Write) columns += ", C." #Column;
        PAV_CONTACT_COLUMNS(PAV_CONTACT_SELECT)
#undef PAV_CONTACT_SELECT
        return columns + ", C.UserId\nfrom Contacts C ";
    }();
    return sql;
}

}  // namespace pav::data::detail::contact

#endif
