#include "wmgroups/database/DatabaseManager.h"

#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/database/detail/guarded.h"
#include "wmgroups/utils/exceptions.h"

#include <boost/algorithm/string/case_conv.hpp>

namespace tuq::database {

using namespace detail;

bool DatabaseManager::listContacts(std::vector<data::Contact>& out, boost::optional<utils::PinSet> const& restriction,
                                   bool includeNonMembers) {
    return guarded(2, "::listContacts error: ", false, [&] {
        m_shared->listContacts(restriction, out, includeNonMembers);
        return true;
    });
}

std::unique_ptr<data::Contact> DatabaseManager::getContact(orv::pin::Pin const& pin) {
    if (pin == orv::pin::Pin::m_zero) return nullptr;
    std::vector<data::Contact> contacts;
    if (!listContacts(contacts, utils::PinSet{pin}, false) || contacts.empty()) return nullptr;
    ORV_LOG(6) << st_tag << "::getContact found " << contacts.front();
    return std::make_unique<data::Contact>(contacts.front());
}

std::string DatabaseManager::getContactNameFromPin(orv::pin::Pin const& pin) {
    if (auto contact = getContact(pin)) return contact->displayName;
    ORV_LOG(5) << st_tag << "::getContactNameFromPin Contact not found: " << pin;
    return boost::to_lower_copy(pin.text());
}

std::string DatabaseManager::getMemberNameFromPin(orv::pin::Pin const& pin) {
    if (auto contact = getContact(pin)) return contact->displayName;
    // A PIN no longer in any group (its member left, or came back on a new phone) keeps the name
    // its member info last gave it.
    std::vector<data::Contact> former;
    if (pin != orv::pin::Pin::m_zero && listContacts(former, utils::PinSet{pin}, true) && !former.empty())
        return former.front().displayName;
    ORV_LOG(5) << st_tag << "::getMemberNameFromPin no name known for " << pin;
    return boost::to_lower_copy(pin.text());
}

// ---- Questionable members and out-of-coverage contacts ----

void DatabaseManager::setGroupMemberQuestionable(std::uint32_t groupId, orv::pin::Pin const& pin, bool questionable) {
    guarded(2, "::setGroupMemberQuestionable db_error: ", 0, [&] {
        m_general->setGroupMemberQuestionable(groupId, pin.text(), questionable);
        return 0;
    });
}

bool DatabaseManager::isGroupMemberQuestionable(std::uint32_t groupId, orv::pin::Pin const& pin) {
    return guarded(2, "::isGroupMemberQuestionable db_error: ", false,
                   [&] { return m_general->isGroupMemberQuestionable(groupId, pin.text()); });
}

bool DatabaseManager::getQuestionableGroupMembers(std::uint32_t groupId, utils::PinSet& out) {
    return guarded(2, "::getQuestionableGroupMembers db_error: ", false, [&] {
        m_general->getQuestionableGroupMembers(groupId, out);
        return true;
    });
}

void DatabaseManager::removeQuestionableGroupMembers(std::uint32_t groupId) {
    guarded(2, "::removeQuestionableGroupMembers db_error: ", 0, [&] {
        m_general->removeQuestionableGroupMembers(groupId);
        return 0;
    });
}

void DatabaseManager::addContactOutOfCoverage(orv::pin::Pin const& pin) {
    guarded(2, "::addContactOutOfCoverage: Error adding contact outOfCoverage info in database: ", 0, [&] {
        m_general->addContactOutOfCoverage(pin.text());
        return 0;
    });
}

void DatabaseManager::updateContactOutOfCoverage(orv::pin::Pin const& pin, bool outOfCoverage) {
    guarded(2, "::updateContactOutOfCoverage: Error updating contact outOfCoverage info in database: ", 0, [&] {
        m_general->updateContactOutOfCoverage(pin.text(), outOfCoverage);
        return 0;
    });
}

void DatabaseManager::deleteContactOutOfCoverage(boost::optional<orv::pin::Pin> const& pin) {
    guarded(2, "::deleteContactOutOfCoverage: Error deleting contact: ", 0, [&] {
        m_general->deleteContactOutOfCoverage(pin ? boost::optional<std::string>(pin->text()) : boost::none);
        return 0;
    });
}

bool DatabaseManager::getContactOutOfCoverage(orv::pin::Pin const& pin) {
    return m_general->getContactOutOfCoverage(pin.text());
}

}  // namespace tuq::database
