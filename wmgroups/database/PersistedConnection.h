// The mechanics every persisted send queue shares: message ids, storing and deleting rows of its
// type in UnsentMessages, retry scheduling and the sending switch.
#ifndef TUQ_DATABASE_PERSISTEDCONNECTION_H
#define TUQ_DATABASE_PERSISTEDCONNECTION_H

#include "runtime/io/Clock.h"
#include "runtime/pin/Pin.h"
#include "wmgroups/database/PersistedInterface.h"
#include "wmgroups/database/UnsentMessage.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tuq::database {

class PersistedConnection {
public:
    using MessageFromPin = std::function<void(orv::pin::Pin const&)>;
    using RowPtr = std::unique_ptr<UnsentMessage>;

    static constexpr std::uint32_t MAX_MESSAGE_ID = 0x7FFFFFFF;
    static constexpr std::uint32_t st_wrapCeiling = 0x3FFFFFFF;

    PersistedConnection(PersistedInterface& db, std::string const& type, std::uint64_t unsentRetryTimeout,
                        std::uint64_t sentRetryTimeout, std::uint64_t ackedRetryTimeout,
                        std::uint32_t maxUnackedRetries, std::uint32_t maxAckedRetries, orv::io::Clock clock);
    virtual ~PersistedConnection() = default;
    PersistedConnection(PersistedConnection const&) = delete;
    PersistedConnection& operator=(PersistedConnection const&) = delete;

    virtual void resumeSending(bool forced, boost::optional<orv::pin::Pin> const& pin,
                               boost::optional<std::string> const& subtype) = 0;

    std::uint32_t nextMessageId();
    // The id of a row the store refused goes to the next message.
    void giveBack(std::uint32_t id) {
        if (id == m_lastMessageId) --m_lastMessageId;
    }
    void addMessage(UnsentMessage const& row) { m_db.addUnsentMessage(row); }
    // False when the store refused it.
    bool updateMessage(UnsentMessage const& row) { return m_db.updateUnsentMessage(row); }
    RowPtr loadMessage(std::uint32_t id) { return m_db.getUnsentMessage(m_type, id); }
    PersistedInterface::Messages loadMessages(boost::optional<std::string> const& subtype = boost::none,
                                              boost::optional<std::string> const& groupServerId = boost::none);
    // The rows of this type in the state.
    PersistedInterface::Messages loadMessagesInState(std::string const& state);
    // The newest row stays as a "Deleted" marker so that its id survives a restart. False when the
    // store refused it.
    bool deleteMessage(std::uint32_t id);
    // Stores row in place of the row oldId in one transaction.
    bool replaceMessage(std::uint32_t oldId, UnsentMessage const& row);
    void deleteRequestMessages(std::string const& subtype, boost::optional<std::string> const& foreignKeyData);
    void resetMessageStates(std::uint64_t triedBefore, std::uint64_t sentBefore,
                            boost::optional<std::uint64_t> ackedBefore, bool includeQueuedAndInitial, bool backoff,
                            boost::optional<orv::pin::Pin> const& pin, boost::optional<std::string> const& subtype);
    void setSendingEnabled(bool enabled);
    bool sendingEnabled() const { return m_sendingEnabled; }
    void setOnMessageFromPin(MessageFromPin callback) { m_onMessageFromPin = std::move(callback); }
    std::string const& type() const { return m_type; }

protected:
    std::uint64_t pro_now() const { return std::uint64_t(m_clock.milliseconds()); }
    // now - timeout, or 0 while the clock is below the timeout.
    std::uint64_t pro_before(std::uint64_t timeout) const {
        std::uint64_t const now = pro_now();
        return now > timeout ? now - timeout : 0;
    }

    std::string m_type;
    std::uint64_t m_unsentRetryTimeout;
    std::uint64_t m_sentRetryTimeout;
    std::uint64_t m_ackedRetryTimeout;
    std::uint32_t m_maxUnackedRetries;
    std::uint32_t m_maxAckedRetries;
    bool m_sendingEnabled = true;
    MessageFromPin m_onMessageFromPin;
    PersistedInterface& m_db;
    std::uint32_t m_lastMessageId;
    orv::io::Clock const m_clock;
};

}  // namespace tuq::database

#endif
