#include "runtime/string/Const.h"

namespace orv::string {

std::string const Const::empty;
std::string const Const::commaSpace = ", ";

}  // namespace orv::string
