// The plan of the big phones' history (testing/phone/HistoryPlan.h): one seed, one history, as
// large and as varied as it says.
#include "testing/phone/HistoryPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace pav::testing::phone {
namespace {

using Item = HistoryPlan::Item;
using Side = HistoryPlan::Side;

// Texts, pictures and files of the items by writer, the runs of one writer, the shortest and longest text.
struct Counts {
    std::size_t texts[2] = {0, 0};
    std::size_t pictures = 0;
    std::size_t files = 0;
    std::size_t runs = 0;
    std::size_t longestRun = 0;
    std::size_t shortest = SIZE_MAX;
    std::size_t longest = 0;
};

Counts countsOf(std::vector<Item> const& items) {
    Counts counts;
    std::size_t run = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item const& item = items[i];
        if (i == 0 || item.from != items[i - 1].from) {
            ++counts.runs;
            run = 0;
        }
        counts.longestRun = std::max(counts.longestRun, ++run);
        if (item.kind == Item::Picture) ++counts.pictures;
        if (item.kind == Item::File) ++counts.files;
        if (item.kind != Item::Text) continue;
        ++counts.texts[item.from == Side::A ? 0 : 1];
        std::size_t const length = HistoryPlan::characters(item.text);
        counts.shortest = std::min(counts.shortest, length);
        counts.longest = std::max(counts.longest, length);
    }
    return counts;
}

TEST(HistoryPlanTest, OneSeedPlansOneHistory) {
    HistoryPlan const one(1);
    HistoryPlan const again(1);
    HistoryPlan const other(2);
    auto textsOf = [](HistoryPlan const& plan) {
        std::vector<std::string> out;
        for (Item const& item : plan.bigChat()) out.push_back(item.text);
        return out;
    };
    EXPECT_EQ(textsOf(one), textsOf(again));
    EXPECT_NE(textsOf(one), textsOf(other));
}

TEST(HistoryPlanTest, TheChatsAreAsLongAndAsVariedAsUse) {
    HistoryPlan const plan;
    Counts const big = countsOf(plan.bigChat());
    EXPECT_EQ(HistoryPlan::bigChatTexts, big.texts[0] + big.texts[1]);
    EXPECT_GT(big.texts[0], 2000u);
    EXPECT_GT(big.texts[1], 2000u);
    EXPECT_EQ(HistoryPlan::bigChatPictures, big.pictures);
    EXPECT_EQ(HistoryPlan::bigChatFiles, big.files);
    EXPECT_EQ(1u, big.shortest);
    EXPECT_EQ(HistoryPlan::longestText, big.longest);
    EXPECT_GT(big.runs, 500u);
    EXPECT_LE(big.longestRun, 14u);
    EXPECT_EQ(HistoryPlan::firstText(), plan.bigChat().front().text);
    EXPECT_EQ(Side::A, plan.bigChat().front().from);
    EXPECT_EQ(HistoryPlan::newestText(), plan.bigChat().back().text);
    EXPECT_EQ(Side::B, plan.bigChat().back().from);
    std::size_t const firsts = std::count_if(plan.bigChat().begin(), plan.bigChat().end(), [](Item const& item) {
        return item.text == HistoryPlan::firstText() || item.text == HistoryPlan::newestText();
    });
    EXPECT_EQ(2u, firsts);
    // Long texts come in paragraphs; pictures and files have names of their own.
    EXPECT_TRUE(std::any_of(plan.bigChat().begin(), plan.bigChat().end(),
                            [](Item const& item) { return item.text.find("\n\n") != std::string::npos; }));
    std::set<std::string> names;
    for (Item const& item : plan.bigChat()) {
        if (item.kind != Item::Text) {
            EXPECT_TRUE(names.insert(item.fileName).second) << item.fileName;
        }
    }

    Counts const group = countsOf(plan.groupChat());
    EXPECT_EQ(HistoryPlan::groupChatTexts, group.texts[0] + group.texts[1]);
    EXPECT_GT(group.runs, 200u);
}

// A new phone's plan holds a few of each, as the history's steps need them, made as the big one is.
TEST(HistoryPlanTest, ANewPhonesPlanHoldsAFewOfEach) {
    HistoryPlan::Sizes const sizes = HistoryPlan::newPhone();
    HistoryPlan const plan(1, sizes);
    Counts const chat = countsOf(plan.bigChat());
    EXPECT_EQ(sizes.bigChatTexts, chat.texts[0] + chat.texts[1]);
    EXPECT_EQ(sizes.bigChatPictures, chat.pictures);
    EXPECT_EQ(sizes.bigChatFiles, chat.files);
    EXPECT_EQ(HistoryPlan::firstText(), plan.bigChat().front().text);
    EXPECT_EQ(HistoryPlan::newestText(), plan.bigChat().back().text);
    EXPECT_EQ(sizes.groupChatTexts, plan.groupChat().size());
    EXPECT_EQ(sizes.listItems, plan.items().size());
    EXPECT_EQ(sizes.otherUsers, plan.others().size());
    EXPECT_EQ(sizes.otherChatCount, plan.otherChats().size());
    EXPECT_EQ(sizes.statusChanges, plan.statuses().size());
    EXPECT_EQ(sizes.channelPosts, plan.posts().size());
    EXPECT_EQ(plan.posts().at(sizes.commentedPost).title, plan.commentedPostTitle());
    EXPECT_EQ(sizes.postComments, plan.comments().size());
    ASSERT_EQ(sizes.albumPictures, plan.album().size());
    EXPECT_TRUE(plan.album()[sizes.albumPictures / 2].likedByA);
    EXPECT_EQ(3u, plan.album().back().comments.size());
}

