// Failed sends by errno: result, whether the socket closes, severity and hint.
#include "protocol/qmt/wmio/detail/sendErrors.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <string>

using orv::qmt::SendResult;
using orv::qmt::wmio::detail::sendErrorRow;
using orv::qmt::wmio::detail::transportGone;

TEST(SendErrorsTest, ClassificationByErrno) {
    struct Case {
        int error;
        SendResult::type result;
        bool close;
        int severity;
        std::string suffix;
    } const cases[] = {
        {11, SendResult::TemporaryFailure, false, 3, ""},
        {80, SendResult::TemporaryFailure, false, 3, ""},
        {250, SendResult::TemporaryFailure, false, 3, ""},
        {251, SendResult::TemporaryFailure, false, 3, ""},
        {255, SendResult::TemporaryFailure, false, 3, ""},
        {265, SendResult::TemporaryFailure, false, 3, ""},
        // The daemon went away (or dropped the socket): the datagram goes once it is back.
        {EPIPE, SendResult::TemporaryFailure, true, 3, " (the transport went away)"},
        {ECONNRESET, SendResult::TemporaryFailure, true, 3, " (the transport went away)"},
        {ENOTCONN, SendResult::TemporaryFailure, true, 3, " (the transport went away)"},
        {239, SendResult::PermanentFailure, false, 2, ""},
        {240, SendResult::PermanentFailure, false, 2, ""},
        {256, SendResult::PermanentFailure, false, 2, ""},
        {22, SendResult::PermanentFailure, true, 2, ""},
        {6, SendResult::PermanentFailure, true, 2, " (Perhaps a service record is missing?)"},
        {257, SendResult::PermanentFailure, true, 2, " (unknown errno treated as PermanentFailure)"},
        {1, SendResult::PermanentFailure, true, 2, " (unknown errno treated as PermanentFailure)"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.error);
        auto const& row = sendErrorRow(c.error);
        EXPECT_EQ(c.result, row.result);
        EXPECT_EQ(c.close, row.close);
        EXPECT_EQ(c.severity, row.severity);
        EXPECT_EQ(c.suffix, row.suffix);
    }
}

TEST(SendErrorsTest, TheErrorsOfATransportThatWentAway) {
    for (int error : {EPIPE, ECONNRESET, ENOTCONN, ECONNREFUSED, ENOENT}) EXPECT_TRUE(transportGone(error)) << error;
    // Refusals of a transport that is there.
    for (int error : {0, EAGAIN, EINVAL, 6, 250, EMFILE, EBADF}) EXPECT_FALSE(transportGone(error)) << error;
}
