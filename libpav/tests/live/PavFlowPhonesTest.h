// Test helper: the fixture of the core actions a user takes in pav: two to five whole phones
// (messaging core and groups service each, the test server between them, their e-mail services
// linked), named Alice, Bob, Carol and so on, each with the user of its pav. Each story sets the
// phones up with their identity accounts; which phones are contacts, and how, is its own.
#ifndef PAV_LIBPAV_TESTS_LIVE_PAVFLOWPHONESTEST_H
#define PAV_LIBPAV_TESTS_LIVE_PAVFLOWPHONESTEST_H

#include "PavUser.h"
#include "protocol/orv_im/ClientVersion.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"
#include "testing/phone/PhoneWebServices.h"
#include "testing/phone/PictureCloud.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"
#include "testing/phone/Transfers.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pav::test {

// The records of a type a service told its UI client of, by id, each with its fields as the last
// list message (listAll's chunk, listAdd, listChange) left them.
inline QMap<QString, QJsonObject> recordsOf(testing::phone::UiClient& client, QString const& type) {
    QMap<QString, QJsonObject> records;
    for (std::string const& reply : client.replies()) {
        QJsonObject const message = QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object();
        for (char const* kind : {"listChunk", "listAdd", "listChange"}) {
            QJsonObject const list = message[kind].toObject();
            if (list["type"].toString() != type) continue;
            for (QJsonValue const& element : list["elements"].toArray()) {
                QJsonObject& record = records[element.toObject()["id"].toString()];
                QJsonObject const fields = element.toObject();
                for (auto field = fields.begin(); field != fields.end(); ++field) record[field.key()] = field.value();
            }
        }
    }
    return records;
}

class PavFlowPhonesTest : public ::testing::Test {
protected:
    // The phones' PINs end in the digits; their server ids are firstId, firstId + 11 and so on. The
    // users' names are Alice, Bob, Carol, Dave and Erin unless given ("" for a user who gives none).
    // A phone named in addressOf has the e-mail address of the phone it names there (as one user's
    // phones share it), the others their own.
    PavFlowPhonesTest(std::string const& digits, std::int64_t firstId, int phones = 2,
                      std::vector<std::string> const& given = {}, std::map<int, int> const& addressOf = {}) {
        char const* names[] = {"Alice", "Bob", "Carol", "Dave", "Erin"};
        const auto pinOf = [&digits](int i) { return "0" + std::string(1, char('a' + i)) + "0f" + digits; };
        for (int i = 0; i < phones; ++i) {
            testing::phone::Phone::Options options;
            options.pin = pinOf(i);
            options.name = std::size_t(i) < given.size() ? given[std::size_t(i)] : names[i];
            options.emailLink = m_emailLink.file("");
            if (auto const other = addressOf.find(i); other != addressOf.end())
                options.emailAddress = testing::phone::Sandbox::emailAddressOf(pinOf(other->second));
            m_owned.push_back(std::make_unique<testing::phone::Phone>(options));
            testing::phone::Phone& phone = *m_owned.back();
            m_server.add(phone, firstId + 11 * i);
            phone.addConfig(testing::phone::Service::Groups, testing::phone::quickGroupRetries);
            testing::phone::PictureCloud::trust(phone);
            m_phones.push_back(&phone);
            m_users.push_back(std::make_unique<PavUser>(phone));
        }
        m_server.cloud(m_cloud.host());
    }
    ~PavFlowPhonesTest() override {
        m_users.clear();
        testing::phone::stopPhones(m_phones);
    }

    testing::phone::Phone& phone(int i) { return *m_phones.at(std::size_t(i)); }
    PavUser& user(int i) { return *m_users.at(std::size_t(i)); }
    std::vector<PavUser*> users() {
        std::vector<PavUser*> all;
        for (auto const& user : m_users) all.push_back(user.get());
        return all;
    }

