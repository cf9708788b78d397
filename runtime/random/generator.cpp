#include "runtime/random/generator.h"

#include "runtime/log/SlogHelper.h"

#include <ctime>
#include <stdexcept>

namespace orv::random {

namespace detail {

std::uint32_t seedFromDevice() {
    std::random_device device("/dev/urandom");
    return device();
}

std::uint32_t seed(std::function<std::uint32_t()> const& source) {
    try {
        return source();
    } catch (std::runtime_error const& e) {
        ORV_LOG(3) << "orv::random: Unable to generate seed from /dev/urandom: " << e.what();
        return static_cast<std::uint32_t>(std::time(nullptr));
    }
}

}  // namespace detail

std::mt19937& generator() {
    // A function-local static: the first use seeds once, even when two threads race to it.
    static std::mt19937 st_generator(detail::seed(&detail::seedFromDevice));
    return st_generator;
}

}  // namespace orv::random
