// One row of UnsentMessages: a stored outgoing message and its send state.
#ifndef TUQ_DATABASE_UNSENTMESSAGE_H
#define TUQ_DATABASE_UNSENTMESSAGE_H

#include "wmgroups/utils/PinSet.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}

namespace tuq::database {

struct UnsentMessage {
    static std::string const State_Initial;
    static std::string const State_Queued;
    static std::string const State_Sent;
    static std::string const State_Acked;
    static std::string const State_LocalFail;
    static std::string const State_RemoteFail;
    static std::string const State_Retry;
    static std::string const State_Deleted;

    // The select list every reader uses, in the order readRow reads it.
    static char const* const st_columns;

    std::uint32_t id = 0;
    std::string type;
    boost::optional<std::string> subtype;
    boost::optional<utils::PinSet> destinations;
    std::vector<std::uint8_t> message;
    std::string state;
    std::uint64_t previousSendTime = 0;
    boost::optional<std::uint32_t> groupId;
    boost::optional<std::string> groupServerId;
    std::uint32_t sendRetryCounter = 0;
    boost::optional<std::uint32_t> ackRetryCounter;
    bool noDeliveryConfirmation = false;
    boost::optional<std::string> foreignKeyData;
    boost::optional<std::uint64_t> expiry;

    // The PINs joined by ",".
    static std::string joinPins(utils::PinSet const& pins);
    // Entries that are no PIN are dropped by the set (logged).
    static utils::PinSet splitPins(std::string const& text);
    void readRow(orv::db::Executor& executor);
};

}  // namespace tuq::database

#endif
