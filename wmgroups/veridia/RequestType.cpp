#include "wmgroups/veridia/RequestType.h"

#include <ostream>

namespace tuq::veridia {

namespace {
char const* const st_names[] = {"None",         "Download",    "Upload",      "GetMccUrl", "LookupMcc",
                                "GetAuthToken", "ExpireToken", "RegisterPin", "ListFiles"};
}

std::ostream& operator<<(std::ostream& out, RequestType type) {
    unsigned const code = static_cast<unsigned>(type);
    if (code < sizeof st_names / sizeof st_names[0]) return out << st_names[code];
    return out << "*unknown* [code=" << code << "]";
}

}  // namespace tuq::veridia
