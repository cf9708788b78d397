// One phone's core objects over its own master database: the store set up and registered under
// a PIN, the UI, the transfer manager, the conversation manager and the server link holding each
// other as the service wires them, and the ORV_IM transport socket behind its rate limiter, or,
// without a transport, a record of the link's sends.
#ifndef PAV_CORE_TESTS_PHONEFIXTURE_H
#define PAV_CORE_TESTS_PHONEFIXTURE_H

#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/core/FileTransferManager.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/qmt/ContentType.h"
#include "pavcore/core/tests/FileTransferSetup.h"
#include "pavcore/core/tests/ServerLinkFixture.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/qmt/RateLimiter.h"
#include "protocol/qmt/wmio/Socket.h"
#include "runtime/db/Batch.h"
#include "runtime/io/Clock.h"
#include "runtime/io/TimePoint.h"
#include "runtime/io/TimerTask.h"
#include "testing/LoopRunner.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>
#include <boost/optional/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pav::test {

// A phone's own zeld, whose transport speaks for the PIN.
inline std::unique_ptr<pav::testing::ZeldProcess> startZeldOf(std::string const& pin) {
    ::setenv(zel::wmio::peer::pinEnvironmentName, pin.c_str(), 1);
    auto zeld = std::make_unique<pav::testing::ZeldProcess>();
    ::unsetenv(zel::wmio::peer::pinEnvironmentName);
    return zeld;
}

// A phone as the server sees it: its own zeld, its transport socket and its PIN.
struct NetworkPhone {
    pav::testing::ZeldProcess const& zeld;
    orv::qmt::wmio::Socket& socket;
    std::string pin;
};

// A script step opening each phone's socket on its own zeld; it ends when the server peer has them all.
inline void openOnNetwork(pav::testing::Script& script, std::string name, pav::testing::server::ServerPeer const& peer,
                          std::vector<NetworkPhone> const& phones) {
    script.step(
        std::move(name),
        [phones] {
            for (NetworkPhone const& phone : phones) {
                phone.zeld.use();
                ASSERT_TRUE(phone.socket.open()) << phone.pin;
            }
        },
        [phones, &peer] {
            return std::all_of(phones.begin(), phones.end(),
                               [&peer](NetworkPhone const& phone) { return peer.connected(phone.pin); });
        });
}

