#include "pavcore/core/data/channel/keys.h"

#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/string/uri.h"

#include <boost/regex.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace pav::core::channel {

namespace {
boost::regex const st_externalId("[A-Za-z0-9~_\\.-]{1,255}");
}

std::string formatSequence(std::uint64_t time, std::string const& text) {
    char digits[32];
    int const length = std::snprintf(digits, sizeof digits, "%015llu", static_cast<unsigned long long>(time));
    std::string sequence(digits, static_cast<std::size_t>(length));
    sequence += ' ';
    sequence += text;
    return sequence;
}

bool parseSequence(std::string const& sequence, std::uint64_t& time, std::string& text) {
    auto const blank = sequence.find(' ');
    if (blank == std::string::npos || blank == 0 || blank + 1 == sequence.size()) return false;
    std::string const number = sequence.substr(0, blank);
    // strtoull alone would accept leading blanks, a sign and wrap negative numbers.
    if (number.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long const value = std::strtoull(number.c_str(), &end, 10);
    if (errno == ERANGE || end != number.c_str() + number.size()) return false;
    time = value;
    text = sequence.substr(blank + 1);
    return true;
}

bool isValidExternalId(std::string const& id) { return boost::regex_match(id, st_externalId); }

std::string makeTagId(std::string const& a, std::string const& b) {
    try {
        std::string encoded;
        orv::string::uri::encode(encoded, a + "_" + b);
        return encoded;
    } catch (std::length_error const&) {
        throw std::bad_alloc();
    }
}

std::uint64_t readCount(orv::json::parser::Array const& array) {
    if (array.empty()) throw orv::json::parser::exception("no count field found in the array");
    return array[0].asObject().get("count").asScalar().asUInt64();
}

}  // namespace pav::core::channel
