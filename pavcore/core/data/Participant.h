// A user's part in a conversation.
#ifndef PAV_DATA_PARTICIPANT_H
#define PAV_DATA_PARTICIPANT_H

namespace pav::data {

class Participant {
public:
    // Prepared once by the master database.
    static char const* const sqlLookupById;
    static char const* const sqlLookupByUser;
    static char const* const sqlLoadAll;
    static char const* const sqlLoadAllInitial;
    static char const* const sqlEnforceMax;
};

}  // namespace pav::data

#endif
