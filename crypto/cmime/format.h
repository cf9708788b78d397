// Fixed bytes of a compressed-MIME body.
#ifndef PAV_CMIME_FORMAT_H
#define PAV_CMIME_FORMAT_H

#include <cstddef>

namespace pav::cmime::format {

constexpr char command[] = "\x02\x10";
constexpr std::size_t commandSize = 2;
constexpr char contentType[] = "\x01\x02\x08\x01\x00";
constexpr std::size_t contentTypeSize = 5;
constexpr unsigned maxHeaderValue = 127;
constexpr unsigned char utf16Encoding = 0x01;

// Body text: everything up to the start marker is ignored; the binary section follows the text.
constexpr char startMarker[] = "-----\xEF\xBF\xBC----";
constexpr char separator[] = "\n\n\n-------o-------\n\xE2\x80\x8B";
constexpr char sectionEnd[] = "\n\n\xE2\x80\x8B\xE2\x80\x8B";

}  // namespace pav::cmime::format

#endif
