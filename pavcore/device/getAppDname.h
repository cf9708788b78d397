// The name on the phone (dname) of the installed application of a group id.
#ifndef PAV_DEVICE_GETAPPDNAME_H
#define PAV_DEVICE_GETAPPDNAME_H

#include <string>

namespace pav::device {

// The last element of the target of the installer's link "/apps/gid2app/<gid>"; "" (logged) when
// there is no such link or it can't be read.
std::string getAppDname(int gid);

}  // namespace pav::device

#endif
