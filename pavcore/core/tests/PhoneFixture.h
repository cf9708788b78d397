// One phone's core objects over its own master database: the store set up and registered under
// a PIN, the conversation manager and the server link holding each other as the service wires them,
// and the ORV_IM transport socket, or, without a transport, a record of the link's sends.
#ifndef PAV_CORE_TESTS_PHONEFIXTURE_H
#define PAV_CORE_TESTS_PHONEFIXTURE_H

#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/qmt/ContentType.h"
#include "pavcore/core/tests/FileTransferSetup.h"
#include "pavcore/core/tests/ServerLinkFixture.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/qmt/RateLimiter.h"
#include "protocol/qmt/wmio/Socket.h"

#include <memory>
#include <string>
#include <vector>

namespace pav::test {

// The store of one phone, set up and registered under its PIN.
struct PhoneStore {
    PhoneStore(orv::db::Sqlite3& library, std::string const& path, db::MasterDb::Config const& config,
               std::string const& pinText)
        : pin(pinText), database(std::make_unique<db::MasterDb>(library, path, config)) {
        exec("update Profile set Pin = '" + pin + "'");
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
    // A contact with the other phone's PIN; returns its user id.
    long long addContact(std::string const& otherPin, std::string const& name) {
        exec(
            "insert into Users (RegIdIdent, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored) "
            "select coalesce(max(RegIdIdent), 76) + 1, 517, '" +
            name + "', '', '', '', 0 from Users");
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
    std::unique_ptr<db::MasterDb> database;
    std::unique_ptr<data::Profile> profile;
    std::unique_ptr<data::IdGenerator> ids;
};

// The core objects of one phone, wired as the service wires them: the manager and the link hold
// each other.
struct Phone : PhoneStore {
    Phone(orv::io::AsyncLoop& loop, orv::db::Sqlite3& library, std::string const& path,
          db::MasterDb::Config const& config, std::string const& pinText, bool transport = true)
        : PhoneStore(library, path, config, pinText),
          ui([this](std::string const& text, std::string const&) { uiSent.push_back(text); }),
          transferSetup(path + ".transfers"),
          fileTransfers(loop, *profile, *database, {}, link, ui, manager, *ids, transferSetup.images,
                        transferSetup.config),
          manager(
              *database,
              [this](std::string const& sender, std::string const& receiver, int) {
                  metrics.push_back(sender + ">" + receiver);
              },
              link, ui, fileTransfers, *profile, *ids, false),
          link(
              loop, *database, crypto, *profile, ui, channels, platform, fileTransfers, manager, invitations, *ids,
              [] { return true; },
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
              core::QmtVazozizur::Config()) {
        if (!transport) return;
        orv::qmt::wmio::Socket::Config socketConfig;
        socketConfig.deliveryFunction = [this](orv::qmt::DeliveryInfo const& info) {
            link.receiveOrvImDeliveryInfo(info);
        };
        socket = std::make_unique<orv::qmt::wmio::Socket>(
            loop, qmt::ContentType::OrvIm,
            [this](orv::qmt::MessageIn const& m) { return link.receive(m, qmt::ContentType::OrvIm); }, socketConfig);
        limiter = std::make_unique<orv::qmt::RateLimiter>(
            loop, [this](orv::qmt::MessageOut const& out) { return socket->send(out); },
            orv::qmt::RateLimiter::Config());
    }
    ~Phone() {
        limiter.reset();
        socket.reset();
    }

    crypto::keystead::ContextHolder crypto = crypto::keystead::makeContext();
    std::vector<std::string> uiSent;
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
