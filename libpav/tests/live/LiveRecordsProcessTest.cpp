// The UI's records as a real messaging core writes them: a master database seeded with one row of
// each kind, each list mirrored through its adapter, every member in its field with the store's
// value.
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "UiPipe.h"
#include "iface/ObservableMonitor.h"
#include "pav/CallEventJsonAdapter.h"
#include "pav/Category.h"
#include "pav/ConferenceInvitationJsonAdapter.h"
#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/FileTransferJsonAdapter.h"
#include "pav/LiveList.h"
#include "pav/LiveMap.h"
#include "pav/LocationJsonAdapter.h"
#include "pav/PendingContactJsonAdapter.h"
#include "pav/PictureTransferJsonAdapter.h"
#include "pav/PinToUser.h"
#include "pav/ProfileBoxItemJsonAdapter.h"
#include "pav/ProfileBoxJsonAdapter.h"
#include "pav/RecentUpdateJsonAdapter.h"
#include "pav/RecentUpdateManager.h"
#include "pav/SocialPlatformManager.h"
#include "pav/StatusJsonAdapter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pav {
namespace {

using test::afterUiEvents;
using test::UiPipe;

class LiveRecordsProcessTest : public test::CorePhoneTest {
protected:
    std::string insertRow(const std::string& table, std::string columns, std::string values) const {
        return test::insertRow(m_phone, table, std::move(columns), std::move(values));
    }

    template <class T, class K>
    typename LiveList<T, K>::Handle list(const QSharedPointer<JsonAdapter<T, K>>& adapter, const char* type) {
        return LiveList<T, K>::create(m_lists, adapter, type, "", true);
    }

