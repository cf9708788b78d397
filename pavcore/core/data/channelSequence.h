// Identifiers of channel posts and comments towards the UI: "<posting time, 15 digits> <external id>",
// which sorts as text in time order.
#ifndef PAV_CORE_CHANNELSEQUENCE_H
#define PAV_CORE_CHANNELSEQUENCE_H

#include <cstdint>
#include <string>

namespace pav::core {

// 1 to 255 characters of A-Z, a-z, 0-9, "~", "_", "." and "-".
bool isValidChannelExternalId(std::string const& id);
// Replaces sequence with the time left-padded with "0" to 15 digits (longer ones in full),
// one space and the external id.
void makeChannelSequence(std::uint64_t time, std::string const& externalId, std::string& sequence);
// Splits at the first space; false when there is none, it is first or last, or the part before
// it is not a signed 64-bit decimal. The rest may hold further spaces.
bool parseChannelSequence(std::string const& sequence, std::int64_t& time, std::string& externalId);

}  // namespace pav::core

#endif
