// The group records as real groups services write them: on whole phones (messaging core and
// groups service) a group with a second member, a chat message, a shared list with an item and a
// comment, a picture with a comment, a calendar event and an open invitation; each list read on a
// groups pipe through its adapter and written back. Every member the service sent must come back
// with its value and its JSON type, or be one of the known differences.
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/JsonText.h"
#include "pav/GroupContactJsonAdapter.h"
#include "pav/GroupConversationJsonAdapter.h"
#include "pav/GroupEventJsonAdapter.h"
#include "pav/GroupListCommentJsonAdapter.h"
#include "pav/GroupListItemJsonAdapter.h"
#include "pav/GroupListJsonAdapter.h"
#include "pav/GroupPictureJsonAdapter.h"
#include "pav/LiveList.h"
#include "pav/PPSManager.h"
#include "pav/PendingGroupInvitationJsonAdapter.h"
#include "pav/PictureCommentJsonAdapter.h"
#include "pav/SentPendingGroupInvitationJsonAdapter.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

const std::string groupUri = "tuqpim://group/1";

// One list on a groups pipe: its type, its id, the phone's other client that asks for the same
// list and the check of the list's records against the elements the service sent that client.
struct Watched {
    UiClient* client;
    const char* type;
    std::string id;
    std::function<bool()> loaded;
    std::function<QStringList(const QList<QJsonObject>&)> differences;
};

// The same JSON type, another value: texts get a digit, flags turn, numbers grow, lists get one
// more text.
QJsonValue changed(const QJsonValue& value) {
    if (value.isString()) return value.toString() + "7";
    if (value.isBool()) return !value.toBool();
    if (value.isDouble()) return value.toDouble() + 1;
    if (value.isArray()) {
        QJsonArray more = value.toArray();
        more.append("x");
        return more;
    }
    return value;
}

