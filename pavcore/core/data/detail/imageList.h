// The image list of a channel post: a JSON array kept as JSON text. Its elements are image
// addresses, either as plain strings or as {"width", "height", "url"} objects (the channels
// service's renditions of a picture).
#ifndef PAV_DATA_DETAIL_IMAGELIST_H
#define PAV_DATA_DETAIL_IMAGELIST_H

#include <boost/optional.hpp>

#include <string>

namespace pav::data::detail {

// The list rewritten compactly when text is exactly one JSON array of such elements; otherwise
// nothing, with the parser's or the checker's reason in reason.
boost::optional<std::string> normalizeImageList(std::string const& text, std::string& reason);

}  // namespace pav::data::detail

#endif
