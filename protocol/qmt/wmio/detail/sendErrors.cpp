#include "protocol/qmt/wmio/detail/sendErrors.h"

#include "platform/wmio/wmio.h"

#include <cerrno>

namespace orv::qmt::wmio::detail {

namespace {

char const* const st_gone = " (the transport went away)";

SendErrorRow const rows[] = {
    {EAGAIN, SendResult::TemporaryFailure, false, 3, ""},
    {80, SendResult::TemporaryFailure, false, 3, ""},
    {zel::wmio::errorNotConnected, SendResult::TemporaryFailure, false, 3, ""},
    {251, SendResult::TemporaryFailure, false, 3, ""},
    {255, SendResult::TemporaryFailure, false, 3, ""},
    {265, SendResult::TemporaryFailure, false, 3, ""},
    // The datagram did not go out with the transport; the socket opens again once it is back.
    {EPIPE, SendResult::TemporaryFailure, true, 3, st_gone},
    {ECONNRESET, SendResult::TemporaryFailure, true, 3, st_gone},
    {ENOTCONN, SendResult::TemporaryFailure, true, 3, st_gone},
    {239, SendResult::PermanentFailure, false, 2, ""},
    {zel::wmio::errorNoGroup, SendResult::PermanentFailure, false, 2, ""},
    {256, SendResult::PermanentFailure, false, 2, ""},
    {EINVAL, SendResult::PermanentFailure, true, 2, ""},
    {zel::wmio::errorNoService, SendResult::PermanentFailure, true, 2, " (Perhaps a service record is missing?)"},
};
SendErrorRow const unknown{0, SendResult::PermanentFailure, true, 2, " (unknown errno treated as PermanentFailure)"};

}  // namespace

SendErrorRow const& sendErrorRow(int error) {
    for (auto const& row : rows)
        if (row.error == error) return row;
    return unknown;
}

bool transportGone(int error) {
    // A daemon that is not there refuses the connection (or its socket is not there at all).
    return error == EPIPE || error == ECONNRESET || error == ENOTCONN || error == ECONNREFUSED || error == ENOENT;
}

}  // namespace orv::qmt::wmio::detail
