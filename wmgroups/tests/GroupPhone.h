// A simulated phone of the groups core in one process: a real groups database, the group manager,
// the sync sender and receiver, the transport vazozizur and a persisted TUQD queue whose datagrams
// go to a shared air, from which the test delivers them (optionally altered) to the other phones.
#ifndef TUQ_TESTS_GROUPPHONE_H
#define TUQ_TESTS_GROUPPHONE_H

#include "runtime/db/Sqlite3.h"
#include "runtime/io/Clock.h"
#include "runtime/io/TimerTask.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "testing/TempDir.h"
#include "wmgroups/cmime/message.h"
#include "wmgroups/core/BackupManager.h"
#include "wmgroups/core/ChatManager.h"
#include "wmgroups/core/ContactManager.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GlobalsManager.h"
#include "wmgroups/core/GroupCalendarManager.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/GroupUpdateManager.h"
#include "wmgroups/core/NotificationManager.h"
#include "wmgroups/core/Notifier.h"
#include "wmgroups/core/PersistedPictureTransferManager.h"
#include "wmgroups/core/PictureManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/QmtProxyCallbacks.h"
#include "wmgroups/core/RequestManager.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/core/TaskManager.h"
#include "wmgroups/core/TypingManager.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/data/GroupInvitation.h"
#include "wmgroups/data/GroupInvitationSent.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/SharedDatabase.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/invite/InvitationManager.h"
#include "wmgroups/proxy/Connection.h"
#include "wmgroups/proxy/MessageReceiver.h"
#include "wmgroups/proxy/MessageSender.h"
#include "wmgroups/proxy/PersistedProxyConnection.h"
#include "wmgroups/proxy/QmtProxy.h"
#include "wmgroups/qmt/PersistedQMTConnection.h"
#include "wmgroups/sync/GroupSyncReceiver.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/sync/GroupTransportVazozizur.h"
#include "wmgroups/tests/RecordingEmitter.h"
#include "wmgroups/tests/RecordingMarks.h"
#include "wmgroups/veridia/ImageHelper.h"

#include <gtest/gtest.h>

#include "testing/LoopRunner.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tuq::test {

class GroupPhone;

// The phone notifications posted and withdrawn, one line each.
class RecordingNotifier final : public core::Notifier {
public:
    void cancelNotifications() override { calls.push_back("cancel"); }
    void deleteNotification(std::string const& itemId) override { calls.push_back("delete " + itemId); }
    void notify(std::string const& type, std::string const& itemId, std::string const& target,
                std::string const& payload, std::string const& payloadType, boost::optional<std::string> const& title,
                boost::optional<std::string> const& subtitle) override {
        calls.push_back("notify " + type + " " + itemId + " " + target + " " + payload + " " + payloadType + " " +
                        title.value_or("-") + " " + subtitle.value_or("-"));
    }
    std::vector<std::string> calls;
};

// Datagrams in flight between the phones, in the order they were sent.
struct Air {
    struct Datagram {
        std::string from;
        std::string to;
        std::string payload;
        bool key = false;  // a "TUQK" datagram of the invitation manager
        std::uint32_t id = 0;
    };
    std::deque<Datagram> flying;
    // Compressed-MIME invitations sent through the server road: (from, to, body).
    std::deque<Datagram> cmime;
    std::map<std::string, GroupPhone*> phones;
    std::size_t sent = 0;
    // The invitation road: key datagrams and NACKs travel, and every delivered datagram is reported
    // delivered to its sender's queue.
    bool keyRoad = false;
    // Datagrams it takes are kept in `held` instead of delivered, until the test puts them back
    // in flight: a message that arrives after later ones.
    std::function<bool(Datagram const&)> hold;
    std::deque<Datagram> held;

