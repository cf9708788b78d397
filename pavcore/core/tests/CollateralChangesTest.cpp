#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/InvitationUpdate.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pav::test {
namespace {

using data::CollateralChanges;

std::string print(CollateralChanges const& changes) {
    std::ostringstream out;
    out << changes;
    return out.str();
}

TEST(CollateralChangesTest, anyMemberMakesTheSetNonEmpty) {
    EXPECT_TRUE(CollateralChanges().empty());
    struct Case {
        char const* name;
        void (*fill)(CollateralChanges&);
    } const cases[] = {
        {"removedUpdates", [](CollateralChanges& c) { c.removedUpdates.emplace_back(1, false); }},
        {"invitedContact",
         [](CollateralChanges& c) {
             c.invitedContact =
                 std::shared_ptr<data::Contact>(reinterpret_cast<data::Contact*>(8), [](data::Contact*) {});
         }},
        {"contactApps",
         [](CollateralChanges& c) {
             c.contactApps.push_back(
                 std::shared_ptr<data::ContactApp>(reinterpret_cast<data::ContactApp*>(8), [](data::ContactApp*) {}));
         }},
        {"pinsAffected", [](CollateralChanges& c) { c.pinsAffected.insert("00000001"); }},
        {"changedCategories",
         [](CollateralChanges& c) { c.changedCategories.emplace_back(new data::Category(1, "n", false)); }},
    };
    for (auto const& c : cases) {
        CollateralChanges changes;
        c.fill(changes);
        EXPECT_FALSE(changes.empty()) << c.name;
    }
}

TEST(CollateralChangesTest, printsEveryLabelInOrder) {
    EXPECT_EQ(print(CollateralChanges()),
              "pav::data::CollateralChanges {\n"
              "ignoredUsers: \nupdatedUsers: \nupdatedUsersElem: \nremovedUsers: \nrestoredContacts: \n"
              "updatedContacts: \nmovedContacts: \nremovedContacts: \nupdatedInvitations: \nremovedInvitations: \n"
              "removedChats: \nremovedUpdates: \nchangedCategories: \nremovedCategories: \nremovedAppBoxes: \n"
              "removedAppBoxItems: \nremovedDownloadInvitations: \nremovedPlatformIgnoredUsers: \npinsAffected: \n"
              "removedPinToUsers: \naddedPinToUsers: \nupdatedPinToUsers: \ninvitedContact: \n}");

    CollateralChanges changes;
    data::Uri const user(data::Uri::Type::User, 4);
    changes.ignoredUsers.emplace_back("uri", user);
    changes.updatedContacts.emplace_back(new CollateralChanges::UpdatedContact{user, 1, "new", "old"});
    changes.movedContacts.emplace_back(new CollateralChanges::MovedContact{user, 1, 2});
    changes.updatedInvitations.emplace_back(new data::InvitationUpdate(3));
    changes.updatedInvitations.emplace_back(new data::InvitationUpdate(5));
    changes.updatedInvitations.back()->status = data::InvitationStatus::Rejected;
    changes.removedInvitations.emplace_back(8, false);
    changes.removedInvitations.emplace_back(9, false);
    changes.changedCategories.emplace_back(new data::Category(2, "Work", false));
    changes.pinsAffected = {"00000002", "00000001"};
    std::string const printed = print(changes);
    for (char const* line :
         {"ignoredUsers: (uri=pavpim://user/id/4)\n", "updatedContacts: (pavpim://user/id/4=old/new)\n",
          "movedContacts: (pavpim://user/id/4=1/2)\n", "updatedInvitations: (id=3), (id=5, status=Rejected)\n",
          "removedInvitations: 8, 9\n", "changedCategories: pav::data::Category[Id=2, Name=Work, IsDefault=false]\n",
          "pinsAffected: 00000001, 00000002\n"}) {
        EXPECT_NE(printed.find(line), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace pav::test
