#include "runtime/http/Method.h"

#include "runtime/string/Print.h"

#include <ostream>

namespace orv::http {

std::ostream& operator<<(std::ostream& out, Method::type method) {
    static char const* const names[] = {"GET", "POST", "PUT", "DELETE"};
    int code = static_cast<int>(method);
    if (code >= 0 && code < int(sizeof names / sizeof names[0])) return out << names[code];
    return orv::string::printEnumCode(out, code);
}

}  // namespace orv::http