    // Delivers every datagram (also those sent while delivering), at most limit; returns how many.
    std::size_t deliverAll(std::size_t limit = std::size_t(-1));
    // Hands every compressed-MIME message to the proxy receiver of its phone; returns how many.
    std::size_t deliverCmime();
    // Delivers and runs the loop until nothing is in flight and no phone has received datagrams
    // queued; "" when settled, else the step that got stuck.
    std::string settle(orv::io::AsyncLoop& loop, int timeoutMs = 120000);
};

// The server road of a phone: what the proxy would send is put on the air.
class AirProxy final : public proxy::QmtProxy, private proxy::Connection {
public:
    AirProxy(Air& air, std::string pin)
        : QmtProxy(static_cast<proxy::Connection&>(*this)), m_air(air), m_pin(std::move(pin)) {}
    bool sendMessage(std::uint32_t, std::string const& cid, boost::optional<utils::PinSet> const& pins,
                     std::string const& payload, std::string const&, bool, boost::optional<std::string> const&,
                     boost::optional<std::uint64_t>, boost::optional<std::string> const&) override;

    void pro_handleInboundMessage(std::string const&, std::string const&, std::string const&,
                                  std::string const&) override {}

private:
    bool sendOutboundMessage(std::uint32_t, std::string const&, boost::optional<utils::PinSet> const&,
                             std::string const&) override {
        return true;
    }
    bool sendQmtError(orv::qmt::DeliveryInfo::Code) override { return true; }

    Air& m_air;
    std::string m_pin;
};

