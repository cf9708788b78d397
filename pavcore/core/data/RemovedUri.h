// A removed list element named by a Uri.
#ifndef PAV_DATA_REMOVEDURI_H
#define PAV_DATA_REMOVEDURI_H

#include "pavcore/core/data/Uri.h"

#include <iosfwd>
#include <string>

namespace orv::json {
class Array;
}

namespace pav::data {

struct RemovedUri {
    RemovedUri(std::string const& key, Uri const& uri) : key(key), uri(uri) {}

    // One element of a list message.
    void writeJson(orv::json::Array& elements) const;

    std::string key;  // JSON key of the element's Uri, usually the record's uriKey
    Uri uri;
};

std::ostream& operator<<(std::ostream& out, RemovedUri const& removed);

}  // namespace pav::data

#endif
