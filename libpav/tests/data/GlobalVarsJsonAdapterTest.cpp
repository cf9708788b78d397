// The globals' JSON forms: each global read over the value its entry held, and written back in the
// form the core reads.
#include "jsonapi/tests/JsonText.h"
#include "pav/ChannelOwnerProfile.h"
#include "pav/GlobalVarsJsonAdapter.h"
#include "pav/MetaType.h"
#include "pav/SetupState.h"

#include <gtest/gtest.h>

#include <functional>

namespace pav {
namespace {

using test::JsonText;

GlobalVar read(const QString& element, const GlobalVar& base = GlobalVar()) {
    const JsonText text(element);
    return GlobalVarsJsonAdapter().fromJson(text.element(), base);
}

// The array of the one element written.
QString written(const GlobalVar& global) {
    const QString object = test::writtenObject([&](const QSharedPointer<JsonWriter>& root) {
        GlobalVarsJsonAdapter().toJson(global, root->addChild("a", JsonWriter::Array));
    });
    return object.mid(5, object.size() - 6);
}

Contact contactOf(const GlobalVar& global) { return global.value.value<Contact>(); }

TEST(GlobalVarsJsonAdapterTest, EachGlobalIsReadOverTheValueItsEntryHeld) {
    Contact named;
    named.setDisplayName("Ann");
    const struct Case {
        const char* what;
        const char* element;
        GlobalVar base;
        std::function<void(const GlobalVar&)> check;
    } cases[] = {
        {"a profile over no contact gets the placeholder uri first",
         R"({"name":"profile","value":{"displayName":"Bea"}})",
         {},
         [](const GlobalVar& g) {
             EXPECT_EQ(contactOf(g).uri(), "pavpim://user/id/0");
             EXPECT_EQ(contactOf(g).displayName(), "Bea");
             EXPECT_FALSE(contactOf(g).isPlaceholder());
         }},
        {"a profile's own uri wins",
         R"({"name":"profile","value":{"uri":"pavpim://user/id/9"}})",
         {},
         [](const GlobalVar& g) { EXPECT_EQ(contactOf(g).uri(), "pavpim://user/id/9"); }},
        {"a profile change keeps the members it lacks", R"({"name":"profile","value":{"nickname":"Al"}})",
         GlobalVar("profile", variantOf(named)),
         [](const GlobalVar& g) {
             EXPECT_EQ(contactOf(g).displayName(), "Ann");
             EXPECT_EQ(contactOf(g).nickname(), "Al");
         }},
        {"defaultCategory",
         R"({"name":"defaultCategory","value":4})",
         {},
         [](const GlobalVar& g) { EXPECT_EQ(g.value, QVariant(4)); }},
        {"defaultCategory as text keeps the number", R"({"name":"defaultCategory","value":"4"})",
         GlobalVar("defaultCategory", 2), [](const GlobalVar& g) { EXPECT_EQ(g.value, QVariant(2)); }},
        {"statusMessageId",
         R"({"name":"statusMessageId","value":{"id":3}})",
         {},
         [](const GlobalVar& g) { EXPECT_EQ(g.value, QVariant(3)); }},
        {"statusMessageId without id keeps the id", R"({"name":"statusMessageId","value":{}})",
         GlobalVar("statusMessageId", 5), [](const GlobalVar& g) { EXPECT_EQ(g.value, QVariant(5)); }},
        {"localPin without value keeps its text", R"({"name":"localPin"})", GlobalVar("localPin", "2a3b4c5d"),
         [](const GlobalVar& g) { EXPECT_EQ(g.value, QVariant("2a3b4c5d")); }},
        {"a flag",
         R"({"name":"hasNewInvite","value":true})",
         {},
         [](const GlobalVar& g) { EXPECT_EQ(g.value, QVariant(true)); }},
        {"wmidState",
         R"({"name":"wmidState","value":{"credentials":"Known"}})",
         {},
         [](const GlobalVar& g) { EXPECT_EQ(g.value, QVariant("Known")); }},
        {"wmidState without credentials empties the text", R"({"name":"wmidState","value":{}})",
         GlobalVar("wmidState", "Known"), [](const GlobalVar& g) { EXPECT_EQ(g.value.toString(), ""); }},
        {"setupState keeps the progress message it lacks", R"({"name":"setupState","value":{"state":"Success"}})",
         GlobalVar("setupState", variantOf(SetupState(SetupStateType::Ongoing, SetupStateProgressMessage::Restoring))),
         [](const GlobalVar& g) {
             EXPECT_EQ(g.value.value<SetupState>().state(), SetupStateType::Success);
             EXPECT_EQ(g.value.value<SetupState>().progressMessage(), SetupStateProgressMessage::Restoring);
         }},
        {"a setupState name of another case is NotSet",
         R"({"name":"setupState","value":{"state":"success","progressMessage":"Transferring"}})",
         {},
         [](const GlobalVar& g) {
             EXPECT_EQ(g.value.value<SetupState>().state(), SetupStateType::NotSet);
             EXPECT_EQ(g.value.value<SetupState>().progressMessage(), SetupStateProgressMessage::Transferring);
         }},
        {"channelOwnerProfile",
         R"({"name":"channelOwnerProfile","value":{"name":"Owner"}})",
         {},
         [](const GlobalVar& g) { EXPECT_EQ(g.value.value<ChannelOwnerProfile>().name(), "Owner"); }},
        {"an unknown global keeps its value", R"({"name":"maxFileTransfers","value":3})",
         GlobalVar("maxFileTransfers", "kept"), [](const GlobalVar& g) { EXPECT_EQ(g.value, QVariant("kept")); }},
        {"a new unknown global is null",
         R"({"name":"maxFileTransfers","value":3})",
         {},
         [](const GlobalVar& g) { EXPECT_TRUE(g.value.isNull()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GlobalVar global = read(c.element, c.base);
        c.check(global);
        EXPECT_NE(global.name, "");
    }
}

TEST(GlobalVarsJsonAdapterTest, EachGlobalIsWrittenInTheCoresForm) {
    Contact profile;
    profile.setUri("pavpim://user/id/0").setCurrentStatus("Away");
    const struct Case {
        GlobalVar global;
        QString json;
    } cases[] = {
        {{"defaultCategory", 2}, R"([{"name":"defaultCategory","value":2}])"},
        {{"statusMessageId", 7}, R"([{"name":"statusMessageId","value":{"id":7}}])"},
        {{"localPin", "2a3b4c5d"}, R"([{"name":"localPin","value":"2a3b4c5d"}])"},
        {{"keepChatHistory", false}, R"([{"name":"keepChatHistory","value":false}])"},
        {{"wmidState", "Verified"}, R"([{"name":"wmidState","value":{"credentials":"Verified"}}])"},
        {{"setupState", variantOf(SetupState(SetupStateType::Ongoing, SetupStateProgressMessage::Completing))},
         R"([{"name":"setupState","value":{"state":"Ongoing","progressMessage":"Completing"}}])"},
        {{"maxFileTransfers", 3}, R"([{"name":"maxFileTransfers"}])"},
    };
    for (const Case& c : cases) EXPECT_EQ(written(c.global), c.json) << c.global.name.toStdString();
    const QString profileJson = written({"profile", variantOf(profile)});
    EXPECT_TRUE(profileJson.startsWith(R"([{"name":"profile","value":{)")) << profileJson.toStdString();
    EXPECT_TRUE(profileJson.contains(R"("currentStatus":"Away")")) << profileJson.toStdString();
}

TEST(GlobalVarsJsonAdapterTest, TheKeyIsTheName) {
    const JsonText element(R"({"name":"localPin","value":"x"})");
    EXPECT_EQ(GlobalVarsJsonAdapter().keyFromJson(element.element()), "localPin");
    EXPECT_EQ(GlobalVarsJsonAdapter().key({"hasNewUpdate", true}), "hasNewUpdate");
}

}  // namespace
}  // namespace pav