class GroupPhone final : public core::Core {
public:
    GroupPhone(Air& air, orv::db::Sqlite3& library, orv::io::AsyncLoop& loop, std::string const& pin,
               std::string const& name, std::int64_t registrationId)
        : m_air(air), m_library(library) {
        m_profile.m_pin = pin;
        m_profile.m_displayName = name;
        m_profile.m_registrationId = registrationId;
        m_profile.m_setupState = "Success";
        m_profile.m_screenWidth = 720;
        m_profile.m_screenHeight = 1280;
        database::DatabaseManager::Collaborators collaborators;
        collaborators.recordSender = [this](std::uint32_t groupId, std::string const& table,
                                            database::Record const& record, bool transmit, utils::PinSet const& to) {
            database::Record copy = record;
            m_sender->processRecord(groupId, table, copy, sync::RecordOperation::Delete, transmit, to);
        };
        m_database = std::make_unique<database::DatabaseManager>(
            m_library, m_profile, m_dir.file("groups.db"), false, m_clock,
            orv::os::Permissions(0600, UINT32_MAX, UINT32_MAX), std::move(collaborators));
        m_responses = std::make_unique<core::ResponseManager>([this](std::string const& json, std::string const&) {
            m_ui.push_back(json);
            return true;
        });
        core::GroupManager::Settings settings;
        settings.clientVersion = 7;
        settings.pictureDir = m_dir.file("pictures");
        m_groups = std::make_unique<core::GroupManager>(*this, m_profile, nullptr, settings, m_system);
        m_connection = std::make_unique<qmt::PersistedQMTConnection>(
            "TUQD", "key",
            [this](orv::qmt::MessageOut const& out, orv::qmt::RateLimiter::DequeueFunction const&) {
                for (std::string const& to : out.pins)
                    m_air.flying.push_back({m_profile.m_pin, to, std::string(out.data, out.size), false, out.id});
                ++m_air.sent;
                return orv::qmt::RateLimiter::SendResult::Sent;
            },
            [this](msg::MessageContext const& context) { m_vazozizur->onMessageReceived(context); },
            [] { return false; }, *m_database, "TUQD", qmt::PersistedQMTConnection::Timeouts(), [] {},
            [this](utils::PinSet const& pins, bool delivered) {
                m_vazozizur->onDeliveryNotificationReceived(pins, delivered);
            },
            [](orv::qmt::DeliveryInfo::Code) {}, m_clock);
        sync::GroupTransportVazozizur::Invitations invitations;
        invitations.updateGroupMemberQuestionable = [this](std::string const& groupName, orv::pin::Pin const& pin,
                                                           bool questionable) {
            if (auto group = m_database->getGroup(groupName))
                m_database->setGroupMemberQuestionable(group->id, pin, questionable);
        };
        invitations.sendNackDatum = [this](std::string const& groupName, orv::pin::Pin const& pin) {
            m_nacks.push_back(pin.text() + "/" + groupName);
            if (m_air.keyRoad) m_invitations->sendNackDatum(groupName, pin);
        };
        m_vazozizur = std::make_unique<sync::GroupTransportVazozizur>(
            *m_groups, *m_database, invitations, *m_responses, *m_connection, [this] { ++m_diagnostics; }, m_clock);
        m_sender = std::make_unique<sync::GroupSyncSender>(
            *this, m_profile, orv::io::Clock([this] { return m_senderNow ? *m_senderNow : m_system.milliseconds(); }));
        m_receiver = std::make_unique<sync::GroupSyncReceiver>(loop, *this, m_profile, m_dir.file("avatars"),
                                                               orv::os::Permissions(0700, UINT32_MAX, UINT32_MAX));
        m_requests = std::make_unique<core::RequestManager>(*this, m_profile, false, m_system);
        // Chats, typing, contacts, globals and unread marks; their timers are kept for the test to fire.
        auto const keep = [this](boost::shared_ptr<orv::io::TimerTask> const& task) { m_timers.push_back(task); };
        m_contacts =
            std::make_unique<core::ContactManager>(*this, m_profile, nullptr, m_dir.file("avatars"),
                                                   orv::os::Permissions(0700, UINT32_MAX, UINT32_MAX), m_system);
        core::GlobalsManager::Settings globals;
        globals.maxGroups = 5;
        globals.maxMembersPerGroup = 9;
        m_globals = std::make_unique<core::GlobalsManager>(
            m_profile, globals, [this](std::string const& key) { return m_notifications->hasGlobalSplat(key); },
            [this](std::string const& key) { return m_notifications->getGlobalSplatCount(key); });
        m_notifications = std::make_unique<core::NotificationManager>(*this, m_notifier);
        m_chats = std::make_unique<core::ChatManager>(loop, *this, m_profile, nullptr, m_clock, keep);
        m_typing = std::make_unique<core::TypingManager>(loop, *this, m_profile, keep);
        m_globals->initialize();
        m_requests->m_globals.getAllGlobals = [this](std::vector<data::Global>& out) { m_globals->getAllGlobals(out); };
        m_requests->m_globals.getGlobals = [this](std::vector<std::string> const& names,
                                                  std::vector<data::Global>& out) {
            return m_globals->getGlobals(names, out);
        };
        // Shared lists and the activity feed; their clock is the lists' own, 0 meaning the real one.
        m_marks = std::make_unique<RecordingMarks>(*m_database);
        orv::io::Clock const listClock(
            [this] { return m_listNow != 0 ? std::int64_t(m_listNow) : m_system.milliseconds(); });
        m_updates = std::make_unique<core::GroupUpdateManager>(*this, *m_marks, listClock, 100);
        m_tasks = std::make_unique<core::TaskManager>(*this, m_events, m_profile, *m_marks, listClock);
        // The calendars: their clock is the calendar's own, 0 meaning the real one; the timer is kept.
        m_calendars = std::make_unique<core::GroupCalendarManager>(
            loop, *this, m_profile, &m_events, orv::io::Clock([this] {
                return m_calendarNow != 0 ? std::int64_t(m_calendarNow) : m_system.milliseconds();
            }),
            keep);
        m_vazozizur->setMessageHandler([this](std::shared_ptr<msg::tuqd::IncomingGroupSyncMessage> const& message) {
            m_receiver->onMessageReceived(message);
        });
        m_images = std::make_unique<veridia::ImageHelper>(orv::os::Permissions(0640, UINT32_MAX, UINT32_MAX),
                                                          veridia::ImageHelper::Limits());
        // The invitation road: its own "TUQK" queue, the server road for compressed-MIME invitations
        // and e-mails kept for the test.
        m_keyConnection = std::make_unique<qmt::PersistedQMTConnection>(
            "TUQK", "key",
            [this](orv::qmt::MessageOut const& out, orv::qmt::RateLimiter::DequeueFunction const&) {
                for (std::string const& to : out.pins)
                    m_air.flying.push_back({m_profile.m_pin, to, std::string(out.data, out.size), true, out.id});
                return orv::qmt::RateLimiter::SendResult::Sent;
            },
            [this](msg::MessageContext const& context) { m_invitations->onMessageReceived(context); },
            [] { return false; }, *m_database, "TUQK", qmt::PersistedQMTConnection::Timeouts(), [] {},
            [](utils::PinSet const&, bool) {}, [](orv::qmt::DeliveryInfo::Code) {}, m_clock);
        m_proxy = std::make_unique<AirProxy>(m_air, pin);
        m_ownSender = std::make_unique<proxy::MessageSender>(*m_proxy);
        m_invitations = std::make_unique<invite::InvitationManager>(
            *this, *m_keyConnection, m_profile, nullptr,
            [this](invite::OutgoingEmailInvitation const& email) {
                m_emails.push_back(email);
                return true;
            },
            m_clock);
        m_invitations->listenToGroupTransport(*m_connection);
        m_chats->listenToGroupTransport(*m_connection);
        m_proxyCallbacks.m_cmimeInvitation = [this](std::vector<std::uint8_t> const& bytes, bool notify) {
            m_invitations->onInvitationReceived(bytes, notify);
        };
        m_proxyReceiver = std::make_unique<proxy::MessageReceiver>(*m_proxy, m_proxyCallbacks);
        m_air.phones[pin] = this;
    }
    ~GroupPhone() override { m_air.phones.erase(m_profile.m_pin); }

