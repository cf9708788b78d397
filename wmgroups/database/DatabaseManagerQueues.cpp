#include "wmgroups/database/DatabaseManager.h"

#include "runtime/db/Database.h"
#include "runtime/db/Transaction.h"
#include "wmgroups/database/detail/guarded.h"

namespace tuq::database {

using namespace detail;

namespace {

std::uint32_t constexpr st_idCeiling = 0x7FFFFFFFu;
std::uint32_t constexpr st_wrapCeiling = 0x3FFFFFFFu;

}  // namespace

std::uint32_t DatabaseManager::getLastUnsentMessageId(std::string const& type, std::uint32_t ceiling) {
    return guarded(2, "::getLastUnsentMessageId error: ", 0u,
                   [&] { return m_general->getLastUnsentMessageId(type, ceiling); });
}

void DatabaseManager::addUnsentMessage(UnsentMessage const& message) {
    guarded(2, "::addUnsentMessage error for message id " + std::to_string(message.id) + " : ", 0, [&] {
        m_general->addUnsentMessage(message);
        return 0;
    });
}

bool DatabaseManager::updateUnsentMessage(UnsentMessage const& message) {
    return guarded(2, "::updateUnsentMessage error for message id " + std::to_string(message.id) + " : ", false, [&] {
        m_general->updateUnsentMessage(message);
        return true;
    });
}

bool DatabaseManager::getUnsentMessages(std::string const& type, Messages& out,
                                        boost::optional<std::string> const& subtype,
                                        boost::optional<std::string> const& groupServerId) {
    return guarded(2, "::getUnsentMessages error: ", false, [&] {
        m_general->getUnsentMessages(type, out, subtype, groupServerId);
        return true;
    });
}

bool DatabaseManager::getUnsentMessagesInState(std::string const& type, std::string const& state, Messages& out) {
    return guarded(2, "::getUnsentMessagesInState error: ", false, [&] {
        m_general->getUnsentMessages(type, out, boost::none, boost::none, state);
        return true;
    });
}

std::unique_ptr<UnsentMessage> DatabaseManager::getUnsentMessage(std::string const& type, std::uint32_t id) {
    return guarded(6, "::getUnsentMessage cannot get id=" + std::to_string(id) + ": ", std::unique_ptr<UnsentMessage>(),
                   [&] { return m_general->getUnsentMessage(type, id); });
}

bool DatabaseManager::deleteUnsentMessage(std::string const& type, std::uint32_t id, bool deleteNow) {
    return guarded(2, "::deleteUnsentMessage cannot delete id=" + std::to_string(id) + ": ", false, [&] {
        m_general->deleteUnsentMessage(type, id, deleteNow);
        return true;
    });
}

bool DatabaseManager::replaceUnsentMessage(std::uint32_t oldId, bool deleteNow, UnsentMessage const& message) {
    return guarded(2,
                   "::replaceUnsentMessage cannot replace id=" + std::to_string(oldId) +
                       " by id=" + std::to_string(message.id) + ": ",
                   false, [&] {
                       orv::db::Transaction transaction(*m_database);
                       m_general->deleteUnsentMessage(message.type, oldId, deleteNow);
                       m_general->addUnsentMessage(message);
                       transaction.commit();
                       return true;
                   });
}

bool DatabaseManager::resetUnsentMessageStates(std::string const& type, std::uint64_t triedBefore,
                                               std::uint64_t sentBefore, boost::optional<std::uint64_t> ackedBefore,
                                               bool includeQueuedAndInitial, bool scaleRemoteFailures,
                                               boost::optional<std::string> const& pin,
                                               boost::optional<std::string> const& subtype) {
    return guarded(2, "::resetUnsentMessageStates error: ", false, [&] {
        m_general->resetUnsentMessageStates(type, triedBefore, sentBefore, ackedBefore, includeQueuedAndInitial,
                                            scaleRemoteFailures, pin, subtype);
        return true;
    });
}

std::uint32_t DatabaseManager::nextUnsentMessageId(std::string const& type, std::uint32_t last) {
    return guarded(2, "::nextUnsentMessageId error: ", 0u, [&] {
        std::uint32_t next =
            last >= st_idCeiling ? m_general->getLastUnsentMessageId(type, st_wrapCeiling) + 1 : last + 1;
        // Bounded: every pass moves past one stored row.
        while (m_general->isUnsentMessageIdUsed(type, next)) {
            next = next >= st_idCeiling ? m_general->getLastUnsentMessageId(type, st_wrapCeiling) + 1 : next + 1;
        }
        return next;
    });
}

}  // namespace tuq::database
