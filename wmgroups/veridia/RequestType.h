// The kinds of picture-cloud request, printed by name.
#ifndef TUQ_VERIDIA_REQUESTTYPE_H
#define TUQ_VERIDIA_REQUESTTYPE_H

#include <iosfwd>

namespace tuq::veridia {

enum class RequestType : unsigned {
    None = 0,
    Download = 1,
    Upload = 2,
    GetMccUrl = 3,
    LookupMcc = 4,
    GetAuthToken = 5,
    // Named for the logs only: nothing sends these two.
    ExpireToken = 6,
    RegisterPin = 7,
    ListFiles = 8
};

// The name, or "*unknown* [code=N]".
std::ostream& operator<<(std::ostream& out, RequestType type);

}  // namespace tuq::veridia

#endif