// A text cut to its length ends at a whole word, as a person ends one, and keeps that length.
TEST(HistoryPlanTest, TextsEndAtAWholeWord) {
    HistoryPlan const plan;
    std::set<std::string> const words(HistoryPlan::words().begin(), HistoryPlan::words().end());
    std::vector<std::string> texts;
    for (auto const* items : {&plan.bigChat(), &plan.groupChat(), &plan.comments()})
        for (Item const& item : *items) texts.push_back(item.text);
    for (auto const& chat : plan.otherChats())
        for (Item const& item : chat.texts) texts.push_back(item.text);
    for (auto const& post : plan.posts()) texts.push_back(post.content);
    for (auto const& picture : plan.album())
        for (Item const& item : picture.comments) texts.push_back(item.text);
    texts.push_back(plan.albumShown(HistoryPlan::albumMiddle).caption);
    for (auto const& status : plan.statuses()) texts.push_back(status.message);
    std::size_t checked = 0;
    for (std::string const& text : texts) {
        if (HistoryPlan::characters(text) < 3 || text == HistoryPlan::firstText() || text == HistoryPlan::newestText())
            continue;
        std::string last =
            text.substr(text.find_last_of(" \n") == std::string::npos ? 0 : text.find_last_of(" \n") + 1);
        while (!last.empty() && std::string(".,?!").find(last.back()) != std::string::npos) last.pop_back();
        std::string lower = last;
        if (!lower.empty() && lower[0] >= 'A' && lower[0] <= 'Z') lower[0] = char(lower[0] - 'A' + 'a');
        EXPECT_TRUE(last.empty() || words.count(last) || words.count(lower)) << "\"" << last << "\" ends: " << text;
        ++checked;
    }
    EXPECT_GT(checked, 7000u);
}

TEST(HistoryPlanTest, PeopleListsAndPostsHaveNamesOfTheirOwn) {
    HistoryPlan const plan;
    std::set<std::string> pins;
    std::set<std::string> names;
    for (auto const& other : plan.others()) {
        EXPECT_EQ(8u, other.pin.size());
        pins.insert(other.pin);
        names.insert(other.name);
    }
    EXPECT_EQ(HistoryPlan::otherUsers, pins.size());
    EXPECT_EQ(HistoryPlan::otherUsers, names.size());
    EXPECT_EQ(HistoryPlan::otherChatCount, plan.otherChats().size());
    std::set<std::size_t> partners;
    for (auto const& chat : plan.otherChats()) {
        partners.insert(chat.other);
        EXPECT_FALSE(chat.texts.empty());
    }
    EXPECT_EQ(HistoryPlan::otherChatCount, partners.size());
    EXPECT_EQ(plan.others()[plan.otherChats().front().other].name, plan.oldestChatName());
    EXPECT_EQ(HistoryPlan::listItems, std::set<std::string>(plan.items().begin(), plan.items().end()).size());
    std::set<std::string> titles;
    for (auto const& post : plan.posts()) titles.insert(post.title);
    EXPECT_EQ(HistoryPlan::channelPosts, titles.size());
    EXPECT_EQ(plan.posts().front().title, plan.oldestPostTitle());
    EXPECT_EQ(HistoryPlan::postComments, plan.comments().size());
    EXPECT_EQ(HistoryPlan::statusChanges, plan.statuses().size());
}

// The group's album: pictures of both, each its own caption and file; a few said something of,
// among them what a tour opens: the newest (commented, liked), the middle one (liked, a caption of
// several lines) and the oldest (neither).
TEST(HistoryPlanTest, TheAlbumHoldsPicturesOfBothAFewCommentedAndLiked) {
    HistoryPlan const plan;
    auto const& album = plan.album();
    ASSERT_EQ(HistoryPlan::albumPictures, album.size());
    std::set<std::string> captions;
    std::set<std::string> files;
    std::size_t shared[2] = {0, 0};
    std::size_t commented = 0;
    std::size_t comments = 0;
    std::size_t liked[2] = {0, 0};
    for (auto const& picture : album) {
        captions.insert(picture.caption);
        files.insert(picture.fileName);
        ++shared[picture.from == Side::A ? 0 : 1];
        commented += !picture.comments.empty();
        comments += picture.comments.size();
        liked[0] += picture.likedByA;
        liked[1] += picture.likedByB;
    }
    EXPECT_EQ(album.size(), captions.size());
    EXPECT_EQ(album.size(), files.size());
    EXPECT_GT(shared[0], 5u);
    EXPECT_GT(shared[1], 5u);
    EXPECT_GE(commented, 4u);
    EXPECT_LE(commented, 10u);
    EXPECT_GE(comments, 8u);
    EXPECT_GE(liked[0], 2u);
    EXPECT_GE(liked[1], 2u);
    EXPECT_LE(liked[0] + liked[1], 12u);

    HistoryPlan::Picture const& newest = plan.albumShown(1);
    EXPECT_EQ(&album.back(), &newest);
    EXPECT_EQ(3u, newest.comments.size());
    EXPECT_TRUE(newest.likedByB);
    HistoryPlan::Picture const& middle = plan.albumShown(HistoryPlan::albumMiddle);
    EXPECT_TRUE(middle.likedByA);
    EXPECT_GT(HistoryPlan::characters(middle.caption), 120u);
    HistoryPlan::Picture const& oldest = plan.albumShown(HistoryPlan::albumPictures);
    EXPECT_EQ(&album.front(), &oldest);
    EXPECT_TRUE(oldest.comments.empty());
    EXPECT_FALSE(oldest.likedByA || oldest.likedByB);
}

}  // namespace
}  // namespace pav::testing::phone
