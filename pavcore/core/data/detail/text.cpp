#include "pavcore/core/data/detail/text.h"

#include "pavcore/core/data/detail/CutWatch.h"
#include "runtime/string/utf8.h"

namespace pav::data::detail {

std::string cut(std::string const& text, std::size_t count) {
    char const* begin = text.data();
    char const* end = orv::string::utf8::truncate(begin, begin + text.size(), count);
    if (end != begin + text.size()) CutWatch::note(count);
    return std::string(begin, end);
}

}  // namespace pav::data::detail
