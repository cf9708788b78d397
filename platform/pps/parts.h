// A text larger than one object holds, kept in part objects beside the object that names them.
// zeld keeps an object's whole text (its "@name" line and every attribute line) within
// maxFrameSize, so a writer with more to say cuts the text into parts, each in an object of its own,
// PATH.1, PATH.2, ... ("seq:n:SEQ", "part:n:N" and "text::PIECE"), writes them, then writes the
// object PATH naming how many ("parts:n:COUNT" beside the same "seq"). A reader reads PATH, then each
// part, and joins their texts once every part carries that seq: a part holds an older one until
// zeld took its new frame (frames to several objects may arrive in any order), a newer one once the
// writer said more.
#ifndef ZEL_PLATFORM_PPS_PARTS_H
#define ZEL_PLATFORM_PPS_PARTS_H

#include <cstddef>
#include <string>
#include <vector>

namespace zel::pps {

// PATH.N, N from 1.
std::string partPath(std::string const& path, std::size_t n);
// The bytes zeld counts for the object of that path holding exactly those attribute lines
// ("name:type:value\n" each, none with options): its "@name" line and the lines.
std::size_t objectSize(std::string const& path, std::string const& lines);
// The frames that write the text as parts of PATH for seq, the first part's first: each frame
// keeps its object within maxFrameSize, and no part ends inside a UTF-8 character. The text holds
// no newline.
std::vector<std::string> partFrames(std::string const& path, std::string const& seq, std::string const& text);
// The value of the attribute line "name:type:value" (or "name::value") in an object's text; false
// when it has none.
bool attributeOf(std::string const& text, std::string const& name, std::string* value);
// The joined text of the count parts of PATH for seq, read through the daemon of the runtime folder;
// false while a part cannot be read or holds another seq.
bool readParts(std::string const& folder, std::string const& path, std::string const& seq, std::size_t count,
               std::string* text);

}  // namespace zel::pps

#endif
