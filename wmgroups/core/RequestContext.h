// The reply context of one UI request; a blank one addresses every client without cookie.
#ifndef TUQ_CORE_REQUESTCONTEXT_H
#define TUQ_CORE_REQUESTCONTEXT_H

#include <string>

namespace tuq::core {

struct RequestContext {
    std::string cookie;
    std::string from;
};

}  // namespace tuq::core

#endif
