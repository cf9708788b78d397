// Whether a text is a plain application name (dname) that may be put into a command or a path.
#ifndef PAV_DEVICE_ISPLAINAPPNAME_H
#define PAV_DEVICE_ISPLAINAPPNAME_H

#include <string>

namespace pav::device {

// Letters, digits, ".", "_" and "-" only, and not "." or "..": no separator, space or line break
// that would change the command or the path it is placed in.
bool isPlainAppName(std::string const& dname);

}  // namespace pav::device

#endif