// The store of one phone, set up and registered under its PIN and, when given, its registration id.
struct PhoneStore {
    PhoneStore(orv::db::Sqlite3& library, std::string const& path, db::MasterDb::Config const& config,
               std::string const& pinText, boost::optional<long long> const& registrationId = boost::none)
        : pin(pinText), database(std::make_unique<db::MasterDb>(library, path, config, clock)) {
        exec("update Profile set Pin = '" + pin + "'");
        if (registrationId) {
            exec("update Profile set EncryptedRegistrationKey = 'regkey'");
            exec("update Users set RegIdIdent = " + std::to_string(*registrationId) + " where UserId = 0");
        }
        exec("insert into UserPins (UserId, Pin) values (0, '" + pin + "')");
        exec("insert into Categories (CategoryId, Name, IsDefault) values (1, 'General', 1)");
        profile = std::make_unique<data::Profile>(
            *database, orv::pin::Pin(pin), "PAV_P2P", "", "java-1", 0, [](std::string const&) { return true; },
            [](int) {}, std::vector<std::string>{}, [] {}, [](data::Profile const&) {});
        profile->userInitiatedSetup = true;
        profile->isProfileSetup = true;
        profile->contactListVersion = 1;
        ids = std::make_unique<data::IdGenerator>(*database);
    }
    void exec(std::string const& sql) {
        orv::db::Statement statement(database->m_database, sql);
        orv::db::Executor(statement).run();
    }
    long long number(std::string const& sql) {
        orv::db::Statement statement(database->m_database, sql);
        orv::db::Executor executor(statement);
        return executor.requireRow().getInt64();
    }
    std::string text(std::string const& sql) {
        orv::db::Statement statement(database->m_database, sql);
        orv::db::Executor executor(statement);
        return executor.requireRow().getString();
    }
    // The rows of a query, each as its columns joined with "|".
    std::vector<std::string> rows(std::string const& sql, int columns) {
        orv::db::Statement statement(database->m_database, sql);
        orv::db::Executor executor(statement);
        std::vector<std::string> result;
        while (executor.nextRow()) {
            std::string row;
            for (int i = 0; i < columns; ++i) {
                if (i) row += '|';
                row += executor.getOptionalString().value_or("null");
            }
            result.push_back(row);
        }
        return result;
    }
    // A contact with the other phone's PIN, its registration id (the next free one when not given)
    // and client version; returns its user id.
    long long addContact(std::string const& otherPin, std::string const& name,
                         boost::optional<long long> const& registrationId = boost::none, int clientVersion = 517) {
        std::string const regId =
            registrationId ? std::to_string(*registrationId) : std::string("coalesce(max(RegIdIdent), 76) + 1");
        exec(
            "insert into Users (RegIdIdent, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored) "
            "select " +
            regId + ", " + std::to_string(clientVersion) + ", '" + name + "', '', '', '', 0 from Users limit 1");
        orv::db::Statement statement(database->m_database, "select max(UserId) from Users");
        orv::db::Executor executor(statement);
        long long const id = executor.requireRow().getInt64();
        exec("insert into UserPins (UserId, Pin) values (" + std::to_string(id) + ", '" + otherPin + "')");
        exec(
            "insert into Contacts (UserId, ServerPin, PersonalMessage, PersonalMessageTimestamp, NowPlayingMessage, "
            "CurrentStatus, IsStatusBusy, PlatformVersion, IsPlatformEnabled, EncryptedEncryptionKey, "
            "RegistrationPassword, AvatarImage, AvatarHash, AvatarType, IsAvatarDirty, CategoryId, IsBlockedByUser, "
            "IsUserBlocked, BlockRecentUpdates, DeviceProfileRequestTimestamp, IsOutgoingTrafficBlocked) values (" +
            std::to_string(id) +
            ", null, '', 0, '', '', 0, 0, 1, x'6b6579', 'secret', x'', '', '', 0, 1, 0, 0, 0, 0, "
            "0)");
        return id;
    }

    std::string pin;
    orv::io::Clock clock;
    std::unique_ptr<db::MasterDb> database;
    std::unique_ptr<data::Profile> profile;
    std::unique_ptr<data::IdGenerator> ids;
};

// How a phone is built beyond the defaults.
struct PhoneOptions {
    // Without it, the link's sends are recorded in `sends` and answered with `sendResult`.
    bool transport = true;
    // The local user's registration id (and a registration key) in the store.
    boost::optional<long long> registrationId;
    // The UI over the store (recent updates, new-item flags, globals) instead of its sends only.
    bool uiOverStore = false;
    // The link's clock and timers by hand: `advance` runs what is due.
    bool manualTimers = false;
    // Changes the transfer manager's configuration before it is built.
    std::function<void(core::FileTransferManager::Config&)> adjustTransfers;
    // The application platform the link tells; the recording one when unset.
    core::PlatformReceiver* platform = nullptr;
    // Requests, datagrams and reports waiting together share one commit, as the service has them:
    // the UI's texts and the transport's answers and sends wait for it.
    bool batched = false;
    // Datagrams, and delivery records, the socket reads per turn of the loop (the service reads a
    // window's worth).
    std::uint32_t datagramsPerTurn = 1;
};

