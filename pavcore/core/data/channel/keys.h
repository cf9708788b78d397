// Text forms of channel posts towards the UI and the channels web service. A post's sequence key is
// "<posting time, 15 digits> <external id>", which sorts as text by time, then by id.
#ifndef PAV_DATA_CHANNEL_KEYS_H
#define PAV_DATA_CHANNEL_KEYS_H

#include <cstdint>
#include <string>

namespace orv::json::parser {
class Array;
}

namespace pav::core::channel {

// The time left-padded with "0" to 15 digits (longer ones in full), one blank, the text unchanged.
std::string formatSequence(std::uint64_t time, std::string const& text);
// Splits at the first blank; false, out parameters untouched, when there is none, it is first or
// last, or the part before it is not an unsigned 64-bit decimal. The rest may hold further blanks.
bool parseSequence(std::string const& sequence, std::uint64_t& time, std::string& text);
// 1 to 255 characters of A-Z, a-z, 0-9, "~", "_", "." and "-".
bool isValidExternalId(std::string const& id);
// a + "_" + b, percent-encoded; std::bad_alloc when it can't be held.
std::string makeTagId(std::string const& a, std::string const& b);
// The unsigned "count" of the array's first element; orv::json::parser::exception "no count field
// found in the array" for an empty array, the reader's own errors for anything else amiss.
std::uint64_t readCount(orv::json::parser::Array const& array);

}  // namespace pav::core::channel

#endif
