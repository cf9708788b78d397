// Texts from the UI or the server, cut to the lengths the records store.
#ifndef PAV_DATA_DETAIL_TEXT_H
#define PAV_DATA_DETAIL_TEXT_H

#include <cstddef>
#include <string>

namespace pav::data::detail {

// At most count UTF-8 characters; a character is never split. A cut that leaves something out is
// noted (CutWatch).
std::string cut(std::string const& text, std::size_t count);

}  // namespace pav::data::detail

#endif