QString show(const QJsonValue& value) {
    if (value.isUndefined()) return QString("absent");
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

template <class T>
T read(const JsonAdapter<T, QString>& adapter, const QJsonObject& element) {
    const test::JsonText text(QString::fromUtf8(QJsonDocument(element).toJson(QJsonDocument::Compact)));
    return adapter.fromJson(text.element(), T());
}

// For each member of the sent elements: "member: not read" when another value of its JSON type
// leaves the record as it was; "member: sent -> written" when the record writes it back otherwise.
// "key: not in the list" for an element the list lacks.
template <class T>
QStringList differences(const typename LiveList<T, QString>::Handle& list, const JsonAdapter<T, QString>& adapter,
                        const char* keyName, const QList<QJsonObject>& sent) {
    QStringList out;
    for (const QJsonObject& element : sent) {
        const QString key = element.value(keyName).toString();
        int found = -1;
        for (int i = 0; i < list->size() && found < 0; ++i)
            if (adapter.key(list->at(i)).compare(key, Qt::CaseInsensitive) == 0) found = i;
        if (found < 0) {
            out << key + ": not in the list";
            continue;
        }
        const T record = list->at(found);
        EXPECT_TRUE(read(adapter, element) == record) << key.toStdString();
        const QString text = test::writtenObject(
            [&](const QSharedPointer<JsonWriter>& w) { adapter.toJson(record, w->addChild("e", JsonWriter::Array)); });
        const QJsonObject written =
            QJsonDocument::fromJson(text.toUtf8()).object().value("e").toArray().at(0).toObject();
        for (auto member = element.begin(); member != element.end(); ++member) {
            QJsonObject other = element;
            other.insert(member.key(), changed(member.value()));
            if (read(adapter, other) == record) out << member.key() + ": not read";
            const QJsonValue back = written.value(member.key());
            if (!back.isUndefined() && back != member.value())
                out << member.key() + ": " + show(member.value()) + " -> " + show(back);
        }
    }
    return out;
}

template <class T, class A>
Watched watch(const QSharedPointer<ListApiMultiplexer>& lists, UiClient& client, const char* type,
              const std::string& id, const char* keyName, typename LiveList<T, QString>::Handle* keep = nullptr) {
    const auto adapter = QSharedPointer<A>::create();
    const auto list = LiveList<T, QString>::create(lists, adapter, type, QString::fromStdString(id), true);
    if (keep) *keep = list;
    client.request(request("requestListAll", {{"type", type}, {"id", id}}));
    return {&client, type, id, [list] { return !list->isLoading(); },
            [list, adapter, keyName](const QList<QJsonObject>& sent) {
                return differences<T>(list, *adapter, keyName, sent);
            }};
}

// The elements of the client's listAll and listChunk replies of the type.
QList<QJsonObject> sentElements(UiClient& client, const char* type) {
    QList<QJsonObject> elements;
    for (const std::string& reply : client.replies()) {
        const QJsonObject message = QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object();
        for (const char* name : {"listAll", "listChunk"}) {
            const QJsonObject body = message.value(name).toObject();
            if (body.value("type").toString() != type) continue;
            for (const QJsonValue& element : body.value("elements").toArray()) elements << element.toObject();
        }
    }
    return elements;
}

class LiveGroupRecordsProcessTest : public test::GroupCloudPhonesTest {
protected:
    LiveGroupRecordsProcessTest() : GroupCloudPhonesTest("0a0b0c51", "0b0b0c52", 11) {}
};

TEST_F(LiveGroupRecordsProcessTest, EveryMemberOfTheGroupListsLandsInItsField) {
    std::string listUri;
    std::string pictureUri;
    std::unique_ptr<UiClient> calendar = a.newClient(Service::Groups);
    std::unique_ptr<UiClient> raw;
    std::unique_ptr<UiClient> rawB;
    QSharedPointer<PPSManager> pipe;
    QSharedPointer<PPSManager> pipeB;
    QSharedPointer<ListApiMultiplexer> lists;
    QSharedPointer<ListApiMultiplexer> listsB;
    std::vector<Watched> watched;
    LiveList<GroupConversation, QString>::Handle conversations;
    LiveList<GroupListItem, QString>::Handle items;
    LiveList<PictureComment, QString>::Handle comments;
    LiveList<GroupEvent, QString>::Handle events;
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    createGroup(script, a, "Team", "c1");
    inviteByPin(script, a, b, groupUri, "Alice", "i1");
    sendChatMessage(script, a, b, "Hello Bob");
    startSharedList(script, a, "Shopping", listUri, {&a});
    addListItem(script, a, listUri, "Milk", {&a});
    script.step(
        "a comment on the list",
        [&] {
            groupsUi(a).request(request("groupListDiscuss", {{"groupListUri", listUri}, {"message", "Fresh"}}));
        },
        [&] { return groupsUi(a).replied({R"("listAdd":{"type":"groupListComment")"}); });
    sharePicture(script, a, "Sunset", {&b}, pictureUri);
    commentPicture(script, a, pictureUri, "Nice", {&a});
    shareAppointment(script, a, *calendar, "Standup", {&a});
    createGroup(script, a, "Club", "c2");
    script
        .step(
            "A invites B to it; B leaves the invitation open",
            [&] {
                groupsUi(a).request(request(
                    "groupMemberInvite",
                    {{"groupUri", "tuqpim://group/2"}, {"invitee", "pavpim://user/pin/" + b.pin()}, {"cookie", "i2"}}));
            },
            [&] {
                return groupsUi(a).replied({R"("listAdd":{"type":"groupInvitationSent")", R"("cookie":"i2")"}) &&
                       groupsUi(b).count(R"("listAdd":{"type":"groupInvitation")") == 2;
            })
        .step(
            "the UI's lists on A's and B's groups pipes and another client of each ask for them all",
            [&] {
                raw = a.newClient(Service::Groups);
                rawB = b.newClient(Service::Groups);
                a.useZeld();
                pipe.reset(new PPSManager("/pps/services/wmgroups/tuq", "tuq", "tuq-pps", "?backlog=2048"));
                lists.reset(new ListApiMultiplexer(pipe));
                watched = {watch<GroupContact, GroupContactJsonAdapter>(lists, *raw, "groupContact", "", "uri"),
                           watch<GroupConversation, GroupConversationJsonAdapter>(lists, *raw, "groupConversation",
                                                                                  groupUri, "uri", &conversations),
                           watch<GroupList, GroupListJsonAdapter>(lists, *raw, "groupList", groupUri, "uri"),
                           watch<GroupListItem, GroupListItemJsonAdapter>(lists, *raw, "groupListItem", listUri,
                                                                          "itemId", &items),
                           watch<GroupListComment, GroupListCommentJsonAdapter>(lists, *raw, "groupListComment",
                                                                                listUri, "messageId"),
                           watch<GroupPicture, GroupPictureJsonAdapter>(lists, *raw, "groupPicture", groupUri, "uri"),
                           watch<PictureComment, PictureCommentJsonAdapter>(lists, *raw, "groupPictureComment",
                                                                            pictureUri, "messageId", &comments),
                           watch<GroupEvent, GroupEventJsonAdapter>(lists, *raw, "groupEventsUpcoming", groupUri, "uri",
                                                                    &events),
                           watch<SentPendingGroupInvitation, SentPendingGroupInvitationJsonAdapter>(
                               lists, *raw, "groupInvitationSent", "", "invitationId")};
                b.useZeld();
                pipeB.reset(new PPSManager("/pps/services/wmgroups/tuq", "tuq", "tuq-pps", "?backlog=2048"));
                listsB.reset(new ListApiMultiplexer(pipeB));
                watched.push_back(watch<PendingGroupInvitation, PendingGroupInvitationJsonAdapter>(
                    listsB, *rawB, "groupInvitation", "", "invitationId"));
            },
            afterUiEvents([&] {
                for (const Watched& list : watched)
                    if (!list.loaded() || sentElements(*list.client, list.type).isEmpty()) return false;
                return true;
            }))
        .step("every member the service sent comes back from its record", [&] {
            // Conversation URIs go out in lower case; pictures' content type and last comment
            // have no field.
            const std::map<std::string, QStringList> known = {
                {"groupConversation",
                 {R"(uri: "tuqpim://conversation/1-%e2%80%8bGeneral%20Discussion" -> )"
                  R"("tuqpim://conversation/1-%e2%80%8bgeneral%20discussion")"}},
                {"groupPicture", {"contentType: not read", "lastCommentText: not read"}}};
            for (const Watched& list : watched) {
                const QStringList found = list.differences(sentElements(*list.client, list.type));
                const auto expected = known.find(list.type);
                EXPECT_EQ(found, expected == known.end() ? QStringList() : expected->second)
                    << list.type << ":\n"
                    << found.join('\n').toStdString();
            }
            // Members the records never write, with the service's values.
            ASSERT_EQ(conversations->size(), 1);
            EXPECT_EQ(conversations->at(0).latestMessage(), "Hello Bob");
            EXPECT_EQ(conversations->at(0).groupUri(), QString::fromStdString(groupUri));
            EXPECT_GT(conversations->at(0).latestTimestamp(), 1700000000);
            ASSERT_EQ(items->size(), 1);
            EXPECT_EQ(items->at(0).itemName(), "Milk");
            EXPECT_EQ(items->at(0).creatorUri(), QString::fromStdString(memberUri(a)));
            EXPECT_EQ(items->at(0).lastEditorUri(), QString::fromStdString(memberUri(a)));
            EXPECT_EQ(items->at(0).makeHighPriority(), "Never");
            EXPECT_GT(items->at(0).lastUpdated(), 1700000000);
            ASSERT_EQ(comments->size(), 1);
            EXPECT_EQ(comments->at(0).message(), "Nice");
            EXPECT_GT(comments->at(0).timestamp(), 1700000000);
            ASSERT_EQ(events->size(), 1);
            EXPECT_EQ(events->at(0).subject(), "Standup");
            EXPECT_EQ(events->at(0).start(), 4102480800);
            EXPECT_FALSE(events->at(0).parentUri().isEmpty());
        });
    const std::string stuck = script.run(m_loop, 300000);
    if (!stuck.empty()) ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_phones);
    watched.clear();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
