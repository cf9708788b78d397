// A shared list's Show and Sort by drop-downs as a user takes them, on two whole phones whose users
// share a group: Bob's groups service fills a list with open, completed, deleted and assigned
// items; Alice opens it from her group's lobby and, under each sort, picks each Show option. Each
// option's count is the count of her groups service's store, and the page lists exactly the items
// of that store that the option names.
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";

struct NewItem {
    const char* name;
    const char* status;
    const char* priority;
    const char* category;
    const char* due;  // seconds since 1970, "" for none
    bool toAlice;
    const char* assignedText;
};
// Open and done, with and without due dates (past and coming), categories and assignees.
const NewItem st_items[] = {
    {"Bread", "Pending", "High", "Food", "4102444800", false, ""},
    {"Cheese", "Completed", "Normal", "Food", "", false, "Carl"},
    {"Plates", "Pending", "Low", "", "946684800", true, ""},
    {"Napkins", "Pending", "Normal", "Kit", "", false, "Carl"},
    {"Cups", "Completed", "High", "Kit", "4102444800", true, ""},
};
const char* const st_deleted = "Napkins";

// The Show options, each with the items of the store it names.
struct ShowOption {
    const char* text;  // "%1" the count
    bool (*holds)(const QJsonObject& item, const QString& alice);
};
bool prv_deleted(const QJsonObject& item) {
    const QJsonValue value = item["isDeleted"];
    return value.isBool() ? value.toBool() : value.toString() == "true";
}
const ShowOption st_shows[] = {
    {"Incomplete (%1)",
     [](const QJsonObject& i, const QString&) { return i["status"].toString() == "Pending" && !prv_deleted(i); }},
    {"Complete (%1)",
     [](const QJsonObject& i, const QString&) { return i["status"].toString() == "Completed" && !prv_deleted(i); }},
    {"All (%1)", [](const QJsonObject&, const QString&) { return true; }},
    {"Deleted (%1)", [](const QJsonObject& i, const QString&) { return prv_deleted(i); }},
    {"Assigned to Me (%1)",
     [](const QJsonObject& i, const QString& alice) {
         return i["assignedToContactUri"].toString().compare(alice, Qt::CaseInsensitive) == 0;
     }},
};
const char* const st_sorts[] = {"Date Added", "Due Date", "Priority", "Category", "Assigned To"};

// The items of the list in the store, as the groups service lists them all to a UI client that
// asks; empty until its last chunk arrived.
QList<QJsonObject> storedItems(UiClient& client) {
    QList<QJsonObject> items;
    for (const std::string& reply : client.replies()) {
        const QJsonObject chunk =
            QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object()["listChunk"].toObject();
        if (chunk["type"].toString() != "groupListItem") continue;
        for (const QJsonValue& element : chunk["elements"].toArray()) items << element.toObject();
        if (chunk["last"].toBool()) return items;
    }
    return {};
}

class GroupListFiltersFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    GroupListFiltersFlowProcessTest() : PavFlowPhonesTest("9a41", 1511) {}

    // The names of the items the front's lists show, in a set.
    QSet<QString> shownItems(test::PavUser& user) {
        QSet<QString> names;
        for (const QStringList& row : user.rows())
            for (const NewItem& item : st_items)
                if (row.contains(item.name)) names << item.name;
        return names;
    }
};