    // The phones' services start, and each is set up with its identity account (and its user's
    // name): no phone is a contact of another yet.
    void setUp(pav::testing::Script& script) {
        testing::phone::startPhones(script, m_server, m_phones,
                                    {testing::phone::Service::Core, testing::phone::Service::Groups});
        testing::phone::setUpPhonesWithIdentities(script, m_server, m_phones);
    }
    // Each phone's core reaches those web services as a run's phone does, with the further lines of
    // its configuration and the identity service's channels tokens as often as the cores ask. Before
    // the phones start.
    void channelsAt(testing::phone::PhoneWebServices const& web, std::string const& more = "") {
        std::string tokens;
        for (int i = 0; i < 12; ++i) tokens += "token-secret:ct:cs;";
        for (testing::phone::Phone* each : m_phones) {
            web.serve(*each);
            each->addConfig(testing::phone::Service::Core, more);
            each->setServiceVariable("ZEL_WMID_OUTCOMES", tokens);
        }
    }
    // The phones set up, then each user's pav opened past its setup.
    void setUpWithPavs(pav::testing::Script& script) {
        setUp(script);
        for (auto const& user : m_users) openPav(script, *user);
    }
    // The phones set up as contacts, and Alice's group "Team" at that URI with Bob its member.
    void setUpTeam(pav::testing::Script& script, std::string const& groupUri) {
        setUp(script);
        testing::phone::makeContacts(script, m_server, m_phones);
        testing::phone::teamWithMember(script, phone(0), phone(1), groupUri, "Alice");
    }
    // The team of setUpTeam, and Alice's pav opened on its general discussion from the lobby.
    void aliceInTeamsDiscussion(pav::testing::Script& script, std::string const& groupUri) {
        setUpTeam(script, groupUri);
        openPav(script, user(0));
        openGroupLobby(script, user(0), "Team");
        openGroupChat(script, user(0), "Chats (1)", "General Discussion");
    }
    // The team of setUpTeam with Bob's shared list of that name (its URI in listUri once started),
    // and each user's pav opened on the list's page from the group's lobby.
    void bothOnTeamsList(pav::testing::Script& script, std::string const& groupUri, std::string const& list,
                         std::string& listUri) {
        setUpTeam(script, groupUri);
        testing::phone::startSharedList(script, phone(1), list, listUri, {&phone(0), &phone(1)});
        for (int i = 0; i < 2; ++i) {
            openPav(script, user(i));
            openGroupLobby(script, user(i), "Team");
            openGroupList(script, user(i), "Lists (1)", QString::fromStdString(list));
        }
    }
    // Alice becomes a contact of Bob and of Carol (who are no contacts of each other), as the
    // server's lists make them; done when each core lists its contacts.
    void aliceBetweenBobAndCarol(pav::testing::Script& script) {
        script.step(
            "Alice becomes a contact of Bob and of Carol",
            [this] {
                ASSERT_TRUE(testing::phone::addContactPair(m_server, phone(0), "Alice", phone(1), "Bob"));
                ASSERT_TRUE(testing::phone::addContactPair(m_server, phone(0), "Alice", phone(2), "Carol"));
            },
            [this] {
                return phone(0).ui(testing::phone::Service::Core).count(R"("listAdd":{"type":"contact")") >= 2 &&
                       phone(1).ui(testing::phone::Service::Core).saw(R"("listAdd":{"type":"contact")") &&
                       phone(2).ui(testing::phone::Service::Core).saw(R"("listAdd":{"type":"contact")");
            });
    }
    // Whether Alice's core and Bob's were each told of a contact.
    bool aliceAndBobToldOfAContact() {
        return phone(0).ui(testing::phone::Service::Core).saw(R"("listAdd":{"type":"contact")") &&
               phone(1).ui(testing::phone::Service::Core).saw(R"("listAdd":{"type":"contact")");
    }
    // Whether Alice's core and Bob's each logged a contact's key exchange.
    bool aliceAndBobExchangedKeys() {
        return phone(0).logged(testing::phone::Service::Core, "ContactKeyExchange") &&
               phone(1).logged(testing::phone::Service::Core, "ContactKeyExchange");
    }
    // Alice and Bob become each the other's contact on clients of this version (one that takes
    // files, cards and appointments); done when their cores exchanged their keys.
    void aliceAndBobOfThisVersion(pav::testing::Script& script) {
        script.step(
            "Alice and Bob are contacts, of this client version",
            [this] {
                auto const version = orv::orv_im::ClientVersion::Version10_0;
                ASSERT_TRUE(m_server.addContact(phone(0), phone(1), "Bob", version));
                ASSERT_TRUE(m_server.addContact(phone(1), phone(0), "Alice", version));
            },
            [this] { return aliceAndBobToldOfAContact() && aliceAndBobExchangedKeys(); });
    }
    // The chat the phone's core was told of the text in; empty until it was (a text the capture
    // reads as a pattern).
    std::string chatOfText(int i, std::string const& text) {
        return phone(i)
            .ui(testing::phone::Service::Core)
            .capture(
                R"re("listAdd":\{"type":"message","id":"(pavpim://conversation/[^"]+)","elements":\[\{[^{}]*"message":")re" +
                text + "\"");
    }
    // Whether the phone's core was told of that text arriving.
    bool receivedText(int i, std::string const& text) {
        return phone(i)
            .ui(testing::phone::Service::Core)
            .replied({R"("listAdd":{"type":"message")", R"("incoming":true)", R"("message":")" + text + "\""});
    }
    // That phone's core starts a chat with Alice and writes her those texts; done when her core
    // holds the last (a text the capture reads as a pattern), and the chat it went to is known.
    void writesAlice(pav::testing::Script& script, int from, std::vector<std::string> const& texts,
                     std::shared_ptr<std::string> const& chat) {
        script.step(
            phone(from).name() + " writes Alice " + std::to_string(texts.size()) + " texts",
            [this, from, texts] {
                testing::phone::UiClient& core = phone(from).ui(testing::phone::Service::Core);
                ASSERT_TRUE(core.request(R"({"startChat":{"conversationUri":"pavpim://conversation/witha",)"
                                         R"("invitee":"pavpim://user/id/1"}})"));
                for (std::string const& text : texts)
                    ASSERT_TRUE(core.request(testing::phone::request(
                        "textMessage",
                        {{"to", testing::phone::Json::array({"pavpim://conversation/witha"})}, {"text", text}})));
            },
            [this, texts, chat] {
                *chat = chatOfText(0, texts.back());
                return !chat->empty();
            });
    }
    // That phone's core sends Alice the file in the chat writesAlice started, written first to its
    // outbox ($HOME/tmp/transfer, where its core sends files from).
    void sendsAlice(int from, std::string const& name, std::string const& bytes) {
        std::string const path = testing::phone::writeOutboxFile(phone(from), name, bytes);
        ASSERT_TRUE(
            phone(from)
                .ui(testing::phone::Service::Core)
                .request(testing::phone::request(
                    "fileTransferSend", {{"path", path},
                                         {"description", ""},
                                         {"to", testing::phone::Json::array({"pavpim://conversation/witha"})}})));
    }
    // Whether Alice's core holds whole the incoming transfer of that list type ("fileTransfer",
    // "picture") and name.
    bool aliceHolds(QString const& type, QString const& name) {
        for (QJsonObject const& record : recordsOf(phone(0).ui(testing::phone::Service::Core), type))
            if (record["incoming"].toBool() && record["suggestedFilename"].toString() == name &&
                (record["status"].toString() == "Done" || record["success"].toBool()))
                return true;
        return false;
    }
    // The phones set up as contacts, Bob writes Alice that text, and her pav opens his chat from her
    // Chats tab: done when it shows his text.
    void aliceInChatWithBob(pav::testing::Script& script, std::string const& text) {
        setUp(script);
        testing::phone::makeContacts(script, m_server, m_phones);
        writesAlice(script, 1, {text}, std::make_shared<std::string>());
        openPav(script, user(0));
        script.step(
            "she opens Bob's chat from her Chats tab",
            [this] {
                user(0).drive("tab chats");
                user(0).drive("tap Bob");
            },
            [this, text] { return user(0).look() && user(0).shows(QString::fromStdString(text)); });
    }
    // The new phone's pav starts with the identity account of the old phone's user; its set-up
    // offers the switch, the user switches and continues past the completed set-up. Done once the
    // old phone's core wiped its data and stopped and the new phone's tabs are in front.
    static void switchOnto(pav::testing::Script& script, PavUser& newPav, testing::phone::Phone& oldPhone) {
        script
            .step(
                oldPhone.name() + "'s new phone's pav starts with her identity account: its set-up offers the switch",
                [&newPav, &oldPhone] { startWithIdentityOf(newPav, oldPhone.pin()); },
                [&newPav] { return newPav.look() && newPav.shows("Switch PAV to This Phone"); })
            .step(
                "she switches: the set-up completes", [&newPav] { newPav.drive("tap Switch"); },
                [&newPav] { return newPav.look() && newPav.shows("Setup complete"); })
            .step(
                "she continues: her tabs are in front", [&newPav] { newPav.drive("tap Continue"); },
                [&newPav] { return newPav.look() && !newPav.dialogOpen() && !newPav.activeTab().isEmpty(); })
            .waitFor("the old phone's core wiped its data and stopped", [&oldPhone] {
                return oldPhone.logged(testing::phone::Service::Core, "Completed PAV data wipe, stopping pavcore") &&
                       oldPhone.ended(testing::phone::Service::Core);
            });
    }
    // Stops the phones: how many texts Alice's core store keeps then, as its query prints it.
    std::string storedTextsOnceStopped() {
        testing::phone::stopPhones(m_phones);
        return testing::phone::Phone::query(phone(0).coreDatabase(), "select count(*) from TextMessages");
    }
    // The file in that phone's shared folder, where its user's file picker finds it: its path.
    std::string inSharedFolder(int i, std::string const& name, std::string const& bytes) {
        std::string const folder = phone(i).home() + "/shared";
        QDir().mkpath(QString::fromStdString(folder));
        testing::writeWhole(folder + "/" + name, bytes);
        return folder + "/" + name;
    }
    // Where a picture of Alice's screen goes: beside the test's kept logs when it has them.
    QString shot(char const* name) {
        QString const logs = qEnvironmentVariable("PAV_TEST_LOGS");
        QString const folder = logs.isEmpty() ? QString::fromStdString(phone(0).home()) : logs;
        // The driver writes no picture into a folder that is not there yet.
        QDir().mkpath(folder);
        return folder + "/" + name + ".png";
    }
    // Runs the story: "" when it ended, else the step it stuck at, with each user's last scene and
    // the phones' log ends. The budget, set-up included, is for a hang: a sanitized story at load 30
    // takes minutes.
    std::string run(pav::testing::Script& script, int timeoutMs = 480000) {
        std::string const stuck = script.run(m_loop, timeoutMs);
        if (!stuck.empty())
            ADD_FAILURE() << "stuck at \"" << stuck << "\"\n"
                          << reportOf(users()) << testing::phone::logTails(m_phones);
        for (auto const& user : m_users) user->stop();
        return stuck;
    }

    orv::io::AsyncLoop m_loop;
    testing::TempDir m_emailLink;
    testing::phone::PictureCloud m_cloud;
    testing::phone::Server m_server{m_loop};
    std::vector<std::unique_ptr<testing::phone::Phone>> m_owned;
    std::vector<testing::phone::Phone*> m_phones;
    std::vector<std::unique_ptr<PavUser>> m_users;
};

}  // namespace pav::test

#endif
