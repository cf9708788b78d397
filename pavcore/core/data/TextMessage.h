// A message of a conversation.
#ifndef PAV_DATA_TEXTMESSAGE_H
#define PAV_DATA_TEXTMESSAGE_H

namespace pav::data {

class TextMessage {
public:
    // Prepared once by the master database.
    static char const* const sqlLookupByPacketId;
    static char const* const sqlInsert;
    static char const* const sqlGetMessageCounts;
    static char const* const sqlSaveMessageCounts;
    static char const* const sqlSave;
};

}  // namespace pav::data

#endif