    database::DatabaseManager& getDatabaseManager() override { return *m_database; }
    core::Profile& getProfile() override { return m_profile; }
    core::ResponseManager& getResponseManager() override { return *m_responses; }
    core::RequestManager& getRequestManager() override { return *m_requests; }
    core::GroupManager& getGroupManager() override { return *m_groups; }
    sync::GroupSyncSender& getGroupSyncSender() override { return *m_sender; }
    sync::GroupSyncReceiver& getGroupSyncReceiver() override { return *m_receiver; }
    sync::GroupTransportVazozizur& getGroupTransportVazozizur() override { return *m_vazozizur; }
    core::ChatManager& getChatManager() override { return *m_chats; }
    core::ContactManager& getContactManager() override { return *m_contacts; }
    core::GlobalsManager& getGlobalsManager() override { return *m_globals; }
    core::NotificationManager& getNotificationManager() override { return *m_notifications; }
    core::TypingManager& getTypingManager() override { return *m_typing; }
    invite::InvitationManager& getInvitationManager() override { return *m_invitations; }

    // Fires the kept timers whose name matches, oldest first, skipping cancelled ones; how many ran.
    std::size_t fireTimers(std::string const& name) {
        std::vector<boost::shared_ptr<orv::io::TimerTask>> due, kept;
        for (auto const& task : m_timers) {
            if (task->m_cancelled) continue;
            (task->m_name == name ? due : kept).push_back(task);
        }
        m_timers = kept;
        for (auto const& task : due) {
            task->m_cancelled = true;
            task->m_callback();
        }
        return due.size();
    }
    core::GroupUpdateManager& getGroupUpdateManager() override { return *m_updates; }
    core::TaskManager& getTaskManager() override { return *m_tasks; }
    veridia::ImageHelper& getImageHelper() override { return *m_images; }
    // Backup and recovery, present when the test gives the phone a road to the server.
    core::BackupManager& getBackupManager() override { return m_backup ? *m_backup : core::Core::getBackupManager(); }
    proxy::MessageSender& getMessageSender() override { return m_messageSender ? *m_messageSender : *m_ownSender; }
    core::GroupCalendarManager& getGroupCalendarManager() override { return *m_calendars; }
    // Pictures, when a test builds them.
    core::PictureManager& getPictureManager() override {
        return m_pictures ? *m_pictures : core::Core::getPictureManager();
    }
    core::PersistedPictureTransferManager& getPictureTransferManager() override {
        return m_transfers ? *m_transfers : core::Core::getPictureTransferManager();
    }
    // The persisted proxy queue, when a test builds one.
    proxy::PersistedProxyConnection& getPersistedProxyConnection() override {
        return m_proxyQueue ? *m_proxyQueue : core::Core::getPersistedProxyConnection();
    }

