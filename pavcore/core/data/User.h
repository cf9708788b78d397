// A person known to the vazozizur: identities, PINs and presentation.
#ifndef PAV_DATA_USER_H
#define PAV_DATA_USER_H

namespace pav::data {

class User {
public:
    // Prepared once by the master database.
    static char const* const sqlLookupByRegId;
    static char const* const sqlLookupByIdents;
    static char const* const sqlLookupById;
    static char const* const sqlLookupByPin;
    static char const* const sqlLoadAllContacts;
    static char const* const sqlLoadContactApps;
    static char const* const sqlLoadPins;
    static char const* const sqlIsReferenced;
};

}  // namespace pav::data

#endif
