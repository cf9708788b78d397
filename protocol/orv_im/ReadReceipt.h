// Tells the sender that a message has been read. Its payload is a fixed layout rather than fields:
// messageId (4 bytes), the conversation id's length (2 bytes), its bytes, then the end marker.
#ifndef ORV_ORV_IM_READRECEIPT_H
#define ORV_ORV_IM_READRECEIPT_H

#include <cstdint>
#include <iosfwd>
#include <string>

#include "protocol/orv_im/MessageTle.h"

namespace orv::orv_im {

class ReadReceipt final : public MessageTle {
public:
    static constexpr char const st_className[] = "ReadReceipt";
    static constexpr std::uint8_t st_typeCode = 8;

    ReadReceipt(std::int32_t messageId, std::string convId);
    // Also takes the legacy form, a TLE of length 4 with the conversation id behind it: then the
    // whole range [position, end) is the receipt.
    ReadReceipt(char const*& position, char const* end);

    std::int32_t messageId() const { return m_messageId; }
    std::string const& convId() const { return m_convId; }

    char const* name() const override { return st_className; }
    std::uint8_t typeCode() const override { return st_typeCode; }
    std::ostream& print(std::ostream& out, int level) const override;
    // Raises invalid_message when convId does not fit its 16-bit length.
    void serialize(std::string& buffer) const override;

private:
    std::int32_t m_messageId;
    std::string m_convId;
};

}  // namespace orv::orv_im

#endif
