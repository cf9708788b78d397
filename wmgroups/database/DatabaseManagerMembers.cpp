#include "wmgroups/database/DatabaseManager.h"

#include "runtime/db/Database.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/database/detail/guarded.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/pin.h"

#include <sstream>

namespace tuq::database {

using namespace detail;

namespace {

// MemberInfo's fixed table id.
std::uint32_t const st_memberInfoTableId = 1;

// A registration id as "/R" holds it: 8 bytes, most significant first; 0 for any other length.
std::uint64_t registrationIdOf(RecordBase const& record) {
    auto const bytes = record.getByteArray();
    std::uint64_t value = 0;
    if (bytes && bytes->size() == 8)
        for (std::uint8_t byte : *bytes) value = (value << 8) | byte;
    return value;
}

}  // namespace

std::unique_ptr<data::GroupMember> DatabaseManager::addGroupMemberKey(data::Group const& group,
                                                                      data::Contact const& contact) {
    try {
        orv::db::Transaction transaction(*m_database);
        Record record(contact.pin.text(), Bytes());
        m_shared->insertRecord(group.id, GroupTableName::GroupMembers, record);
        transaction.commit();
        ORV_LOG(5) << st_tag << "::addGroupMemberKey " << contact;
        return std::make_unique<data::GroupMember>(contact.pin);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::addGroupMemberKey error: " << e.what();
        return nullptr;
    }
}

std::unique_ptr<data::GroupMember> DatabaseManager::deleteGroupMember(data::Group const& group,
                                                                      orv::pin::Pin const& pin) {
    try {
        std::string const& text = pin.text();
        m_shared->deleteRecord(group.id, GroupTableName::MemberInfo, text + "/T");
        m_shared->deleteRecord(group.id, GroupTableName::MemberInfo, text + "/R");
        m_shared->deleteRecord(group.id, GroupTableName::StatusMessage, text);
        m_shared->deleteRecord(group.id, GroupTableName::InternalHello, text);
        m_shared->deleteRecord(group.id, GroupTableName::Admin, AdminTableRecordKey::AdminPrefix + text);
        setGroupMemberQuestionable(group.id, pin, false);
        if (!getContact(pin)) {
            std::string name;
            RecordPtr const record = getRecord(group.id, GroupTableName::MemberInfo, text + "/N");
            if (record && record->m_string)
                name = *record->m_string;
            else
                ORV_LOG(2) << st_tag << "::deleteGroupMember: Cannot find member name";
            deleteContactOutOfCoverage(pin);
            if (m_collaborators.metricsEmitter)
                m_collaborators.metricsEmitter(st_groupContactDelete, pin, name, boost::none);
        }
        return std::make_unique<data::GroupMember>(pin);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::deleteGroupMember error: " << e.what();
        return nullptr;
    }
}

bool DatabaseManager::listGroupMembers(std::uint32_t groupId, std::vector<data::GroupMember>& out) {
    return guarded(2, "::listGroupMembers error: ", false, [&] {
        m_shared->listGroupMembers(groupId, out);
        return true;
    });
}

bool DatabaseManager::isMemberInGroup(std::uint32_t groupId, orv::pin::Pin const& pin, bool requireRegistrationId) {
    if (pin == orv::pin::Pin::m_zero) {
        ORV_LOG(6) << st_tag << "::isMemberInGroup pin=0!";
        return false;
    }
    return guarded(2, "::isMemberInGroup error: ", false, [&] {
        bool const exists = m_shared->isMemberInGroup(groupId, pin.text(), requireRegistrationId);
        ORV_LOG(6) << st_tag << "::isMemberInGroup group=" << groupId << " contact_pin=" << pin
                   << " exists=" << (exists ? "true" : "false");
        return exists;
    });
}

bool DatabaseManager::isMemberAdmin(std::uint32_t groupId, orv::pin::Pin const& pin) {
    if (pin == orv::pin::Pin::m_zero) return false;
    return guarded(2, "::isMemberAdmin error: ", false, [&] { return m_shared->isMemberAdmin(groupId, pin.text()); });
}

std::int64_t DatabaseManager::getNumAdmins(std::uint32_t groupId) {
    return guarded(2, "::getNumAdmins error: ", std::int64_t(-1),
                   [&] { return std::int64_t(m_shared->getNumAdmins(groupId)); });
}

std::unique_ptr<MemberKey> DatabaseManager::getMemberKey(std::uint32_t groupId, orv::pin::Pin const& pin) {
    std::ostringstream text;
    text << "::getMemberKey cannot load member key for pin=" << pin << " in group " << groupId << " ";
    return guarded(5, text.str(), std::unique_ptr<MemberKey>(),
                   [&] { return m_shared->getMemberKey(groupId, pin.text()); });
}

std::unique_ptr<MemberKey> DatabaseManager::findMemberKey(std::uint32_t groupId, orv::pin::Pin const& pin) {
    std::ostringstream text;
    text << "::findMemberKey cannot load member key for pin=" << pin << " in group " << groupId << " ";
    return lookedUp(5, text.str(), std::unique_ptr<MemberKey>(),
                    [&] { return m_shared->getMemberKey(groupId, pin.text()); });
}

bool DatabaseManager::getMemberKeys(std::uint32_t groupId, std::map<orv::pin::Pin, std::shared_ptr<MemberKey>>& out) {
    return guarded(2, "::getMemberKeys could not load member keys for group " + std::to_string(groupId) + " ", false,
                   [&] {
                       m_shared->getMemberKeys(groupId, out);
                       return true;
                   });
}

bool DatabaseManager::readMemberPrivateVerificationKey(std::uint32_t groupId, Bytes& out) {
    return guarded(2,
                   "::readMemberPrivateVerificationKey could not load private verification key for group " +
                       std::to_string(groupId) + " ",
                   false, [&] { return m_shared->readMemberPrivateVerificationKey(groupId, out); });
}

std::uint64_t DatabaseManager::getSelfJoinTimeForGroup(std::uint32_t groupId) {
    return guarded(2, "::getSelfJoinTimeForGroup error: ", std::uint64_t(0),
                   [&] { return m_shared->getSelfJoinTimeForGroup(groupId); });
}

void DatabaseManager::setSelfJoinTimeForGroup(std::uint32_t groupId) {
    guarded(2, "::setSelfJoinTimeForGroup error: ", 0, [&] {
        Record record(m_profile.m_pin);
        m_shared->insertRecord(groupId, GroupTableName::InternalJoinTime, record);
        return 0;
    });
}

void DatabaseManager::deleteMemberInfoTempName(orv::pin::Pin const& pin, std::uint32_t groupId) {
    guarded(2, "::deleteMemberInfoTempName error: ", 0, [&] {
        m_shared->deleteRecord(groupId, GroupTableName::MemberInfo, pin.text() + "/T");
        return 0;
    });
}

orv::pin::Pin DatabaseManager::findPinByRegistrationId(std::uint32_t groupId, std::uint64_t registrationId) {
    return findOtherPinByRegistrationId(groupId, registrationId, orv::pin::Pin::m_zero);
}

orv::pin::Pin DatabaseManager::findOtherPinByRegistrationId(std::uint32_t groupId, std::uint64_t registrationId,
                                                            orv::pin::Pin const& except) {
    return guarded(2, "::findPinByRegistrationId error: ", orv::pin::Pin::m_zero, [&] {
        auto const table = m_shared->readTable(groupId, 1, GroupTableName::MemberInfo);
        std::vector<DatabaseGroupTable::RecordPtr> records;
        table->getRecords(records);
        for (auto const& record : records) {
            std::string const& key = record->key;
            if (key.size() < 2 || key.compare(key.size() - 2, 2, "/R") != 0) continue;
            if (!record->getByteArray() || registrationIdOf(*record) != registrationId) continue;
            orv::pin::Pin const pin = utils::pin::fromString(key.substr(0, 8));
            if (pin != except) return pin;
        }
        return orv::pin::Pin::m_zero;
    });
}

std::uint64_t DatabaseManager::getMemberRegistrationId(std::uint32_t groupId, orv::pin::Pin const& pin) {
    return lookedUp(2, "::getMemberRegistrationId error: ", std::uint64_t(0), [&] {
        RecordPtr const record = m_shared->findRecord(groupId, st_memberInfoTableId, pin.text() + "/R");
        return record ? registrationIdOf(*record) : std::uint64_t(0);
    });
}

void DatabaseManager::keepFormerRegistration(std::uint32_t groupId, orv::pin::Pin const& pin,
                                             std::uint64_t registrationId) {
    Bytes value(8);
    for (std::size_t i = 0; i < value.size(); ++i) value[i] = std::uint8_t(registrationId >> (8 * (7 - i)));
    Record record(pin.text(), value);
    m_shared->deleteRecord(groupId, GroupTableName::InternalFormerMembers, pin.text());
    m_shared->insertRecord(groupId, GroupTableName::InternalFormerMembers, record);
}

orv::pin::Pin DatabaseManager::findFormerPinByRegistrationId(std::uint32_t groupId, std::uint64_t registrationId) {
    if (!m_shared->tableExists(groupId, GroupTableName::InternalFormerMembers)) return orv::pin::Pin::m_zero;
    std::vector<RecordPtr> records;
    m_shared->getRecords(groupId, GroupTableName::InternalFormerMembers, records);
    for (auto const& record : records)
        if (registrationIdOf(*record) == registrationId) return utils::pin::fromString(record->key);
    return orv::pin::Pin::m_zero;
}

void DatabaseManager::forgetFormerRegistration(std::uint32_t groupId, orv::pin::Pin const& pin) {
    m_shared->deleteRecord(groupId, GroupTableName::InternalFormerMembers, pin.text());
}

void DatabaseManager::getAvatarByPin(orv::pin::Pin const& pin, Bytes& out) {
    guarded(2, "::getAvatarByPin error: ", 0, [&] {
        m_shared->getAvatarByPin(pin.text(), out);
        return 0;
    });
}

}  // namespace tuq::database
