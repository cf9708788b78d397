// The invitations page's two segments over writable sources and the contact invitation manager's
// own views: sections and their order, newest first per kind (numeric timestamp texts), the
// row types, an accepted invitation leaving by an item signal, and the status line.
#include "ModelSupport.h"

#include "iface/WritableList.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/RequestManager.h"
#include "pavui/invitations/invitationLists.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pavtest::MirroredList;
using pavtest::ModelSignals;

pav::PendingContact contact(const QString& id, qint64 timestamp) {
    pav::PendingContact c;
    c.setId(id);
    c.setTimestamp(quint64(timestamp));
    return c;
}
pav::TpaDownloadInvitation application(const QString& id, const QString& timestamp) {
    return pav::TpaDownloadInvitation("tpa://app/" + id, "New", id, "pavpim://user/pin/2a3b4c5d", timestamp, false);
}
pav::PendingGroupInvitation receivedGroup(const QString& id, qint64 timestamp) {
    return pav::PendingGroupInvitation("Group " + id, id, "pavpim://user/pin/2a3b4c5d", "", "hi", quint64(timestamp),
                                       "");
}
pav::SentPendingGroupInvitation sentGroup(const QString& id, qint64 timestamp) {
    return pav::SentPendingGroupInvitation("wmgroup://" + id, id, "pavpim://user/pin/2a3b4c5d", timestamp, "");
}

QString rowId(const QVariant& row) {
    if (row.canConvert<pav::PendingContact>()) return row.value<pav::PendingContact>().id();
    if (row.canConvert<pav::TpaDownloadInvitation>()) return row.value<pav::TpaDownloadInvitation>().id();
    if (row.canConvert<pav::PendingGroupInvitation>()) return row.value<pav::PendingGroupInvitation>().invitationId();
    return row.value<pav::SentPendingGroupInvitation>().invitationId();
}

// "key(type): id id | key(type): id".
QString layout(wm::rillwork::DataModel& model) {
    QStringList sections;
    for (int s = 0; s < model.childCount({}); ++s) {
        QString text = model.data({s}).toString() + "(" + model.itemType({s}) + "):";
        for (int i = 0; i < model.childCount({s}); ++i) text += " " + rowId(model.data({s, i}));
        sections << text;
    }
    return sections.join(" | ");
}

struct Sources {
    iface::WritableList<pav::PendingContact>::Handle contacts = iface::WritableList<pav::PendingContact>::create();
    iface::WritableList<pav::TpaDownloadInvitation>::Handle applications =
        iface::WritableList<pav::TpaDownloadInvitation>::create();
    iface::WritableList<pav::PendingGroupInvitation>::Handle received =
        iface::WritableList<pav::PendingGroupInvitation>::create();
    iface::WritableList<pav::SentPendingGroupInvitation>::Handle sent =
        iface::WritableList<pav::SentPendingGroupInvitation>::create();

    InvitationSections* receivedModel() { return receivedInvitationsModel(contacts, applications, received); }
    InvitationSections* sentModel() { return sentInvitationsModel(contacts, sent); }
};

TEST(InvitationLists, ReceivedSegmentShowsTheNonEmptyKindsInKeyOrder) {
    Sources s;
    s.applications->append(application("a1", "5"));
    s.received->append(receivedGroup("g1", 7));
    MirroredList view(s.receivedModel());
    auto& model = *static_cast<InvitationSections*>(view.list().dataModel());
    EXPECT_EQ(layout(model),
              "header_app_requests(header_app_requests): a1 | header_group_invites(header_group_invites): g1");
    EXPECT_EQ(model.itemType({0, 0}), "pav::TpaDownloadInvitation");
    EXPECT_EQ(model.itemType({1, 0}), "pav::PendingGroupInvitation");

    s.contacts->append(contact("c1", 1000));
    s.contacts->append(contact("c2", 2000));
    EXPECT_EQ(layout(model),
              "header_pav_invites(header_pav_invites): c2 c1 | header_app_requests(header_app_requests): a1 | "
              "header_group_invites(header_group_invites): g1");
    EXPECT_EQ(model.itemType({0, 0}), QString(variantTypeName<pav::PendingContact>()));
    EXPECT_EQ(QString(variantTypeName<pav::PendingContact>()), "pav::PendingContact");
    EXPECT_EQ(model.data({0, 0}), recordToVariant(contact("c2", 2000)));
    EXPECT_EQ(view.compare(), QString());
}

