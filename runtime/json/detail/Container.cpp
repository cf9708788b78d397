#include "runtime/json/detail/Container.h"

namespace orv::json::detail {

std::string const Container::true_ = "true";
std::string const Container::false_ = "false";
std::string const Container::null = "null";

}  // namespace orv::json::detail
