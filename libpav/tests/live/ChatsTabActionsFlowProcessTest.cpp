// The Chats tab's actions for several contacts as a user takes them, on three whole phones where
// Alice is a contact of Bob and of Carol (who are no contacts of each other), Alice's pav driven
// only through its controls: Send Broadcast Message to the two, named in the recipients field,
// reaches both cores; Start Multiperson Chat with the two, chosen in the picker by taps, starts a
// chat of the three on every phone, and a text from each of them reaches the two others.
#include "PavFlowPhonesTest.h"
#include "testing/phone/Json.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

class ChatsTabActionsFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ChatsTabActionsFlowProcessTest() : PavFlowPhonesTest("1c01", 655, 3) {}

    // Alice is a contact of Bob and of Carol, as the server's lists make them; her pav shows its
    // chats tab.
    void aliceWithTwoContacts(pav::testing::Script& script) {
        setUp(script);
        aliceBetweenBobAndCarol(script);
        test::openPav(script, user(0));
        script.step(
            "her Chats tab", [this] { user(0).drive("tab chats"); },
            [this] { return user(0).look() && user(0).activeTab() == "chats"; });
    }
};

TEST_F(ChatsTabActionsFlowProcessTest, ABroadcastToTwoContactsNamedInTheRecipientsFieldReachesBoth) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    aliceWithTwoContacts(script);
    script
        .step(
            "Send Broadcast Message opens its sheet", [&alice] { alice.drive("trigger Send Broadcast Message"); },
            [&alice] { return alice.look() && alice.frontIs("broadcastMessageSheet"); })
        .step(
            "she types \"Bo\": Bob is offered",
            [&alice] {
                alice.drive("type tokenEntry", {{"text", "Bo"}});
            },
            [&alice] { return alice.look() && alice.shows("Bob"); })
        .step(
            "a tap makes him a recipient; she types \"Ca\": Carol is offered",
            [&alice] {
                alice.drive("tap Bob");
                alice.drive("type tokenEntry", {{"text", "Ca"}});
            },
            [&alice] { return alice.look() && alice.shows("Carol") && alice.shows("Bob"); })
        .step(
            "she taps Carol, types the message and sends",
            [&alice] {
                alice.drive("tap Carol");
                alice.drive("type message", {{"text", "Party at eight"}});
                alice.drive("trigger Send");
            },
            [&alice] {
                return alice.look() && !alice.frontIs("broadcastMessageSheet") &&
                       alice.toasted("Broadcast message sent to 2 contacts");
            })
        .step(
            "Bob's and Carol's cores receive it", [] {},
            [this] { return receivedText(1, "Party at eight") && receivedText(2, "Party at eight"); });
    EXPECT_EQ(run(script), "");
}

TEST_F(ChatsTabActionsFlowProcessTest, AMultipersonChatWithTwoContactsPickedByTapsCarriesEachOnesText) {
    test::PavUser& alice = user(0);
    auto chatOfBob = std::make_shared<std::string>();
    auto chatOfCarol = std::make_shared<std::string>();
    pav::testing::Script script;
    aliceWithTwoContacts(script);
    script
        .step(
            "Start Multiperson Chat opens the picker of her contacts",
            [&alice] { alice.drive("trigger Start Multiperson Chat"); },
            [&alice] { return alice.look() && alice.rowShows("Bob") && alice.rowShows("Carol"); })
        .step(
            "a tap on each of the two chooses them",
            [&alice] {
                alice.drive("tap Bob");
                alice.drive("tap Carol");
            },
            [&alice] { return alice.look() && alice.shows("+2 Contacts"); })
        .step(
            "Done opens the chat of the three", [&alice] { alice.drive("trigger Done"); },
            [&alice] { return alice.look() && alice.shows("Leave Chat") && alice.pages() == 2; })
        .step(
            "Alice's text reaches both, in a chat of the three on each phone",
            [&alice] {
                alice.drive("type", {{"text", "Hello both"}});
                alice.drive("submit");
            },
            [this, chatOfBob, chatOfCarol] {
                *chatOfBob = chatOfText(1, "Hello both");
                *chatOfCarol = chatOfText(2, "Hello both");
                return !chatOfBob->empty() && !chatOfCarol->empty();
            })
        .step(
            "Bob writes in that chat: Alice and Carol receive it",
            [this, chatOfBob] {
                ASSERT_TRUE(
                    phone(1)
                        .ui(Service::Core)
                        .request(request("textMessage", {{"to", Json::array({*chatOfBob})}, {"text", "From Bob"}})));
            },
            [this] { return receivedText(0, "From Bob") && receivedText(2, "From Bob"); })
        .step(
            "Carol writes in it: Alice and Bob receive it",
            [this, chatOfCarol] {
                ASSERT_TRUE(phone(2)
                                .ui(Service::Core)
                                .request(request("textMessage",
                                                 {{"to", Json::array({*chatOfCarol})}, {"text", "From Carol"}})));
            },
            [this] { return receivedText(0, "From Carol") && receivedText(1, "From Carol"); })
        .step(
            "Alice's chat shows the two texts", [] {},
            [&alice] { return alice.look() && alice.rowShows("From Bob") && alice.rowShows("From Carol"); });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