    void request(std::string const& text) {
        orv::json::parser::Object const parsed(text);
        m_requests->receive(parsed, "ui");
    }
    // The UI messages of a kind and list type ("listChange", "group") sent since the last clear.
    std::vector<std::string> uiMessages(std::string const& kind, std::string const& type) const {
        std::vector<std::string> out;
        for (std::string const& json : m_ui) {
            auto const value = orv::json::parser::Value::parse(json);
            auto const& object = value.asObject();
            auto const member = object.find(kind);
            if (member == object.end()) continue;
            auto const typeMember = member->value->asObject().find("type");
            if (typeMember != member->value->asObject().end() && typeMember->value->asString() == type)
                out.push_back(json);
        }
        return out;
    }
    std::unique_ptr<database::Record> record(std::uint32_t groupId, std::string const& table, std::string const& key) {
        return m_database->getRecord(groupId, table, key);
    }
    std::string pin() const { return m_profile.m_pin; }

    // The UI creates a group with the name and the request's other members (",..." JSON): the
    // newest group's id, 0 when the phone holds none.
    std::uint32_t createGroup(std::string const& name, std::string const& more = std::string()) {
        request(R"({"groupCreateNew":{"name":")" + name + "\"" + more + R"(,"cookie":"c1"}})");
        std::vector<std::uint32_t> ids;
        m_database->readGroupIds(ids);
        return ids.empty() ? 0 : ids.back();
    }
    // The UI creates a group "Team", the phone's only one: its id, 0 when the phone then holds
    // another number of groups.
    std::uint32_t createOnlyGroup() {
        std::uint32_t const id = createGroup("Team");
        std::vector<std::uint32_t> ids;
        m_database->readGroupIds(ids);
        return ids.size() == 1 ? id : 0;
    }

    // Makes `joiner` a member of this phone's group the way a finished invitation does: its keys on
    // both phones, the group row on the joiner's; the group's tables follow as a joiner's transfer.
    std::uint32_t addMember(GroupPhone& joiner, std::uint32_t groupId) {
        namespace Names = database::GroupTableName;
        auto group = m_database->getGroup(groupId);
        EXPECT_TRUE(group);
        auto signing = crypto::generateKeyPair();
        auto encryption = crypto::generateKeyPair();
        auto const keys = database::SharedDatabase::encodeMemberKeys(signing->publicKey, encryption->publicKey);
        sync::GroupSyncSender::Records records;
        records.push_back(std::make_unique<database::Record>(joiner.pin(), keys));
        std::vector<std::uint8_t> registration(8, 0);
        registration[7] = std::uint8_t(joiner.m_profile.m_registrationId);
        records.push_back(std::make_unique<database::Record>(joiner.pin() + "/N", joiner.m_profile.m_displayName));
        records.push_back(std::make_unique<database::Record>(joiner.pin() + "/R", registration));
        EXPECT_TRUE(m_sender->processRecords(groupId, {Names::GroupMembers, Names::MemberInfo, Names::MemberInfo},
                                             records, {}, sync::RecordOperation::Add, false, {}));
        auto const ownMember = m_database->getRecord(groupId, Names::GroupMembers, pin());
        std::vector<database::DatabaseManager::NewRecord> joined;
        joined.push_back({Names::InternalData, database::Record("KeyS", signing->privateKey)});
        joined.push_back({Names::InternalData, database::Record("KeyE", encryption->privateKey)});
        joined.push_back({Names::GroupMembers, *ownMember});
        database::Record self(joiner.pin(), keys);
        self.time = m_now;
        self.author = self.creator = orv::pin::Pin(joiner.pin());
        joined.push_back({Names::GroupMembers, self});
        database::Record joinTime(joiner.pin());
        joinTime.time = m_now;
        joined.push_back({Names::InternalJoinTime, joinTime});
        auto made = joiner.m_database->createGroupFromUniqueName(group->uniqueName, group->description, 0,
                                                                 group->displayName, std::move(joined));
        EXPECT_TRUE(made);
        m_sender->sendGroupTables(*group, 1, 2, 2, orv::pin::Pin(joiner.pin()), true, true);
        return made ? made->id : 0;
    }

    Air& m_air;
    pav::testing::TempDir m_dir;
    orv::db::Sqlite3& m_library;
    core::Profile m_profile;
    std::uint64_t m_now = 1700000000000;
    // Called at every reading of the phone's clock, to look at the phone in the middle of a step.
    std::function<void()> m_onClock;
    // The phone's clock reads m_now; what ran on the real time keeps the system's.
    orv::io::Clock const m_clock{[this] {
        if (m_onClock) m_onClock();
        return std::int64_t(m_now);
    }};
    orv::io::Clock const m_system;
    // The sync sender's clock stopped at this reading (changes within one millisecond); else the system's.
    std::optional<std::int64_t> m_senderNow;
    std::unique_ptr<database::DatabaseManager> m_database;
    std::unique_ptr<core::ResponseManager> m_responses;
    std::unique_ptr<core::GroupManager> m_groups;
    std::unique_ptr<qmt::PersistedQMTConnection> m_connection;
    std::unique_ptr<sync::GroupTransportVazozizur> m_vazozizur;
    std::unique_ptr<sync::GroupSyncSender> m_sender;
    std::unique_ptr<sync::GroupSyncReceiver> m_receiver;
    std::unique_ptr<core::RequestManager> m_requests;
    RecordingNotifier m_notifier;
    std::vector<boost::shared_ptr<orv::io::TimerTask>> m_timers;
    std::unique_ptr<core::ContactManager> m_contacts;
    std::unique_ptr<core::GlobalsManager> m_globals;
    std::unique_ptr<core::NotificationManager> m_notifications;
    std::unique_ptr<core::ChatManager> m_chats;
    std::unique_ptr<core::TypingManager> m_typing;
    std::uint64_t m_listNow = 0;
    RecordingEmitter m_events;
    std::unique_ptr<RecordingMarks> m_marks;
    std::unique_ptr<core::GroupUpdateManager> m_updates;
    std::unique_ptr<core::TaskManager> m_tasks;
    std::uint64_t m_calendarNow = 0;
    std::unique_ptr<core::GroupCalendarManager> m_calendars;
    std::vector<std::string> m_ui;
    std::vector<std::string> m_nacks;
    int m_diagnostics = 0;
    std::unique_ptr<veridia::ImageHelper> m_images;
    proxy::MessageSender* m_messageSender = nullptr;
    std::unique_ptr<core::BackupManager> m_backup;
    std::unique_ptr<qmt::PersistedQMTConnection> m_keyConnection;
    std::unique_ptr<AirProxy> m_proxy;
    std::unique_ptr<proxy::MessageSender> m_ownSender;
    std::unique_ptr<invite::InvitationManager> m_invitations;
    std::vector<invite::OutgoingEmailInvitation> m_emails;
    core::QmtProxyCallbacks m_proxyCallbacks{*this};
    std::unique_ptr<proxy::MessageReceiver> m_proxyReceiver;
    // Pictures: built by the tests that share them, taken down before everything else.
    std::unique_ptr<core::PictureManager> m_pictures;
    std::unique_ptr<core::PersistedPictureTransferManager> m_transfers;
    proxy::PersistedProxyConnection* m_proxyQueue = nullptr;
};