TEST_F(GroupListFiltersFlowProcessTest, EachShowOptionUnderEachSortListsTheStoresItemsItCounts) {
    Phone& a = phone(0);
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    auto listUri = std::make_shared<std::string>();
    auto store = std::make_shared<QList<QJsonObject>>();
    pav::testing::Script script;
    setUpTeam(script, st_group);
    startSharedList(script, b, "Picnic", *listUri, {&a, &b});
    for (const NewItem& item : st_items)
        script.step(
            std::string("Bob's groups service adds ") + item.name,
            [&a, &b, listUri, item] {
                const std::string assignee = item.toAlice ? memberUri(a) : std::string();
                ASSERT_TRUE(
                    groupsUi(b).request(request("groupListItemCreateNew", {{"groupListUri", *listUri},
                                                                           {"itemName", item.name},
                                                                           {"status", item.status},
                                                                           {"priority", item.priority},
                                                                           {"category", item.category},
                                                                           {"assignedToContactUri", assignee},
                                                                           {"assignedToString", item.assignedText},
                                                                           {"dueDate", item.due}})));
            },
            [&a, item] { return everyoneListed({&a}, "groupListItem", "itemName", item.name); });
    auto deletedId = std::make_shared<std::string>();
    script
        .step(
            std::string("Bob's groups service deletes ") + st_deleted,
            [&b, listUri, deletedId] {
                *deletedId =
                    groupsUi(b).capture(std::string(R"re("itemId":"([^"]+)"[^}]*"itemName":")re") + st_deleted + "\"");
                if (deletedId->empty())
                    *deletedId = groupsUi(b).capture(std::string(R"re("itemName":")re") + st_deleted +
                                                     R"re("[^}]*"itemId":"([^"]+)")re");
                ASSERT_FALSE(deletedId->empty());
                ASSERT_TRUE(groupsUi(b).request(
                    request("groupListItemDelete",
                            {{"groupListUri", *listUri}, {"itemId", *deletedId}, {"removeDeletedItem", false}})));
            },
            [&a, deletedId] {
                return groupsUi(a).replied(
                    {R"("listChange":{"type":"groupListItem")", *deletedId, R"("isDeleted":true)"});
            })
        .step(
            "Alice's groups service lists the list's items from its store",
            [&a, listUri] {
                groupsUi(a).clearReplies();
                ASSERT_TRUE(
                    groupsUi(a).request(request("requestListAll", {{"type", "groupListItem"}, {"id", *listUri}})));
            },
            [&a, store] {
                *store = storedItems(groupsUi(a));
                return store->size() == int(std::size(st_items));
            });
    test::openPav(script, alice);
    script
        .step(
            "Alice opens her group from the Groups tab, then its lists", [&alice] { alice.drive("tab groups"); },
            [&alice] {
                if (!alice.look()) return false;
                if (alice.frontIs("groupLobbyPane")) {
                    if (alice.shows("Lists (1)")) alice.act("tap Lists (1)");
                } else if (alice.rowShows("Team") || alice.shows("Team")) {
                    alice.act("tap Team");
                }
                return alice.look() && alice.frontIs("groupListsPage") && alice.rowShows("Picnic");
            })
        .step(
            "she opens the list: every item under Date Added and All", [&alice] { alice.drive("tap Picnic"); },
            [this, &alice] {
                return alice.look() && alice.frontIs("groupListItemsPage") && shownItems(alice).size() == 5;
            });
    const QString aliceUri = QString::fromStdString(memberUri(a));
    for (const char* sort : st_sorts)
        for (const ShowOption& show : st_shows) {
            auto expected = std::make_shared<QSet<QString>>();
            auto option = std::make_shared<QString>();
            script.step(
                std::string("under ") + sort + " she picks " + show.text,
                [&alice, store, expected, option, sort, show, aliceUri] {
                    for (const QJsonObject& item : *store)
                        if (show.holds(item, aliceUri)) *expected << item["itemName"].toString();
                    // The option reads the store's count, or the finger finds no such option.
                    *option = QString(show.text).arg(expected->size());
                    alice.drive(std::string("tap ") + sort);
                    alice.drive("tap " + option->toStdString());
                },
                [this, &alice, expected, option] {
                    if (!alice.look()) return false;
                    EXPECT_TRUE(alice.shows(*option)) << alice.sceneText();
                    return shownItems(alice) == *expected;
                });
        }
    EXPECT_EQ(run(script, 360000), "");
}

}  // namespace
}  // namespace pav
