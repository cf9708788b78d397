// The image list of a channel post: a JSON array of address strings, kept as JSON text.
#ifndef PAV_DATA_DETAIL_IMAGELIST_H
#define PAV_DATA_DETAIL_IMAGELIST_H

#include <boost/optional.hpp>

#include <string>

namespace pav::data::detail {

// The list rewritten compactly when text is exactly one JSON array of strings; otherwise
// nothing, with the parser's or the checker's reason in reason.
boost::optional<std::string> normalizeImageList(std::string const& text, std::string& reason);

}  // namespace pav::data::detail

#endif
