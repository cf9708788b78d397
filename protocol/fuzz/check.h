// The rules every reader keeps, checked on any input.
#ifndef ORV_PROTOCOL_FUZZ_CHECK_H
#define ORV_PROTOCOL_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "protocol/orv_im/exceptions.h"

namespace orv::fuzz {

[[noreturn]] inline void broken(char const* rule, char const* className) {
    std::fprintf(stderr, "protocol fuzz: %s: %s\n", className, rule);
    std::abort();
}

// Read; on success print and write it, read the writing back and write again: the same bytes.
template <class T>
void check(char const* begin, char const* end) {
    char const* position = begin;
    std::string first;
    try {
        T object(position, end);
        if (position < begin || position > end) {
            broken("position outside the range after reading", T::st_className);
        }
        std::ostringstream printed;
        object.print(printed, 0);
        object.serialize(first);
    } catch (orv_im::invalid_message const&) {
        if (position != begin && first.empty()) {
            broken("position moved by a failed read", T::st_className);
        }
        // A read value may not fit when written again (legacy text grows as UTF-8).
        return;
    }
    char const* again = first.data();
    std::string second;
    try {
        T reread(again, first.data() + first.size());
        reread.serialize(second);
    } catch (orv_im::invalid_message const& e) {
        std::fprintf(stderr, "%s\n", e.what());
        broken("own writing cannot be read back", T::st_className);
    }
    if (again != first.data() + first.size()) {
        broken("own writing not read to its end", T::st_className);
    }
    if (first != second) {
        broken("writing what was read back differs", T::st_className);
    }
}

}  // namespace orv::fuzz

#endif
