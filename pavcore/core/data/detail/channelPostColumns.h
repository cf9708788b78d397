// The attributes of a channel post that an update may change, written once: X(Column, name, Type).
// Column is the table column, the setter's suffix and, with "Change", the change's mark; name the
// attribute, its member after "m_" and its parameter after "@"; Type the setter's parameter type.
// ExternalId, ChannelId and TimePosted are written only by the insert.
#ifndef PAV_DATA_DETAIL_CHANNELPOSTCOLUMNS_H
#define PAV_DATA_DETAIL_CHANNELPOSTCOLUMNS_H

#include "runtime/db/Executor.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>

#define PAV_CHANNEL_POST_COLUMNS(X)      \
    X(Title, title, Text)                \
    X(Content, content, Text)            \
    X(ImageUrl, imageUrl, OptionalText)  \
    X(TimeUpdated, timeUpdated, Count)   \
    X(LikeCount, likeCount, Count)       \
    X(ReadCount, readCount, Count)       \
    X(CommentCount, commentCount, Count) \
    X(IsRead, isRead, Flag)              \
    X(IsLiked, isLiked, Flag)

namespace pav::data::detail::channelPost {

using Text = std::string const&;
using OptionalText = boost::optional<std::string> const&;
using Count = std::uint64_t;
using Flag = bool;

// The next column of the row into the member; a flag is any non-zero number.
inline void read(orv::db::Executor& row, std::string& value) { value = row.getString(); }
inline void read(orv::db::Executor& row, boost::optional<std::string>& value) { value = row.getOptionalString(); }
inline void read(orv::db::Executor& row, std::uint64_t& value) { value = row.getUInt64(); }
inline void read(orv::db::Executor& row, bool& value) { value = row.getInt8() != 0; }

}  // namespace pav::data::detail::channelPost

#endif
