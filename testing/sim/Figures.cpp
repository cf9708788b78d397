#include "testing/sim/Figures.h"

#include <cstdlib>
#include <sstream>

namespace pav::testing::sim {

std::uint64_t parsePssKb(std::string const& smapsRollup) {
    std::istringstream in(smapsRollup);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Pss:", 0) == 0) return std::strtoull(line.c_str() + 4, nullptr, 10);
    return 0;
}

double growthPerText(std::uint64_t before, std::uint64_t after, std::size_t texts) {
    if (texts == 0 || after <= before) return 0;
    return double(after - before) / double(texts);
}

}  // namespace pav::testing::sim
