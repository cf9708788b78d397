#include "wmgroups/database/PersistedConnection.h"

#include "runtime/log/SlogHelper.h"

#include <utility>

namespace tuq::database {

PersistedConnection::PersistedConnection(PersistedInterface& db, std::string const& type,
                                         std::uint64_t unsentRetryTimeout, std::uint64_t sentRetryTimeout,
                                         std::uint64_t ackedRetryTimeout, std::uint32_t maxUnackedRetries,
                                         std::uint32_t maxAckedRetries, orv::io::Clock clock)
    : m_type(type),
      m_unsentRetryTimeout(unsentRetryTimeout),
      m_sentRetryTimeout(sentRetryTimeout),
      m_ackedRetryTimeout(ackedRetryTimeout),
      m_maxUnackedRetries(maxUnackedRetries),
      m_maxAckedRetries(maxAckedRetries),
      m_db(db),
      m_lastMessageId(db.getLastUnsentMessageId(type, MAX_MESSAGE_ID)),
      m_clock(std::move(clock)) {}

std::uint32_t PersistedConnection::nextMessageId() {
    if (m_lastMessageId != MAX_MESSAGE_ID) return ++m_lastMessageId;
    m_lastMessageId = m_db.getLastUnsentMessageId(m_type, st_wrapCeiling) + 1;
    return m_lastMessageId;
}

PersistedInterface::Messages PersistedConnection::loadMessages(boost::optional<std::string> const& subtype,
                                                               boost::optional<std::string> const& groupServerId) {
    PersistedInterface::Messages rows;
    m_db.getUnsentMessages(m_type, rows, subtype, groupServerId);
    return rows;
}

PersistedInterface::Messages PersistedConnection::loadMessagesInState(std::string const& state) {
    PersistedInterface::Messages rows;
    m_db.getUnsentMessagesInState(m_type, state, rows);
    return rows;
}

bool PersistedConnection::deleteMessage(std::uint32_t id) {
    return m_db.deleteUnsentMessage(m_type, id, id != m_lastMessageId);
}

bool PersistedConnection::replaceMessage(std::uint32_t oldId, UnsentMessage const& row) {
    return m_db.replaceUnsentMessage(oldId, oldId != m_lastMessageId, row);
}

void PersistedConnection::deleteRequestMessages(std::string const& subtype,
                                                boost::optional<std::string> const& foreignKeyData) {
    for (auto const& row : loadMessages(subtype)) {
        if (foreignKeyData && row->foreignKeyData != foreignKeyData) continue;
        deleteMessage(row->id);
    }
}

void PersistedConnection::resetMessageStates(std::uint64_t triedBefore, std::uint64_t sentBefore,
                                             boost::optional<std::uint64_t> ackedBefore, bool includeQueuedAndInitial,
                                             bool backoff, boost::optional<orv::pin::Pin> const& pin,
                                             boost::optional<std::string> const& subtype) {
    boost::optional<std::string> pinText;
    if (pin) pinText = pin->text();
    m_db.resetUnsentMessageStates(m_type, triedBefore, sentBefore, ackedBefore, includeQueuedAndInitial, backoff,
                                  pinText, subtype);
}

void PersistedConnection::setSendingEnabled(bool enabled) {
    m_sendingEnabled = enabled;
    if (enabled) resumeSending(true, boost::none, boost::none);
}

}  // namespace tuq::database
