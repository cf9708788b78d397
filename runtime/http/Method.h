// Request methods of the HTTP client.
#ifndef ORV_HTTP_METHOD_H
#define ORV_HTTP_METHOD_H

#include <iosfwd>

namespace orv::http {

struct Method {
    // A fixed underlying type: callers may hold values outside the list, which are refused.
    enum type : int { GET = 0, POST = 1, PUT = 2, DELETE = 3 };
};

std::ostream& operator<<(std::ostream& out, Method::type method);

}  // namespace orv::http

#endif
