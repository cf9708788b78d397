#include "pavcore/core/data/channelSequence.h"

#include <boost/regex.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace pav::core {

namespace {
boost::regex const st_externalId("[A-Za-z0-9~_\\.-]{1,255}");
}

bool isValidChannelExternalId(std::string const& id) { return boost::regex_match(id, st_externalId); }

void makeChannelSequence(std::uint64_t time, std::string const& externalId, std::string& sequence) {
    char digits[32];
    int const length = std::snprintf(digits, sizeof digits, "%015llu", static_cast<unsigned long long>(time));
    sequence.assign(digits, static_cast<std::size_t>(length));
    sequence += ' ';
    sequence += externalId;
}

bool parseChannelSequence(std::string const& sequence, std::int64_t& time, std::string& externalId) {
    auto const space = sequence.find(' ');
    if (space == std::string::npos || space == 0 || space + 1 == sequence.size()) {
        return false;
    }
    std::string const number = sequence.substr(0, space);
    // strtoll alone would accept leading blanks and a "+" sign.
    std::size_t const first = number[0] == '-' ? 1 : 0;
    if (first == number.size() || number.find_first_not_of("0123456789", first) != std::string::npos) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    long long const value = std::strtoll(number.c_str(), &end, 10);
    if (errno == ERANGE || end != number.c_str() + number.size()) {
        return false;
    }
    time = value;
    externalId = sequence.substr(space + 1);
    return true;
}

}  // namespace pav::core
