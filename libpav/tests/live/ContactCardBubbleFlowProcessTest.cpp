// A contact card's bubble as both users see it, on two whole phones whose users are contacts, each
// pav driven only through its controls: Alice sends the card of Cy from her address book from her
// chat's Attach sheet; her bubble shows the card's name, its size and "Contact card sent", Bob's
// the same name and size and "Contact card received", each drawn whole on its screen.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/Process.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const QString st_card = QStringLiteral("Cy Card.vcf");

class ContactCardBubbleFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ContactCardBubbleFlowProcessTest() : PavFlowPhonesTest("6c01", 1165) {}

    // The size of the card as the phone's core recorded it, once its transfer is done there; 0 before.
    qint64 doneSize(int i, bool incoming) {
        for (const QJsonObject& record : test::recordsOf(phone(i).ui(Service::Core), "fileTransfer"))
            if (record["incoming"].toBool() == incoming && record["status"].toString() == "Done" &&
                record["contentType"].toString() == "text/x-vcard")
                return qint64(record["totalSize"].toDouble());
        return 0;
    }
    // The user's chat, drawn: it shows the card's bubble with its name, its size and the state.
    void drawnWithCard(pav::testing::Script& script, test::PavUser& user, const char* picture, const QString& state,
                       const std::shared_ptr<qint64>& size) {
        script.step(user.phone().name() + "'s bubble of the card is drawn with its name, size and state",
                    [this, &user, picture, state, size] {
                        const test::DrawnScreen screen(user, shot(picture));
                        ASSERT_TRUE(screen.drawn());
                        const QStringList drawn = screen.allTexts();
                        EXPECT_TRUE(drawn.contains(st_card)) << drawn.join(", ").toStdString();
                        EXPECT_TRUE(drawn.contains(QString("%1 bytes").arg(*size))) << drawn.join(", ").toStdString();
                        EXPECT_TRUE(drawn.contains(state)) << drawn.join(", ").toStdString();
                        EXPECT_EQ(screen.faults(), QStringList());
                    });
    }
};

TEST_F(ContactCardBubbleFlowProcessTest, TheCardsBubbleShowsItsNameSizeAndStateOnBothPhones) {
    Phone& a = phone(0);
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    auto sentSize = std::make_shared<qint64>(0);
    auto receivedSize = std::make_shared<qint64>(0);
    // Alice's address book holds the card she sends.
    const std::string book = a.home() + "/contacts.json";
    pav::testing::writeWhole(book, R"([{"id": 1, "displayName": "Cy Card", "company": "Harbour Ltd", )"
                                   R"("attributes": [{"kind": 1, "subKind": 0, "value": "+1 555 0199"}]}])");
    pav::testing::Script script;
    setUp(script);
    aliceAndBobOfThisVersion(script);
    test::openPav(script, alice, {"ZEL_DEVICE_CONTACTS=" + book});
    test::openPav(script, bob);
    script
        .step(
            "Alice opens her chat with Bob from her Contacts tab",
            [&alice] {
                alice.drive("tab contacts");
                alice.drive("tap Bob");
            },
            [&alice] { return alice.look() && alice.shows("End Chat"); })
        .step(
            "she attaches Cy's card from her address book: it reaches Bob's core",
            [&alice] {
                alice.drive("trigger Attach");
                alice.drive("pick contact", {{"contact", "1"}});
                alice.drive("tap Contact");
            },
            [this, sentSize, receivedSize] {
                *sentSize = doneSize(0, false);
                *receivedSize = doneSize(1, true);
                return *sentSize > 0 && *receivedSize == *sentSize;
            })
        .step(
            "her chat shows the card as sent", [] {},
            [&alice] { return alice.look() && alice.rowShows(st_card) && alice.rowShows("Contact card sent"); });
    drawnWithCard(script, alice, "card-sent", "Contact card sent", sentSize);
    script.step(
        "Bob opens his chat with Alice: it shows the card as received",
        [&bob] {
            bob.drive("tab contacts");
            bob.drive("tap Alice");
        },
        [&bob] { return bob.look() && bob.rowShows(st_card) && bob.rowShows("Contact card received"); });
    drawnWithCard(script, bob, "card-received", "Contact card received", receivedSize);
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
