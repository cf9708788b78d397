// Tag bytes of group sync messages.
#ifndef TUQ_MSG_TUQD_TAGS_H
#define TUQ_MSG_TUQD_TAGS_H

#include "wmgroups/msg/PinNumber.h"

#include <cstdint>

namespace tuq::msg::tuqd::tag {

constexpr std::uint8_t Signature = 0x00;
constexpr std::uint8_t Message = 0x01;
constexpr std::uint8_t EphemeralKey = 0x02;
constexpr std::uint8_t WrappedKey = 0x03;
constexpr std::uint8_t Size = 0x05;
constexpr std::uint8_t Hello = 0x11;
constexpr std::uint8_t Ping = 0x12;
constexpr std::uint8_t SendAll = 0x13;
constexpr std::uint8_t Body = 0x14;
constexpr std::uint8_t Inner = 0x20;
constexpr std::uint8_t TableName = 0x21;
constexpr std::uint8_t Key = 0x31;
constexpr std::uint8_t StringValue = 0x32;
constexpr std::uint8_t BytesValue = 0x33;
constexpr std::uint8_t Author = 0x34;
constexpr std::uint8_t Time = 0x35;
constexpr std::uint8_t Creator = 0x36;

}  // namespace tuq::msg::tuqd::tag

#endif
