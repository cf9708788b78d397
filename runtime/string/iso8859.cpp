#include "runtime/string/iso8859.h"

#include "runtime/string/substring.h"
#include "runtime/string/utf8.h"

namespace orv::string::iso8859 {

void fromUtf8(std::string& out, std::string const& input, std::string::size_type position,
              std::string::size_type count) {
    auto span =
        detail::substring(input, position, count, "orv::string::iso8859::fromUtf8: pos exceeds bounds of input");
    std::size_t length = static_cast<std::size_t>(span.end - span.begin);
    std::size_t at = 0;
    while (at < length) {
        std::int32_t cp = utf8::decode(span.begin, length, at);
        out.push_back(cp >= 0 && cp < 256 ? static_cast<char>(cp) : '?');
    }
}

}  // namespace orv::string::iso8859
