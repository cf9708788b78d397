// What a year of use leaves on two phones, as data: every text, picture, file, name, post and
// comment that History (History.h) makes on running phones, drawn from one seed, so that the same
// seed always plans the same history and a test knows what it holds before it is made.
//
// Phone a's user holds it all; phone b's user is the one a talks with most:
//   - their chat: 5,000 texts in runs of both senders (1 to 12 texts a run), of 1 to 2,000
//     characters (most short, some of several paragraphs, a few accented words), with 20 pictures
//     and 6 files (songs, which every client takes) among them; a writes the first text (firstText), b the newest
//     (newestText);
//   - a group of a's with b in it (groupName): 2,000 texts of both in its general discussion
//     (groupChatName) and a shared list (listName) of 300 items, half of each;
//   - 500 other users on a's contact list (others: PIN and name each), whom the server plays;
//     148 of them have a one-to-one chat with a (1 to 6 texts, either side first), so that a's
//     Chats tab lists 150 chats: those, the group's discussion and the chat with b; the oldest of
//     them, the last row of the tab, is the chat with oldestChatName();
//   - 300 changes of the other users' personal messages, told to a. A pav started afterwards shows
//     on its Updates tab what the services keep: a's core its contacts' newest 100 updates, the
//     groups service the group's newest 100 (of b's 150 list items), the core the channel's newest
//     30 posts: 230 rows (a pav that ran meanwhile also those its core told it of and dropped since);
//   - b's channel (channelName) with 300 posts, which a follows (each post pushed to it as it
//     comes); the post titled commentedPostTitle() has 200 comments of a and b;
//   - the group's album (album): 30 pictures of both, each with its caption (the middle one of
//     several lines), a few with comments of both and likes; the newest has both, the middle one
//     a like, the oldest neither.
#ifndef PAV_TESTING_PHONE_HISTORYPLAN_H
#define PAV_TESTING_PHONE_HISTORYPLAN_H

#include <cstddef>
#include <string>
#include <vector>

namespace pav::testing::phone {

class HistoryPlan {
public:
    // Who writes an item: phone a's user or phone b's.
    enum class Side { A, B };

    // One item of a chat: a text, or a picture or file sent with that caption.
    struct Item {
        enum Kind { Text, Picture, File };
        Side from;
        Kind kind;
        // The text, or the caption of a picture or file.
        std::string text;
        // A picture's or file's name in its sender's outbox.
        std::string fileName;
    };
    struct Other {
        std::string pin;
        std::string name;
    };
    // One of a's chats with another user: its texts in order, each with its writer.
    struct OtherChat {
        std::size_t other;  // index into others()
        std::vector<Item> texts;
    };
    struct Post {
        std::string title;
        std::string content;
    };
    // A picture of the group's album: who shared it with its caption, its file in the sharer's
    // photos, the comments on it (oldest first, each with its writer) and who likes it.
    struct Picture {
        Side from;
        std::string caption;
        std::string fileName;
        std::vector<Item> comments;
        bool likedByA = false;
        bool likedByB = false;
    };

    static constexpr std::size_t bigChatTexts = 5000;
    static constexpr std::size_t bigChatPictures = 20;
    static constexpr std::size_t bigChatFiles = 6;
    static constexpr std::size_t groupChatTexts = 2000;
    static constexpr std::size_t listItems = 300;
    static constexpr std::size_t otherUsers = 500;
    static constexpr std::size_t otherChatCount = 148;
    static constexpr std::size_t statusChanges = 300;
    static constexpr std::size_t channelPosts = 300;
    static constexpr std::size_t postComments = 200;
    static constexpr std::size_t albumPictures = 30;
    // The longest text: the composer's limit.
    static constexpr std::size_t longestText = 2000;

