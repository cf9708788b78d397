// The blocked contacts activity's entries by segment over writable sources: which sources each
// segment asks for, the variant forms, the hidden-update groups before the contacts, and a flag
// flip leaving as one row removal.
#include "ModelSupport.h"

#include "iface/WritableList.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/contacts/blockedContactsLists.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

pav::Group group(const QString& uri, bool hidden) {
    pav::Group g;
    g.editFields().uri = uri;
    g.editFields().ignoreUpdatesForThisGroup = hidden;
    return g;
}
pav::Contact contact(const QString& uri, bool hidden) {
    pav::Contact c;
    c.setUri(uri);
    c.setBlockRecentUpdates(hidden);
    return c;
}

// "type:uri" per row.
QStringList rows(const iface::ObservableList<QVariant>& entries) {
    QStringList out;
    for (int i = 0; i < entries.size(); ++i) {
        const QVariant v = entries.at(i);
        const QString type = QString::fromLatin1(v.typeName());
        if (type == "pav::Group")
            out << "group:" + v.value<pav::Group>().uri();
        else if (type == "pav::Contact")
            out << "contact:" + v.value<pav::Contact>().uri();
        else
            out << type + ":" + v.toString();
    }
    return out;
}

struct Sources {
    iface::WritableList<QString>::Handle ignored = iface::WritableList<QString>::create({"u1", "u2"});
    iface::WritableList<QString>::Handle platformIgnored = iface::WritableList<QString>::create({"p1"});
    iface::WritableList<pav::Group>::Handle groups = iface::WritableList<pav::Group>::create();
    iface::WritableList<pav::Contact>::Handle contacts = iface::WritableList<pav::Contact>::create();
    QStringList asked;

    BlockedSources sources() {
        BlockedSources s;
        s.ignoredUsers = [this] { return asked << "ignore", iface::ObservableList<QString>(ignored); };
        s.platformIgnoredUsers = [this] {
            return asked << "platform", iface::ObservableList<QString>(platformIgnored);
        };
        s.groups = [this] { return asked << "groups", iface::ObservableList<pav::Group>(groups); };
        s.contacts = [this] { return asked << "contacts", iface::ObservableList<pav::Contact>(contacts); };
        return s;
    }
};

TEST(BlockedContactsLists, EachSegmentAsksOnlyForItsSources) {
    const struct {
        int segment;
        const char* asked;
        const char* rows;
    } cases[] = {
        {0, "ignore", "QString:u1,QString:u2"},
        {5, "ignore", "QString:u1,QString:u2"},
        {-1, "ignore", "QString:u1,QString:u2"},
        {1, "platform", "QString:p1"},
        {2, "groups,contacts", ""},
    };
    for (const auto& c : cases) {
        Sources s;
        const auto entries = blockedEntries(c.segment, s.sources());
        EXPECT_EQ(s.asked.join(","), c.asked) << c.segment;
        EXPECT_EQ(rows(entries).join(","), c.rows) << c.segment;
    }
    Sources s;
    EXPECT_EQ(blockedEntries(0, s.sources())->className(), "WritableList -> InvariantTransformedObservableListImpl");
}

TEST(BlockedContactsLists, HiddenUpdateGroupsComeBeforeContactsAndAFlipIsOneRemoval) {
    Sources s;
    s.contacts->append(contact("c1", true));
    s.contacts->append(contact("c2", false));
    s.contacts->append(contact("c3", true));
    const auto entries = blockedEntries(2, s.sources());
    EXPECT_EQ(rows(entries), QStringList({"contact:c1", "contact:c3"}));
    s.groups->append(group("g1", false));
    s.groups->append(group("g2", true));
    s.groups->append(group("g3", true));
    EXPECT_EQ(rows(entries), QStringList({"group:g2", "group:g3", "contact:c1", "contact:c3"}));

    auto* model = new pav::DataModelAdapter<QVariant>(entries);
    pavtest::MirroredList view(model);
    pavtest::ModelSignals told(model);
    EXPECT_EQ(model->data({0}).typeName(), QString("pav::Group"));
    EXPECT_EQ(model->data({2}).typeName(), QString("pav::Contact"));
    s.groups->replace(1, group("g2", false));
    EXPECT_EQ(told.take(), QStringList{"removed [0]"});
    EXPECT_EQ(rows(entries), QStringList({"group:g3", "contact:c1", "contact:c3"}));
    s.contacts->replace(1, contact("c2", true));
    EXPECT_EQ(told.take(), QStringList{"added [2]"});
    EXPECT_EQ(view.compare(), QString());
}

}  // namespace
}  // namespace pavui
