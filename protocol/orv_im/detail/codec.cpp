#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im::detail {

void duplicateField(char const* className, std::string_view name) {
    throw invalid_message(std::string(className) + ": Found duplicate LTE for " + std::string(name) + " field");
}

}  // namespace orv::orv_im::detail
