#include "pavcore/device/isPlainAppName.h"

namespace pav::device {

bool isPlainAppName(std::string const& dname) {
    if (dname.empty() || dname == "." || dname == "..") return false;
    for (char c : dname) {
        bool const plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

}  // namespace pav::device