    // How much of each the plan holds: a year's (the sizes above) unless a test asks for less.
    struct Sizes {
        std::size_t bigChatTexts = HistoryPlan::bigChatTexts;
        std::size_t bigChatPictures = HistoryPlan::bigChatPictures;
        std::size_t bigChatFiles = HistoryPlan::bigChatFiles;
        std::size_t groupChatTexts = HistoryPlan::groupChatTexts;
        std::size_t listItems = HistoryPlan::listItems;
        std::size_t otherUsers = HistoryPlan::otherUsers;
        std::size_t otherChatCount = HistoryPlan::otherChatCount;
        std::size_t statusChanges = HistoryPlan::statusChanges;
        std::size_t channelPosts = HistoryPlan::channelPosts;
        std::size_t commentedPost = HistoryPlan::commentedPost;
        std::size_t postComments = HistoryPlan::postComments;
        std::size_t albumPictures = HistoryPlan::albumPictures;
    };
    // What a week of use leaves on a new phone: of each a few, as each step of the history needs
    // (a chat of 60 texts with 3 pictures and a song, 6 other users, 4 other chats...): as the big
    // plan places pictures and files, three pictures to a file.
    static Sizes newPhone();

    explicit HistoryPlan(unsigned seed = 1);
    HistoryPlan(unsigned seed, Sizes const& sizes);

    // The chat of a and b, oldest first: texts, pictures and files.
    std::vector<Item> const& bigChat() const { return m_bigChat; }
    static std::string firstText() { return "Hello, this is the first text of our chat"; }
    static std::string newestText() { return "Good night: the newest text of our chat"; }

    static std::string groupName() { return "Harbour Rowing Club"; }
    // The group's discussion, as the UI names it: the group's only chat.
    static std::string groupChatName() { return "General Discussion"; }
    std::vector<Item> const& groupChat() const { return m_groupChat; }
    static std::string listName() { return "Regatta packing list"; }
    std::vector<std::string> const& items() const { return m_items; }

    std::vector<Other> const& others() const { return m_others; }
    // Oldest chat first.
    std::vector<OtherChat> const& otherChats() const { return m_otherChats; }
    // The name of the user whose chat is the oldest of a's Chats tab: its last row.
    std::string oldestChatName() const { return m_others.at(m_otherChats.front().other).name; }
    // Each change: which other user, and the new message.
    struct Status {
        std::size_t other;
        std::string message;
    };
    std::vector<Status> const& statuses() const { return m_statuses; }

    static std::string channelName() { return "Harbour Lights Bakery"; }
    static std::string channelDescription() { return "Bread, buns and news from the harbour"; }
    // Oldest first.
    std::vector<Post> const& posts() const { return m_posts; }
    std::string oldestPostTitle() const { return m_posts.front().title; }
    std::string oldestPostContent() const { return m_posts.front().content; }
    // The index into posts() of the post with the comments, and its title.
    static constexpr std::size_t commentedPost = 289;
    std::string commentedPostTitle() const { return m_posts.at(m_commentedPost).title; }
    // Oldest first, each with its writer.
    std::vector<Item> const& comments() const { return m_comments; }

    // The group's album, oldest first: the order they were shared in. The album and its viewer show
    // the newest first.
    std::vector<Picture> const& album() const { return m_album; }
    // The picture the viewer shows as "Picture n of 30", n from 1.
    Picture const& albumShown(std::size_t n) const { return m_album.at(m_album.size() - n); }
    // The viewer's middle picture: "Picture 15 of 30".
    static constexpr std::size_t albumMiddle = albumPictures / 2;

    // The words its texts are made of, in lower case; a text ends at a whole one.
    static std::vector<std::string> const& words();
    // The characters (Unicode code points) of a UTF-8 text.
    static std::size_t characters(std::string const& text);

private:
    std::size_t m_commentedPost;
    std::vector<Item> m_bigChat;
    std::vector<Item> m_groupChat;
    std::vector<std::string> m_items;
    std::vector<Other> m_others;
    std::vector<OtherChat> m_otherChats;
    std::vector<Status> m_statuses;
    std::vector<Post> m_posts;
    std::vector<Item> m_comments;
    std::vector<Picture> m_album;
};

}  // namespace pav::testing::phone

#endif
