// How a failed sendto is reported, by errno: the result, whether the socket is closed (and
// re-opened), the log severity and the hint after the error text.
#ifndef ORV_QMT_WMIO_DETAIL_SENDERRORS_H
#define ORV_QMT_WMIO_DETAIL_SENDERRORS_H

#include "protocol/qmt/SendResult.h"

namespace orv::qmt::wmio::detail {

struct SendErrorRow {
    int error;
    SendResult::type result;
    bool close;
    int severity;
    char const* suffix;
};

// The row of the errno; an errno without a row closes the socket as a permanent failure.
SendErrorRow const& sendErrorRow(int error);

// Whether the errno says the transport itself went away (its daemon ended, or dropped the socket),
// rather than refusing this call: such a socket is opened again as soon as the transport is back.
bool transportGone(int error);

}  // namespace orv::qmt::wmio::detail

#endif
