// The text of a contact's update for each kind under both spellings, as another user's or the
// user's own, with and without the actor, names and data escaped.
#include "pav/RecentUpdate.h"
#include "pavui/RecentUpdateType.h"
#include "pavui/userUpdateText.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

pav::RecentUpdate update(const char* type, const char* newData, const char* oldData = "") {
    pav::RecentUpdate u;
    u.editFields().type = type;
    u.editFields().newData = newData;
    u.editFields().oldData = oldData;
    return u;
}

TEST(UserUpdateTextTest, EveryKindAsOthersAndOwnWithAndWithoutTheActor) {
    const struct {
        const char* type;
        const char* newData;
        const char* oldData;
        bool isSelf;
        bool withName;
        const char* text;
    } cases[] = {
        {"Avatar", "", "", false, true, "<html><b>A&lt;b&gt;</b> changed display picture.</html>"},
        {"AVATAR", "", "", false, false, "<html>changed display picture.</html>"},
        {"Avatar", "", "", true, true, "<html><b>You</b> changed display picture.</html>"},
        {"DisplayName", "New & Co", "Old<", false, true,
         "<html>Old&lt; changed display name to <b>New &amp; Co</b>.</html>"},
        {"DISPLAY_NAME", "", "Old", false, true, "<html>Old changed display name to <b>A&lt;b&gt;</b>.</html>"},
        {"DisplayName", "Me2", "Me", true, false, "<html>You changed display name to <b>Me2</b>.</html>"},
        {"NewContact", "", "", false, true, "<html><b>A&lt;b&gt;</b> is now a contact.</html>"},
        {"NEW_CONTACT", "", "", false, false, "<html>is now a contact.</html>"},
        {"PersonalMessage", "hi %2 <3", "", false, true, "<html><b>A&lt;b&gt;</b> said \"hi %2 &lt;3\"</html>"},
        {"PERSONAL_MESSAGE", "yo", "", true, true, "<html><b>You</b> said \"yo\"</html>"},
        {"NowPlayingMessage", "Song", "", false, true, "<html><b>A&lt;b&gt;</b> is listening to \"Song\"</html>"},
        {"NOW_PLAYING_MESSAGE", "Song", "", true, true, "<html><b>You</b> are listening to \"Song\"</html>"},
        {"NowPlayingMessage", "Song", "", true, false, "<html>are listening to \"Song\"</html>"},
        {"Status", "x", "", false, true, "<html></html>"},
        {"avatar", "", "", false, true, "<html></html>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(userUpdateText(update(c.type, c.newData, c.oldData), "A<b>", c.isSelf, c.withName), c.text)
            << c.type << " self " << c.isSelf << " name " << c.withName;
}

// A contact that had no name had its PIN as display name, in the case the core got it: the update
// names it as every page did, the PIN in upper case; a name that only looks like a PIN stays.
TEST(UserUpdateTextTest, AnOldDisplayNameThatWasThePinReadsAsThePin) {
    const QStringList pins{"2e7d2c03"};
    EXPECT_EQ(userUpdateText(update("DisplayName", "Cy", "2e7d2c03"), "Cy", false, true, pins),
              "<html>2E7D2C03 changed display name to <b>Cy</b>.</html>");
    EXPECT_EQ(userUpdateText(update("DisplayName", "Cy", "deadbeef"), "Cy", false, true, pins),
              "<html>deadbeef changed display name to <b>Cy</b>.</html>");
    EXPECT_EQ(userUpdateText(update("DisplayName", "Cy", "2e7d2c03"), "Cy", false, true),
              "<html>2e7d2c03 changed display name to <b>Cy</b>.</html>");
}

TEST(UserUpdateTextTest, KindsByEitherSpelling) {
    EXPECT_EQ(recentUpdateType("NewContact"), RecentUpdateType::NewContact);
    EXPECT_EQ(recentUpdateType("NEW_CONTACT"), RecentUpdateType::NewContact);
    EXPECT_EQ(recentUpdateType("NOW_PLAYING_MESSAGE"), RecentUpdateType::NowPlaying);
    EXPECT_EQ(recentUpdateType("New_Contact"), RecentUpdateType::Other);
    EXPECT_EQ(recentUpdateType(""), RecentUpdateType::Other);
}

}  // namespace
}  // namespace pavui
