// The profile page's lists: the status entries with the editor's entry last, the shown user's
// updates newest first, and the shown user's profile boxes by application name.
#include "ModelSupport.h"

#include "iface/tests/listsupport.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/profile/profileLists.h"
#include "platform/system/LocaleHandler.h"

#include <gtest/gtest.h>

#include <boost/bind/bind.hpp>

namespace pavui {
namespace {

using iface::testing::SourceList;

QStringList statusTexts(const iface::ObservableList<pav::StatusType>& list) {
    QStringList out;
    for (int i = 0; i < list->size(); ++i) out << list->at(i).status();
    return out;
}

pav::ProfileBox box(const QString& id, const QString& tpaUri, const QString& userUri) {
    pav::ProfileBox b;
    b.editFields().boxId = id;
    b.editFields().tpaUri = tpaUri;
    b.editFields().userUri = userUri;
    return b;
}

QStringList boxIds(const iface::ObservableList<pav::ProfileBox>& list) {
    QStringList out;
    for (int i = 0; i < list->size(); ++i) out << list->at(i).boxId();
    return out;
}

TEST(ProfileStatusEntries, TheEditorsEntryComesLast) {
    auto statuses = SourceList<pav::StatusType>::create();
    const auto entries = statusEntries(statuses);
    pav::DataModelAdapter<pav::StatusType> model(entries);
    pavtest::MirroredList view(new pav::DataModelAdapter<pav::StatusType>(entries));

    ASSERT_EQ(entries->size(), 1) << "no statuses: the editor's entry alone";
    EXPECT_EQ(entries->at(0), pav::StatusType(-1, false, true, "Edit Status Messages"));
    EXPECT_STREQ(model.data({0}).typeName(), "pav::StatusType");

    statuses->insertAt(0, pav::StatusType(0, false, true, "Available"));
    statuses->insertAt(1, pav::StatusType(7, false, false, "Fishing"));
    EXPECT_EQ(statusTexts(entries), QStringList({"Available", "Fishing", "Edit Status Messages"}));
    EXPECT_EQ(model.childCount({}), 3);
    EXPECT_EQ(view.compare(), QString());
    statuses->updateAt(1, pav::StatusType(7, true, false, "Lunch"));
    statuses->removeAt(0);
    EXPECT_EQ(statusTexts(entries), QStringList({"Lunch", "Edit Status Messages"}));
    EXPECT_EQ(view.compare(), QString());

    const pav::StatusType outside = entries->at(2);
    EXPECT_EQ(outside.id(), 0);
    EXPECT_EQ(outside.status(), "");
    EXPECT_FALSE(outside.showBusy() || outside.readOnly());
    EXPECT_NE(pav::StatusType(3, false, false, "Gym"), pav::StatusType(3, false, true, "Gym"))
        << "statuses that differ in readOnly only are different entries";
}

TEST(ProfileUpdates, TheUsersUpdatesNewestFirst) {
    const auto update = [](const QString& id, const QString& user, qint64 timestamp) {
        pav::RecentUpdate u;
        u.editFields().id = id;
        u.editFields().userUri = user;
        u.editFields().timestamp = timestamp;
        return u;
    };
    auto source = SourceList<pav::RecentUpdate>::create({update("a", "bob", 10), update("b", "ann", 30)});
    const auto shown =
        profileUpdates(source, [](const pav::RecentUpdate& u) { return u.userUri() == QLatin1String("bob"); });
    source->insertAt(0, update("c", "bob", 20));
    ASSERT_EQ(shown->size(), 2);
    EXPECT_EQ(shown->at(0).recentUpdate.id(), "c");
    EXPECT_EQ(shown->at(1).recentUpdate.id(), "a");
    EXPECT_EQ(shown->at(0).kind, recentUpdateKind());
    pav::DataModelAdapter<UpdatesElement> model(shown);
    EXPECT_STREQ(model.data({0}).typeName(), "pavui::UpdatesElement");
}

TEST(ProfileBoxes, TheUsersBoxesByApplicationName) {
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
    const QHash<QString, QString> names{{"t1", "beta"}, {"t2", "Alpha"}, {"t3", "Gamma"}};
    const auto appName = [names](const QString& uri) { return names.value(uri); };
    auto source =
        SourceList<pav::ProfileBox>::create({box("b1", "t1", "bob"), box("b2", "t2", "bob"), box("b3", "t3", "ann")});
    const auto shown = profileBoxes(source, "bob", appName);
    pavtest::MirroredList view(new pav::DataModelAdapter<pav::ProfileBox>(shown));
    EXPECT_EQ(boxIds(shown), QStringList({"b2", "b1"})) << "another user's box is not shown";

    source->updateAt(2, box("b3", "t3", "bob"));
    EXPECT_EQ(boxIds(shown), QStringList({"b2", "b1", "b3"})) << "it appears where its name sorts";
    source->updateAt(0, box("b1", "t1", "ann"));
    EXPECT_EQ(boxIds(shown), QStringList({"b2", "b3"}));
    EXPECT_EQ(view.compare(), QString());
    EXPECT_STREQ(pav::variantOf(shown->at(0)).typeName(), "pav::ProfileBox");
}

}  // namespace
}  // namespace pavui
