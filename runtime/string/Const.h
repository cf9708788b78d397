// Shared constant strings.
#ifndef ORV_STRING_CONST_H
#define ORV_STRING_CONST_H

#include <string>

namespace orv::string {

struct Const {
    static std::string const empty;
    static std::string const commaSpace;
};

}  // namespace orv::string

#endif