    std::unique_ptr<UiPipe> m_pipe;
    QSharedPointer<ListApiMultiplexer> m_lists;
};

TEST_F(LiveRecordsProcessTest, EveryMemberOfTheCoresListsLandsInItsField) {
    const QString bob = "pavpim://user/id/100";
    // Users come one by one, as the contact manager asks for them.
    LiveMap<QString, Contact>::Handle users;
    std::unique_ptr<LiveMap<QString, Contact>::Loader::Value> user;
    LiveList<Conversation, QString>::Handle conversations;
    LiveList<CallEvent, QString>::Handle calls;
    LiveList<ConferenceInvitation, QString>::Handle invitations;
    LiveList<FileTransfer, QString>::Handle transfers;
    LiveList<StatusType, int>::Handle statuses;
    LiveList<Location, QString>::Handle locations;
    LiveList<RecentUpdate, QString>::Handle updates;
    LiveList<PendingContact, QString>::Handle pending;
    LiveList<PinToUser, QString>::Handle pins;
    LiveList<ProfileBox, QString>::Handle boxes;
    LiveList<ProfileBoxItem, QString>::Handle boxItems;
    LiveList<Category, int>::Handle categories;
    LiveList<PictureTransfer, QString>::Handle pictures;
    pav::testing::Script script;
    startCore(script);
    script.step("the core stops and its database is seeded", [this] {
        EXPECT_EQ(m_phone.stop(), 0);
        const std::string sql =
            insertRow("Users", "UserId, RegIdIdent, ClientVersion, DisplayName, Nickname, EmailAddress",
                      "100, 5001, 517, 'Bob', 'Bobby', 'bob@example.com'") +
            "insert into UserPins (UserId, Pin) values (100, '2a3b4c5d');\n" +
            insertRow("Contacts",
                      "ContactId, UserId, PersonalMessage, PersonalMessageTimestamp, CurrentStatus, IsStatusBusy, "
                      "AvatarHash, CategoryId, BlockRecentUpdates, Location, Timezone, IsPlatformEnabled",
                      "150, 100, 'Out fishing', 1700000000, 'Away', 1, 'h1', 1, 1, 'Bonn', 'CET', 1") +
            insertRow("Conversations",
                      "ConversationId, UriId, ExternalId, Subject, IsConference, MessageCount, MessageOrdinal, "
                      "MessageTimestamp",
                      "200, 'abcdefgh', 'ext-1', 'Talk', 1, 3, 40, 1700000100") +
            insertRow("Participants", "ParticipantId, ConversationId, UserId, IsActive, IsInitial",
                      "300, 200, 100, 1, 1") +
            "update Conversations set InvitorId = 300 where ConversationId = 200;\n" +
            insertRow("CallEvents",
                      "CallEventId, EventType, CallType, Incoming, ParticipantId, Message, Duration, Timestamp",
                      "400, 2, 1, 1, 300, 'call', 42, 1700000200") +
            insertRow("ConfInviteRequests", "ConfInviteRequestId, InvitorId, InvitedUserId, State, Timestamp",
                      "500, 300, 100, 1, 1700000300") +
            insertRow("FileTransfers",
                      "FileTransferId, ConversationId, RemotePin, UserId, ParticipantId, Incoming, State, Path, "
                      "ContentType, Description, SuggestedFilename, TotalSize, BytesTransferred",
                      "600, 200, '2a3b4c5d', 100, 300, 1, 1, '/tmp/in.txt', 'text/plain', 'notes', 'in.txt', 2048, "
                      "100") +
            insertRow("FileTransfers",
                      "FileTransferId, ConversationId, RemotePin, UserId, ParticipantId, Incoming, State, Path, "
                      "ContentType, Description, SuggestedFilename, TotalSize, BytesTransferred",
                      "610, 200, '2a3b4c5d', 100, 300, 1, 3, '/tmp/small.jpg', 'image/jpeg', 'Sunset', 'sunset.jpg', "
                      "4096, 4096") +
            insertRow("PictureTransfers", "PictureTransferId, SmallFileTransferId", "650, 610") +
            "insert into Categories (CategoryId, Name, IsDefault) values (12, 'Golf', 0);\n" +
            insertRow("Statuses", "StatusId, Status, IsBusy, ReadOnly", "700, 'At the gym', 1, 0") +
            insertRow("Locations", "LocationId, UiId, Latitude, Longitude, Name, City, Country",
                      "800, 'ui-1', '52.5', '13.4', 'Home', 'Berlin', 'DE'") +
            insertRow("Apps", "AppId, Pcid, Name, Vendor", "50, 77, 'App', 'Vendor'") +
            insertRow("ContactApps", "ContactAppId, ContactId, AppId, AppVersion, Ppid, Handle, AppBoxVersion, Read",
                      "60, 150, 50, '1', 'pp', 'h', 1, 1") +
            insertRow("AppBoxItemIcons", "AppBoxItemIconId, ExternalId, AppId, IconHash", "80, 5, 50, 'ih1'") +
            insertRow("ContactAppBoxItems",
                      "ContactAppBoxItemId, ContactAppId, ExternalId, Timestamp, Text, AppBoxItemIconId, Read",
                      "70, 60, 1, 1700000600, 'Caught a pike', 80, 1") +
            insertRow("RecentUpdates", "RecentUpdateId, ContactId, Type, OldData, NewData, AppId, IsRead, Timestamp",
                      "900, 150, 1, 'Robert', 'Bob', 50, 0, 1700000400") +
            insertRow("Invitations",
                      "InvitationId, UserId, Pin, Cookie, Direction, Status, InviteMethod, Greeting, Timestamp, "
                      "SecurityQuestion, IsRead",
                      "1000, 100, '2a3b4c5d', 7, 1, 2, 1, 'Hi Bob', 1700000500, 'Pet?', 0");
        EXPECT_EQ(m_phone.query(sql), "") << sql;
    });
    startCore(script);
    script
        .step(
            "each list asks the core for all its records",
            [&] {
                m_pipe = std::make_unique<UiPipe>();
                m_lists.reset(new ListApiMultiplexer(m_pipe->shared()));
                users = LiveMap<QString, Contact>::create(m_lists, StructJsonAdapter<Contact, QString>::create("uri"),
                                                          "user", "");
                user = std::make_unique<LiveMap<QString, Contact>::Loader::Value>(users->loaderValue(bob));
                conversations =
                    list(StructJsonAdapter<Conversation, QString>::create("conversationUri"), "conversation");
                calls = list<CallEvent, QString>(QSharedPointer<CallEventJsonAdapter>::create(), "callEvent");
                invitations = list<ConferenceInvitation, QString>(
                    QSharedPointer<ConferenceInvitationJsonAdapter>::create(), "conferenceInvitation");
                transfers =
                    list<FileTransfer, QString>(QSharedPointer<FileTransferJsonAdapter>::create(), "fileTransfer");
                statuses = list(StatusJsonAdapter::create(), "status");
                locations = list(LocationJsonAdapter::create(), "location");
                updates =
                    list<RecentUpdate, QString>(QSharedPointer<RecentUpdateJsonAdapter>::create(), "recentUpdate");
                pending = list<PendingContact, QString>(QSharedPointer<PendingContactJsonAdapter>::create(),
                                                        "pendingContact");
                pins = list(PinToUser::jsonAdapter(), "pinToUser");
                boxes = list<ProfileBox, QString>(QSharedPointer<ProfileBoxJsonAdapter>::create(), "profileBox");
                boxItems = list<ProfileBoxItem, QString>(QSharedPointer<ProfileBoxItemJsonAdapter>::create(),
                                                         "profileBoxItem");
                categories = list(StructJsonAdapter<Category, int>::create("id"), "category");
                pictures =
                    list<PictureTransfer, QString>(QSharedPointer<PictureTransferJsonAdapter>::create(), "picture");
            },
            afterUiEvents([&] {
                return (*user)->state() == 0 && !conversations->isLoading() && !calls->isLoading() &&
                       !invitations->isLoading() && !transfers->isLoading() && !statuses->isLoading() &&
                       !locations->isLoading() && !updates->isLoading() && !pending->isLoading() &&
                       !pins->isLoading() && !boxes->isLoading() && !boxItems->isLoading() &&
                       !categories->isLoading() && !pictures->isLoading();
            }))
        .step("every member holds the store's value", [&] {
            const Contact contact = user->get();
            EXPECT_EQ(contact.uri(), bob);
            EXPECT_EQ(contact.displayName(), "Bob");
            EXPECT_EQ(contact.nickname(), "Bobby");
            EXPECT_EQ(contact.emailAddress(), "bob@example.com");
            EXPECT_EQ(contact.pins(), QStringList{"2a3b4c5d"});
            EXPECT_EQ(contact.personalMessage(), "Out fishing");
            EXPECT_EQ(contact.personalMessageTimestamp(), 1700000000);
            EXPECT_EQ(contact.currentStatus(), "Away");
            EXPECT_TRUE(contact.showBusy());
            EXPECT_EQ(contact.avatarHash(), "h1");
            EXPECT_TRUE(contact.blockRecentUpdates());
            EXPECT_EQ(contact.location(), "Bonn");
            EXPECT_EQ(contact.timezone(), "CET");
            EXPECT_GT(contact.maxVcardSize(), 0);
            EXPECT_FALSE(contact.isPlaceholder());

            const Conversation chat = conversations->valueForKey("pavpim://conversation/abcdefgh");
            EXPECT_EQ(chat.subject(), "Talk");
            EXPECT_TRUE(chat.isConference());
            EXPECT_EQ(chat.invitor(), bob);
            EXPECT_EQ(chat.participants(), QStringList{bob});
            EXPECT_EQ(chat.initialParticipants(), QStringList{bob});
            EXPECT_EQ(chat.numMessages(), 3);
            EXPECT_EQ(chat.lastMessage(), 40);
            EXPECT_EQ(chat.messageTimestamp(), 1700000100);

            const CallEvent call = calls->valueForKey("400");
            EXPECT_EQ(call.eventType(), CallEventType::Missed);
            EXPECT_EQ(call.callType(), CallType::Video);
            EXPECT_TRUE(call.incoming());
            EXPECT_EQ(call.userUri(), bob);
            EXPECT_EQ(call.message(), "call");
            EXPECT_EQ(call.duration(), 42);

            const ConferenceInvitation invitation = invitations->valueForKey("500");
            EXPECT_EQ(invitation.conferenceUri(), "pavpim://conversation/abcdefgh");
            EXPECT_EQ(invitation.invitee(), bob);
            EXPECT_EQ(invitation.invitor(), bob);
            EXPECT_EQ(invitation.timestamp(), 1700000300);
            EXPECT_EQ(invitation.status(), "Accepted");

            const FileTransfer transfer = transfers->valueForKey("600");
            EXPECT_EQ(transfer.totalSize(), 2048);
            EXPECT_EQ(transfer.currentSize(), 100);
            EXPECT_TRUE(transfer.incoming());
            EXPECT_EQ(transfer.path(), "/tmp/in.txt");
            EXPECT_EQ(transfer.contentType(), "text/plain");
            EXPECT_EQ(transfer.description(), "notes");
            EXPECT_EQ(transfer.suggestedFilename(), "in.txt");
            EXPECT_EQ(transfer.userUri(), bob);
            EXPECT_FALSE(transfer.status().isEmpty());

            const StatusType status = statuses->valueForKey(700);
            EXPECT_EQ(status.status(), "At the gym");
            EXPECT_TRUE(status.showBusy());
            EXPECT_FALSE(status.readOnly());

            const Location place = locations->valueForKey("800");
            EXPECT_EQ(place.uiId(), "ui-1");
            EXPECT_EQ(place.latitude(), "52.5");
            EXPECT_EQ(place.longitude(), "13.4");
            EXPECT_EQ(place.name(), "Home");
            EXPECT_EQ(place.city(), "Berlin");
            EXPECT_EQ(place.country(), "DE");

            const RecentUpdate update = updates->valueForKey("900");
            EXPECT_EQ(update.userUri(), bob);
            EXPECT_EQ(update.type(), "DisplayName");
            EXPECT_EQ(update.oldData(), "Robert");
            EXPECT_EQ(update.newData(), "Bob");
            EXPECT_FALSE(update.read());
            EXPECT_EQ(update.timestamp(), 1700000400);
            EXPECT_EQ(update.tpaUri(), "pavpim://app/pcid/77");

            const PendingContact invite = pending->valueForKey("pavpim://invitationid/1000");
            EXPECT_EQ(invite.userUri(), bob);
            EXPECT_EQ(invite.greeting(), "Hi Bob");
            EXPECT_EQ(invite.securityQuestion(), "Pet?");
            EXPECT_EQ(invite.timestamp(), 1700000500u);
            EXPECT_EQ(invite.status(), PendingContactStatus::BadPassword);
            EXPECT_FALSE(invite.read());
            EXPECT_TRUE(invite.incoming());

            EXPECT_EQ(pins->valueForKey("2a3b4c5d").userUri(), bob);

            const ProfileBox box = boxes->valueForKey("pavpim://contact/box/60");
            EXPECT_EQ(box.boxId(), "pavpim://contact/box/60");
            EXPECT_EQ(box.userUri(), bob);
            EXPECT_EQ(box.tpaUri(), "pavpim://app/pcid/77");

            const ProfileBoxItem item = boxItems->valueForKey("pavpim://contact/item/70");
            EXPECT_EQ(item.parentBoxId(), "pavpim://contact/box/60");
            EXPECT_EQ(item.tpaUri(), "pavpim://app/pcid/77");
            EXPECT_EQ(item.text(), "Caught a pike");
            EXPECT_EQ(item.timestamp(), "1700000600");
            EXPECT_EQ(item.icon(), "ih1");
            EXPECT_TRUE(item.read());

            const Category golf = categories->valueForKey(12);
            EXPECT_EQ(golf.id(), 12);
            EXPECT_EQ(golf.name(), "Golf");
            EXPECT_TRUE(golf.canDelete());
            EXPECT_FALSE(categories->valueForKey(1).canDelete());

            const PictureTransfer picture = pictures->valueForKey("650");
            EXPECT_TRUE(picture.incoming());
            EXPECT_EQ(picture.userUri(), bob);
            EXPECT_FALSE(picture.higherQualityAvailable());
            EXPECT_FALSE(picture.higherQualityRequestReceived());
            EXPECT_EQ(picture.suggestedFilename(), "sunset.jpg");
            EXPECT_TRUE(picture.success());
            EXPECT_EQ(picture.successfulSize(), 4096);
            EXPECT_EQ(picture.contentType(), "image/jpeg");
            EXPECT_EQ(picture.description(), "Sunset");
            EXPECT_EQ(picture.status(), "Idle");
            EXPECT_EQ(picture.smallestPicturePath(), "/tmp/small.jpg");
            EXPECT_EQ(picture.largestPicturePath(), "/tmp/small.jpg");
        });
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(m_phone.stop(), 0);
}

// The feed's read mark against a real core: the unread rows up to the id become read in the store and
// come back as list changes; with a read last update nothing is sent; after a restart of the core
// the list loads again.
TEST_F(LiveRecordsProcessTest, MarkingTheFeedReadReachesTheStoreAndComesBack) {
    std::unique_ptr<RecentUpdateManager> manager;
    RecentUpdateManager::List::Handle updates;
    std::unique_ptr<SocialPlatformManager> platform;
    SocialPlatformManager::ProfileBoxes::Handle boxes;
    SocialPlatformManager::ProfileBoxItems::Handle items;
    // Per run of the monitor: whether the feed and the applications list were loading.
    QList<bool> feedLoading, tpaLoading;
    QSharedPointer<iface::ObservableMonitor> monitor;
    int beforeRestart = 0;
    const auto platformLoading = [&] {
        return platform->isTpaListLoading() || boxes->isLoading() || platform->isProfileBoxItemListLoading();
    };
    const auto readFlags = [this] {
        return m_phone.query("select RecentUpdateId, IsRead from RecentUpdates order by 1;");
    };
    pav::testing::Script script;
    startCore(script);
    script.step("the core stops and its database is seeded with two unread updates", [this] {
        EXPECT_EQ(m_phone.stop(), 0);
        const std::string sql =
            insertRow("Users", "UserId, RegIdIdent, ClientVersion, DisplayName", "100, 5001, 517, 'Bob'") +
            insertRow("Contacts", "ContactId, UserId", "150, 100") +
            insertRow("RecentUpdates", "RecentUpdateId, ContactId, Type, OldData, NewData, IsRead, Timestamp",
                      "900, 150, 1, 'Robert', 'Bob', 0, 1700000400") +
            insertRow("RecentUpdates", "RecentUpdateId, ContactId, Type, OldData, NewData, IsRead, Timestamp",
                      "901, 150, 1, 'Bob', 'Bobby', 0, 1700000500");
        EXPECT_EQ(m_phone.query(sql), "") << sql;
    });
    startCore(script);
    script
        .step(
            "the manager's list loads",
            [&] {
                m_pipe = std::make_unique<UiPipe>();
                m_lists.reset(new ListApiMultiplexer(m_pipe->shared()));
                manager = std::make_unique<RecentUpdateManager>(m_lists);
                updates = manager->recentUpdates();
                EXPECT_TRUE(manager->isLoading());
                platform = std::make_unique<SocialPlatformManager>(
                    m_lists, QSharedPointer<ContactManager>(new ContactManager(m_lists)), m_pipe->shared());
                boxes = platform->profileBoxes();
                items = platform->allProfileBoxItems();
                monitor = iface::ObservableMonitor::createShared(
                    [&] {
                        feedLoading << manager->isLoading();
                        tpaLoading << platform->isTpaListLoading();
                    },
                    "loading", true);
            },
            afterUiEvents([&] { return !manager->isLoading() && updates->size() == 2 && !platformLoading(); }))
        .step(
            "the last update is unread: the mark goes and both rows become read",
            [&] {
                EXPECT_FALSE(updates->at(1).read());
                manager->markRecentUpdatesRead(updates->at(1).id());
            },
            afterUiEvents([&] { return updates->at(0).read() && updates->at(1).read(); }))
        .step("the last update is read: a mark sends nothing",
              [&] {
                  const int sent = m_log.count("Outgoing JSON (pav): markRecentUpdatesRead");
                  EXPECT_EQ(sent, 1);
                  manager->markRecentUpdatesRead(updates->at(1).id());
                  EXPECT_EQ(m_log.count("Outgoing JSON (pav): markRecentUpdatesRead"), sent);
              })
        .step("the core stops; its store holds the read flags", [&] {
            beforeRestart = feedLoading.size();
            EXPECT_EQ(m_phone.stop(), 0);
            EXPECT_EQ(readFlags(), "900|1\n901|1\n");
        });
    startCore(script);
    script.step(
        "every list asks again and loads until its whole list is back", [&] {}, afterUiEvents([&] {
            return feedLoading.mid(beforeRestart).contains(true) && tpaLoading.mid(beforeRestart).contains(true) &&
                   !manager->isLoading() && updates->size() == 2 && !platformLoading();
        }));
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(m_phone.stop(), 0);
}

}  // namespace
}  // namespace pav