// The core objects of one phone, wired as the service wires them: the manager and the link hold
// each other, the UI reaches the conversation and transfer managers.
struct Phone : PhoneStore {
    Phone(orv::io::AsyncLoop& loop, orv::db::Sqlite3& library, std::string const& path,
          db::MasterDb::Config const& config, std::string const& pinText, bool transport = true)
        : Phone(loop, library, path, config, pinText, prv_transport(transport)) {}
    Phone(orv::io::AsyncLoop& loop, orv::db::Sqlite3& library, std::string const& path,
          db::MasterDb::Config const& config, std::string const& pinText, PhoneOptions const& options)
        : PhoneStore(library, path, config, pinText, options.registrationId),
          batch(options.batched ? std::make_unique<orv::db::Batch>(database->m_database) : nullptr),
          ui(prv_ui(options.uiOverStore)),
          transferSetup(path + ".transfers"),
          fileTransfers(loop, *profile, *database, {}, link, ui, manager, *ids, transferSetup.images,
                        prv_transferConfig(options.adjustTransfers)),
          manager(
              *database,
              [this](std::string const& sender, std::string const& receiver, int) {
                  metrics.push_back(sender + ">" + receiver);
              },
              link, ui, fileTransfers, *profile, *ids, false),
          link(
              loop, *database, crypto, *profile, ui, channels, options.platform ? *options.platform : platform,
              fileTransfers, manager, invitations, *ids, [] { return true; },
              [this](orv::qmt::MessageOut const& out, orv::qmt::RateLimiter::DequeueFunction const& dequeue,
                     bool allowQueue) {
                  if (limiter) return limiter->send(out, dequeue, allowQueue);
                  SentDatagram sent{out, std::string(out.data, out.size), allowQueue, dequeue};
                  sent.out.data = nullptr;
                  sends.push_back(sent);
                  return sendResult;
              },
              [](orv::qmt::MessageOut const&) { return orv::qmt::SendResult::Ok; },
              [](unsigned char, orv::qmt::Endpoint const&, char const*, std::size_t) {},
              [](std::function<void(std::string const&)>) { return std::unique_ptr<core::EmailMigrationListener>(); },
              [this](std::string const& dname) { return barredApps.count(dname) == 0; }, core::QmtVazozizur::Config()) {
        ui.setConversationManager(manager);
        ui.setFileTransferManager(fileTransfers);
        ui.setBatch(batch.get());
        if (options.manualTimers) {
            link.setTimers({[this] { return monotonic; },
                            [this](boost::shared_ptr<orv::io::TimerTask> const& task) { tasks.push_back(task); }});
        }
        if (!options.transport) return;
        orv::qmt::wmio::Socket::Config socketConfig;
        socketConfig.batch = batch.get();
        socketConfig.maxMessagesPerSpin = options.datagramsPerTurn;
        // The rate limiter's window follows the reports too.
        socketConfig.deliveryFunction = [this](orv::qmt::DeliveryInfo const& info) {
            limiter->deliveryInfo(info);
            link.receiveOrvImDeliveryInfo(info);
        };
        socket = std::make_unique<orv::qmt::wmio::Socket>(
            loop, qmt::ContentType::OrvIm,
            [this](orv::qmt::MessageIn const& m) { return link.receive(m, qmt::ContentType::OrvIm); }, socketConfig);
        limiter = std::make_unique<orv::qmt::RateLimiter>(
            loop, [this](orv::qmt::MessageOut const& out) { return socket->send(out); },
            orv::qmt::RateLimiter::Config(), [this](orv::qmt::MessageOut const& out) { return socket->sendNow(out); });
    }
    ~Phone() {
        limiter.reset();
        socket.reset();
    }

    // With options.batched; before the objects whose work it holds.
    std::unique_ptr<orv::db::Batch> batch;
    crypto::keystead::ContextHolder crypto = crypto::keystead::makeContext();
    std::vector<std::string> uiSent;
    // Told of each UI text as it goes out.
    std::function<void(std::string const&)> onUi;
    std::vector<std::string> metrics;
    core::UiVazozizur ui;
    RecordingChannelReceiver channels;
    RecordingPlatformReceiver platform;
    FileTransferSetup transferSetup;
    core::FileTransferManager fileTransfers;
    RecordingInvitationManager invitations;
    core::ConversationManager manager;
    core::QmtVazozizur link;
    std::unique_ptr<orv::qmt::wmio::Socket> socket;
    std::unique_ptr<orv::qmt::RateLimiter> limiter;
    // Without a transport: what the link sent, and the answer each send gets.
    std::vector<SentDatagram> sends;
    orv::qmt::RateLimiter::SendResult::type sendResult = orv::qmt::RateLimiter::SendResult::Sent;
    // Applications that may not connect; the link leaves them out of what contacts hear.
    std::set<std::string> barredApps;
    // With manual timers: the link's clock and its pending tasks.
    orv::io::TimePoint monotonic{1000, 0};
    std::vector<boost::shared_ptr<orv::io::TimerTask>> tasks;

