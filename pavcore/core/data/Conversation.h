// A one-to-one chat, conference or channel chat.
#ifndef PAV_DATA_CONVERSATION_H
#define PAV_DATA_CONVERSATION_H

namespace pav::data {

class Conversation {
public:
    // Prepared once by the master database.
    static char const* const sqlLookupByExternalId;
    static char const* const sqlLookupByUriId;
    static char const* const sqlLookupById;
    static char const* const sqlLookupContactChatByUser;
    static char const* const sqlLookupChannelChatByUser;
    static char const* const sqlLookupByUserNotHidden;
    static char const* const sqlIsUserContact;
    static char const* const sqlIsUserChannelOwner;
    static char const* const sqlIsFromContact;
    static char const* const sqlIsChatWithAnother;
    static char const* const sqlEnforceMax;
    static char const* const sqlLoadAll;
    static char const* const sqlSave;
    static char const* const sqlGetCounts;
};

}  // namespace pav::data

#endif