inline bool AirProxy::sendMessage(std::uint32_t, std::string const& cid, boost::optional<utils::PinSet> const& pins,
                                  std::string const& payload, std::string const&, bool,
                                  boost::optional<std::string> const&, boost::optional<std::uint64_t>,
                                  boost::optional<std::string> const&) {
    if (cid != "CMIME" || !pins) return false;
    for (orv::pin::Pin const& pin : *pins) m_air.cmime.push_back({m_pin, pin.text(), payload});
    return true;
}

// The elements of the last UI message of that kind and list type as one JSON array text; a listAll's
// elements come in the listChunk messages after it.
inline std::string elementsOf(std::vector<std::string> const& ui, std::string const& kind, std::string const& type) {
    std::string out = "[";
    bool collecting = false;
    auto const add = [&out](orv::json::parser::Object const& body) {
        for (auto const& element : body.get("elements").asArray()) {
            if (out.size() > 1) out += ",";
            element.write(out);
        }
    };
    for (std::string const& json : ui) {
        auto const value = orv::json::parser::Value::parse(json);
        auto const& message = *value.asObject().begin();
        auto const& body = message.value->asObject();
        auto const typeMember = body.find("type");
        if (typeMember == body.end() || typeMember->value->asString() != type) continue;
        if (message.key == kind) {
            out = "[";
            if (kind == "listAll") {
                collecting = true;
            } else {
                collecting = false;
                add(body);
            }
        } else if (collecting && message.key == "listChunk") {
            add(body);
        } else {
            collecting = false;
        }
    }
    return out + "]";
}

