// Byte strings from hexadecimal text such as "2D 10 00 04", for the tests.
#ifndef ORV_PROTOCOL_TESTS_BYTES_H
#define ORV_PROTOCOL_TESTS_BYTES_H

#include <string>

namespace pav::testing {

// Blanks and "|" are ignored.
std::string bytes(char const* hex);
// A narrow TLE of the type around the payload, its length computed.
std::string tle(unsigned type, char const* payloadHex);
// Upper-case pairs separated by blanks.
std::string hex(std::string const& bytes);

}  // namespace pav::testing

#endif