    // The contact's user record.
    std::unique_ptr<data::User> user(long long userId) { return std::make_unique<data::User>(*database, userId); }
    // Whether any UI text holds the piece.
    bool uiSaw(std::string const& piece) const {
        for (auto const& text : uiSent)
            if (text.find(piece) != std::string::npos) return true;
        return false;
    }
    // With manual timers: runs the link's timers due within the next milliseconds.
    void advance(long long milliseconds) {
        monotonic.addMilliseconds(boost::posix_time::milliseconds(milliseconds));
        for (bool ran = true; ran;) {
            ran = false;
            for (auto it = tasks.begin(); it != tasks.end(); ++it) {
                if ((*it)->m_cancelled) {
                    tasks.erase(it);
                    ran = true;
                    break;
                }
                if (monotonic < (*it)->m_deadline) continue;
                auto task = *it;
                tasks.erase(it);
                task->m_callback();
                ran = true;
                break;
            }
        }
    }

    // Without a transport: a peer's datagram as the socket hands it to the link.
    orv::qmt::ReceiveResult::type deliver(std::string const& fromPin, orv::orv_im::MessageTle const& message) {
        std::string frame;
        orv::orv_im::Serializer(0, boost::none).serialize(message, frame, false);
        return deliverFrame(fromPin, frame);
    }
    orv::qmt::ReceiveResult::type deliverFrame(std::string const& fromPin, std::string const& frame) {
        orv::qmt::MessageIn in;
        in.data = frame.data();
        in.size = static_cast<std::uint32_t>(frame.size());
        in.from.addr = fromPin;
        return link.receive(in, qmt::ContentType::OrvIm);
    }

private:
    static PhoneOptions prv_transport(bool transport) {
        PhoneOptions options;
        options.transport = transport;
        return options;
    }
    void prv_told(std::string const& text) {
        uiSent.push_back(text);
        if (onUi) onUi(text);
    }
    core::UiVazozizur prv_ui(bool overStore) {
        auto send = [this](std::string const& text, std::string const&) {
            if (!batch) {
                prv_told(text);
                return;
            }
            batch->afterCommit([this, text] { prv_told(text); });
        };
        if (overStore) return core::UiVazozizur(*database, *profile, send);
        return core::UiVazozizur(send);
    }
    core::FileTransferManager::Config const& prv_transferConfig(
        std::function<void(core::FileTransferManager::Config&)> const& adjust) {
        if (adjust) adjust(transferSetup.config);
        return transferSetup.config;
    }
};

// Phones without a transport: their sends handed on by PIN, as the server forwards them.
struct PhoneNet {
    std::vector<Phone*> phones;
    // Delivers what the phones sent until nothing is left; returns the datagrams delivered.
    int pump() {
        int delivered = 0;
        for (bool any = true; any;) {
            any = false;
            for (Phone* from : phones) {
                std::vector<SentDatagram> sends;
                sends.swap(from->sends);
                for (auto const& sent : sends) {
                    for (Phone* to : phones) {
                        for (auto const& pin : sent.out.pins) {
                            if (pin != to->pin) continue;
                            to->deliverFrame(from->pin, sent.frame);
                            ++delivered;
                            any = true;
                        }
                    }
                }
            }
        }
        return delivered;
    }
};

}  // namespace pav::test

#endif