inline std::size_t Air::deliverCmime() {
    std::size_t count = 0;
    while (!cmime.empty()) {
        Datagram const message = cmime.front();
        cmime.pop_front();
        auto const phone = phones.find(message.to);
        if (phone == phones.end()) continue;
        phone->second->m_proxyReceiver->handleCmimeMessage(message.from, message.payload);
        ++count;
    }
    return count;
}

inline std::string Air::settle(orv::io::AsyncLoop& loop, int timeoutMs) {
    return pav::testing::Script()
        .waitFor("settled",
                 [this] {
                     deliverCmime();
                     deliverAll();
                     bool idle = flying.empty() && cmime.empty();
                     for (auto const& phone : phones) idle = idle && phone.second->m_receiver->queued() == 0;
                     return idle;
                 })
        .pause(5)
        .run(loop, timeoutMs);
}

inline std::size_t Air::deliverAll(std::size_t limit) {
    std::size_t count = 0;
    while (!flying.empty() && count < limit) {
        Datagram const datagram = flying.front();
        flying.pop_front();
        if (hold && hold(datagram)) {
            held.push_back(datagram);
            continue;
        }
        auto const phone = phones.find(datagram.to);
        if (phone == phones.end()) continue;
        orv::qmt::MessageIn in;
        in.id = std::uint32_t(++count);
        in.data = datagram.payload.data();
        in.size = std::uint32_t(datagram.payload.size());
        in.from = orv::qmt::Endpoint(datagram.from, "");
        if (datagram.key) {
            phone->second->m_keyConnection->receivedMessage(in);
        } else {
            phone->second->m_connection->receivedMessage(in);
        }
        auto const sender = phones.find(datagram.from);
        if (keyRoad && datagram.id != 0 && sender != phones.end()) {
            orv::qmt::DeliveryInfo report;
            report.messageId = datagram.id;
            report.type = orv::qmt::DeliveryInfo::Delivered;
            report.details.push_back(datagram.to);
            (datagram.key ? sender->second->m_keyConnection : sender->second->m_connection)
                ->receiveDeliveryNotification(report);
        }
    }
    return count;
}

}  // namespace tuq::test

#endif
