// A delivery report the server peer sends for a phone's datagram.
#ifndef PAV_TESTING_SERVER_REPORT_H
#define PAV_TESTING_SERVER_REPORT_H

#include <cstdint>
#include <string>

namespace pav::testing::server {

struct Report {
    // The transport's report statuses; any other status is an error with the service's code.
    static constexpr std::uint32_t delivered = 5;
    static constexpr std::uint32_t acknowledged = 6;
    static constexpr std::uint32_t error = 7;
    // Service codes the peer uses itself: a PIN it does not know, a phone that did not take the datagram.
    static constexpr std::int32_t invalidPin = 144;
    static constexpr std::int32_t refused = 1;

    static Report Delivered() { return Report{delivered, 0, ""}; }
    static Report Acknowledged() { return Report{acknowledged, 0, ""}; }
    static Report Error(std::int32_t code, std::string text = "") { return Report{error, code, std::move(text)}; }
    // The server could not deliver the datagram to its destination.
    static Report NotDelivered() { return Error(invalidPin); }

    std::uint32_t status;
    std::int32_t code;
    std::string text;
};

}  // namespace pav::testing::server

#endif
