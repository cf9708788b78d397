// What the fuzz target knows how to read: every message class by its type code and every record
// class. A class added to the protocol gets one line in readers.cpp.
#ifndef ORV_PROTOCOL_FUZZ_READERS_H
#define ORV_PROTOCOL_FUZZ_READERS_H

#include <cstddef>
#include <cstdint>

namespace orv::fuzz {

// Reads [begin, end) as the class; checks the reader's position rules and that a message read back
// from its own writing writes the same bytes. Aborts on a broken rule.
using Check = void (*)(char const* begin, char const* end);

struct Reader {
    std::uint32_t typeCode;
    Check check;
};

extern Reader const messageReaders[];
extern std::size_t const messageReaderCount;
// By the 4-byte type of the wide form, inside a SubMessageEnvelope.
extern Reader const subMessageReaders[];
extern std::size_t const subMessageReaderCount;
// Records have no type: each is tried on the whole input.
extern Check const recordReaders[];
extern std::size_t const recordReaderCount;

}  // namespace orv::fuzz

#endif
