#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/UserFieldsUpdate.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "runtime/json/parser/Object.h"

#include <sstream>

namespace pav::test {
namespace {

using data::User;
using orv::pin::Pin;

template <typename T>
std::string print(T const& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

using UserJsonTest = StoreFixture;

TEST_F(UserJsonTest, elementOfAPlainUser) {
    long long const id = addUser("9", {"00000002", "00000001"}, "'eco'", "''");
    exec(
        "update Users set DisplayName = 'D \"q\"', Nickname = '', EmailAddress = 'mail@x', ClientVersion = 1792 "
        "where UserId = " +
        std::to_string(id));
    User user(database(), id);
    EXPECT_EQ(json(user), "{\"uri\":\"pavpim://user/id/" + std::to_string(id) +
                              "\",\"displayName\":\"D \\\"q\\\"\",\"emailAddress\":\"mail@x\",\"ecoid\":\"eco\","
                              "\"pins\":[\"00000001\",\"00000002\"],\"maxVcardSize\":15}");
    exec("update Users set ClientVersion = 2560 where UserId = " + std::to_string(id));
    EXPECT_NE(json(User(database(), id)).find("\"maxVcardSize\":192"), std::string::npos);
}

TEST_F(UserJsonTest, elementOfAContactWithPresentation) {
    long long const id = addUser("null", {"00000001"}, "null", "'id@x'");
    long long const contact = addContact(id);
    exec("insert into Apps (AppId, Pcid, Name, Vendor, IsDownloadInvitationIgnored) values (1, 77, 'a', 'v', 0)");
    exec("insert into ContactApps (ContactId, AppId, AppVersion, Ppid, Handle, Read) values (" +
         std::to_string(contact) + ", 1, '', '', '', 0)");
    exec(
        "update Contacts set PersonalMessage = 'pm', PersonalMessagePcid = 77, PersonalMessageTimestamp = 12, "
        "AvatarHash = 'h', IsAvatarDirty = 1, CurrentStatus = 'away', IsStatusBusy = 1, Timezone = 'UTC'");
    User user(database(), orv::json::parser::Object("{\"uri\":\"pavpim://user/id/" + std::to_string(id) + "\"}"));
    EXPECT_EQ(json(user), "{\"uri\":\"pavpim://user/id/" + std::to_string(id) +
                              "\",\"emailAddress\":\"id@x\",\"pins\":[\"00000001\"],\"personalMessage\":\"pm\","
                              "\"personalMessageTpaUri\":\"pavpim://app/pcid/77\",\"personalMessageTimestamp\":\"12\","
                              "\"nowPlayingMessage\":\"\",\"currentStatus\":\"away\",\"showBusy\":true,"
                              "\"blockRecentUpdates\":false,\"showLocationTimezone\":true,\"timezone\":\"UTC\","
                              "\"maxVcardSize\":15,\"installedApps\":[\"pavpim://app/pcid/77\"]}");
}

TEST_F(UserJsonTest, channelUsersHaveNoVcardSize) {
    addChannel(3, "'C'");
    User::Fields fields;
    fields.channelId = 3;
    User user(database(), fields, User::Match{false, true});
    EXPECT_EQ(json(user), "{\"uri\":\"pavpim://user/id/" + std::to_string(user.id()) + "\",\"displayName\":\"C\"}");
}

TEST_F(UserJsonTest, fieldsUpdateFollowsTheChangeMask) {
    long long const id = addUser("null", {"00000001"});
    User user(database(), id);
    EXPECT_EQ(json(User::FieldsUpdate(user)), "{\"uri\":\"pavpim://user/id/" + std::to_string(id) + "\"}");
    User::Fields fields;
    fields.setDisplayName("New").setNickname("").setEmailAddress("e@x").setClientVersion(
        orv::orv_im::ClientVersion::Version10_0);
    user.apply(fields);
    data::CollateralChanges changes;
    user.assignPin(Pin("00000002"), changes);
    User::FieldsUpdate update(user);
    EXPECT_EQ(json(update), "{\"uri\":\"pavpim://user/id/" + std::to_string(id) +
                                "\",\"displayName\":\"New\",\"nickname\":\"\",\"emailAddress\":\"e@x\",\"pins\":"
                                "[\"00000001\",\"00000002\"],\"maxVcardSize\":192}");
    EXPECT_EQ(print(update), "pav::data::User::FieldsUpdate[dn=New, nn=, ea=e@x, p=(00000001, 00000002), mv=192]");
}

TEST_F(UserJsonTest, printedForms) {
    long long const id = addUser("5", {"00000002", "00000001"}, "'account'", "'e@x'", "7");
    User user(database(), id);
    EXPECT_EQ(print(user),
              "pav::data::User[id=" + std::to_string(id) + ", r=5, b=7, e=e@x, n=7, p=(00000001, 00000002)]");
    EXPECT_EQ(print(&user), print(user));

    User::Fields fields;
    EXPECT_EQ(print(fields), "pav::data::User::Fields[]");
    fields.regId = 1;
    fields.wmidEcoId = std::string("abc");
    fields.pins.insert(Pin("0000000a"));
    fields.setClientVersion(orv::orv_im::ClientVersion::Version10_0).setIsIgnored(true).setJid("j");
    EXPECT_EQ(print(fields), "pav::data::User::Fields[r=1, b=3, p=(0000000a), cv=Version10_0, jd=j, ii=1]");
    fields.setClientVersion(static_cast<orv::orv_im::ClientVersion::type>(3));
    EXPECT_NE(print(fields).find("cv=*unknown* [code=3]"), std::string::npos);

    EXPECT_EQ(print(User::Match{true, false}), "pav::data::User::Match[exact ]");
    EXPECT_EQ(print(User::Match{false, true}), "pav::data::User::Match[partial create]");
}

}  // namespace
}  // namespace pav::test
