// The generic adapters over the UI's records: keys read and written as text or as numbers, records
// read over a base, written as one object of an array.
#include "iface/tests/support.h"
#include "jsonapi/tests/JsonText.h"
#include "pav/Category.h"
#include "pav/ChannelInvitation.h"
#include "pav/JsonAdapter.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

using test::JsonText;
using test::writtenObject;

TEST(JsonAdapterTest, StructAdapterKeysAndRecords) {
    const auto invitations = StructJsonAdapter<ChannelInvitation, QString>::create("id");
    EXPECT_EQ(invitations->keyFromJson(JsonText(R"({"id":"42","channelUri":"x"})").element()), "42");
    EXPECT_EQ(invitations->keyFromJson(JsonText(R"({"channelUri":"x"})").element()), "");
    EXPECT_EQ(invitations->keyFromJson(JsonText(R"({"id":42})").element()), "");

    ChannelInvitation base;
    base.editFields().channelUri = "a";
    const ChannelInvitation read = invitations->fromJson(JsonText(R"({"id":"1"})").element(), base);
    EXPECT_EQ(read.id(), "1");
    EXPECT_EQ(read.channelUri(), "a");
    EXPECT_EQ(base.id(), "");
    EXPECT_EQ(invitations->keyOf(read), "1");
    EXPECT_EQ(invitations->fromJson(JsonText(R"({"id":"1"})").element(), ChannelInvitation()).channelUri(), "");

    const auto categories = StructJsonAdapter<Category, int>::create("id");
    EXPECT_EQ(categories->keyFromJson(JsonText(R"({"id":5,"name":"x"})").element()), 5);
    EXPECT_EQ(categories->keyFromJson(JsonText(R"({"id":"5"})").element()), 0);
    EXPECT_EQ(writtenObject([&](const QSharedPointer<JsonWriter>& w) {
                  categories->writeKey(5, w);
                  const auto array = w->addChild("elements", JsonWriter::Array);
                  categories->toJson(Category(5, "Work", true), array);
                  categories->toJsonChanges(Category(5, "Work", true), Category(5, "Home", true), array);
                  categories->changesToJson(Category(), Category(1, "x", false), array);
              }),
              R"({"id":5,"elements":[{"canDelete":true,"id":5,"name":"Work"}]})");
}

TEST(JsonAdapterTest, BasicAdapterOfTexts) {
    const auto uris = BasicJsonAdapter<QString>::create();
    EXPECT_EQ(uris->fromJson(JsonText(R"({"uri":"u1"})").element(), QString()), "u1");
    EXPECT_EQ(uris->fromJson(JsonText("{}").element(), "base"), "base");
    EXPECT_EQ(uris->keyFromJson(JsonText("{}").element()), "");
    EXPECT_EQ(uris->key("u1"), "u1");
    EXPECT_EQ(writtenObject([&](const QSharedPointer<JsonWriter>& w) {
                  uris->writeKey("k", w);
                  uris->toJson("u1", w->addChild("elements", JsonWriter::Array));
              }),
              R"({"uri":"k","elements":[{"uri":"u1"}]})");
    const BasicJsonAdapter<QString> contents("userUri");
    EXPECT_EQ(contents.keyFromJson(JsonText(R"({"userUri":"x","uri":"y"})").element()), "x");
}

}  // namespace
}  // namespace pav
