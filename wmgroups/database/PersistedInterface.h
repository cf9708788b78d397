// The store of the persisted send queues: UnsentMessages by message type.
#ifndef TUQ_DATABASE_PERSISTEDINTERFACE_H
#define TUQ_DATABASE_PERSISTEDINTERFACE_H

#include "wmgroups/database/UnsentMessage.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tuq::database {

class PersistedInterface {
public:
    using Messages = std::vector<std::unique_ptr<UnsentMessage>>;

    // The highest id of the type not above ceiling, in any state; 1 when none; 0 on error.
    virtual std::uint32_t getLastUnsentMessageId(std::string const& type, std::uint32_t ceiling) = 0;
    virtual void addUnsentMessage(UnsentMessage const& message) = 0;
    // False when the store refused it.
    virtual bool updateUnsentMessage(UnsentMessage const& message) = 0;
    virtual bool getUnsentMessages(std::string const& type, Messages& out, boost::optional<std::string> const& subtype,
                                   boost::optional<std::string> const& groupServerId) = 0;
    // The rows of the type in the state, ascending id: a retry pass reads only what is due.
    virtual bool getUnsentMessagesInState(std::string const& type, std::string const& state, Messages& out) = 0;
    virtual std::unique_ptr<UnsentMessage> getUnsentMessage(std::string const& type, std::uint32_t id) = 0;
    virtual bool deleteUnsentMessage(std::string const& type, std::uint32_t id, bool deleteNow) = 0;
    // Stores the message and deletes the row it replaces in one transaction: a crash in between
    // neither loses the message nor leaves it twice. False (nothing changed) on error.
    virtual bool replaceUnsentMessage(std::uint32_t oldId, bool deleteNow, UnsentMessage const& message) = 0;
    virtual bool resetUnsentMessageStates(std::string const& type, std::uint64_t triedBefore, std::uint64_t sentBefore,
                                          boost::optional<std::uint64_t> ackedBefore, bool includeQueuedAndInitial,
                                          bool scaleRemoteFailures, boost::optional<std::string> const& pin,
                                          boost::optional<std::string> const& subtype) = 0;

protected:
    ~PersistedInterface() = default;
};

}  // namespace tuq::database

#endif