TEST(InvitationLists, EachKindIsNewestFirst) {
    Sources s;
    s.applications->replaceAll({application("nine", "9"), application("ten", "10"), application("junk", "x1")});
    s.received->replaceAll({receivedGroup("g1", 1000), receivedGroup("g2", 2000)});
    s.sent->replaceAll({sentGroup("s1", 1000), sentGroup("s2", 2000), sentGroup("old", -5)});
    s.contacts->replaceAll({contact("c1", 1000), contact("c2", 2000)});
    std::unique_ptr<InvitationSections> received(s.receivedModel());
    EXPECT_EQ(layout(*received),
              "header_pav_invites(header_pav_invites): c2 c1 | "
              "header_app_requests(header_app_requests): ten nine junk | "
              "header_group_invites(header_group_invites): g2 g1");
    std::unique_ptr<InvitationSections> sent(s.sentModel());
    EXPECT_EQ(layout(*sent),
              "header_pav_invites(header_pav_invites): c2 c1 | "
              "header_group_invites(header_group_invites): s2 s1 old");
    EXPECT_EQ(sent->itemType({1, 0}), QString(variantTypeName<pav::SentPendingGroupInvitation>()));
}

TEST(InvitationLists, SentSegmentNeverShowsApplicationRequests) {
    Sources s;
    s.applications->append(application("a1", "5"));
    MirroredList view(s.sentModel());
    auto& model = *view.list().dataModel();
    EXPECT_EQ(model.childCount({}), 0);
    s.sent->append(sentGroup("s1", 3));
    s.applications->append(application("a2", "6"));
    EXPECT_EQ(layout(model), "header_group_invites(header_group_invites): s1");
    EXPECT_EQ(view.compare(), QString());
}

// The contact invitations come from the manager's received and sent views.
TEST(InvitationLists, AnAcceptedInvitationLeavesTheReceivedSegmentByAnItemSignal) {
    pav::test::ListPipe pipe;
    pav::RequestManager manager(pipe.lists);
    Sources s;
    s.received->append(receivedGroup("g1", 7));
    MirroredList view(
        receivedInvitationsModel(manager.pendingContacts(pav::RequestManager::Received), s.applications, s.received));
    pipe.deliver(R"({"listAll":{"type":"pendingContact"}})");
    pipe.deliver(R"({"listChunk":{"type":"pendingContact","elements":[)"
                 R"({"id":"1","incoming":true,"status":"New","timestamp":"1000"},)"
                 R"({"id":"2","incoming":true,"status":"New","timestamp":"2000"}],"last":true}})");
    iface::testing::turnLoop();
    auto& model = *view.list().dataModel();
    EXPECT_EQ(layout(model),
              "header_pav_invites(header_pav_invites): pavpim://invitationid/2 pavpim://invitationid/1 | "
              "header_group_invites(header_group_invites): g1");
    ModelSignals told(&model);
    pipe.deliver(R"({"listChange":{"type":"pendingContact","elements":[{"id":"2","status":"Accepted"}]}})");
    iface::testing::turnLoop();
    EXPECT_EQ(told.take(), QStringList{"removed [0,0]"});
    EXPECT_EQ(layout(model),
              "header_pav_invites(header_pav_invites): pavpim://invitationid/1 | "
              "header_group_invites(header_group_invites): g1");
    EXPECT_EQ(view.compare(), QString());

    std::unique_ptr<InvitationSections> sent(
        sentInvitationsModel(manager.pendingContacts(pav::RequestManager::Sent), s.sent));
    EXPECT_EQ(layout(*sent), "header_pav_invites(header_pav_invites): pavpim://invitationid/2");
}

TEST(InvitationLists, StatusTextOfAContactInvitation) {
    const struct {
        int status;
        const char* text;
    } cases[] = {{pav::PendingContactStatus::New, "Pending"},
                 {pav::PendingContactStatus::Accepted, "Pending"},
                 {pav::PendingContactStatus::BadPassword, ""},
                 {pav::PendingContactStatus::Rejected, "Invitation declined"},
                 {7, ""},
                 {-1, ""}};
    for (const auto& c : cases) {
        pav::PendingContact invitation;
        invitation.editFields().status = c.status;
        EXPECT_EQ(pendingContactStatusText(invitation), c.text) << c.status;
    }
}

}  // namespace
}  // namespace pavui
