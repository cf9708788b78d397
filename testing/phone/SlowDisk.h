// A phone's flash under its services (testing/slowsync/slowSync.cpp): from their next start, each
// sync they make takes the given time first, so that a commit takes as long as on a phone and the
// store's batch holds its inputs as long as a phone's does.
#ifndef PAV_TESTING_PHONE_SLOWDISK_H
#define PAV_TESTING_PHONE_SLOWDISK_H

namespace pav::testing::phone {

class Phone;

void slowDisk(Phone& phone, unsigned microseconds);

}  // namespace pav::testing::phone

#endif
