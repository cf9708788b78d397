// The big phones: what a year of use leaves (HistoryPlan.h says what), made on two running phones
// through their services as their users and the server's other users make it. Phones a and b must
// run both services, be set up and be each other's contacts, linked to a test server with a
// control socket (server::Control: the kit's Server::controlPath(), testserver --control), their
// cores reaching web services in the channels mode (as scripts/run's and PhoneWebServices's).
// Nothing is written to a store directly:
//   - a's and b's texts, pictures and files are the UI requests pav writes to their cores' UI
//     objects (startChat, textMessage, fileTransferSend; the receiver's fileTransferAccept), in
//     runs of one sender, each run sent once the one before arrived; the phones' texts go over the
//     test server and end Delivered;
//   - the other users are users the server plays: it lists them on a's contact list (five changes
//     of 100), and sends their texts and personal messages when told over its control socket;
//     their phones answer what a sends them (delivery, contact key exchange);
//   - the group, its discussion, its album and its list are the groups services' UI requests
//     (groupCreateNew, groupMemberInvite, groupInvitationResponse, groupMessageSend,
//     groupPictureShare of a picture in the sharer's photos, groupPictureCommentAdd,
//     groupPictureFavoriteTagAdd, groupListStartNew, groupListItemCreateNew); the pictures go
//     through the picture cloud the server's group tokens name;
//   - the channel, its posts and comments are the cores' channel requests (requestListAdd of a
//     channel and of pending posts, channelSubscribe, postChannelComment), which the cores make
//     over the web services' routes.
// The chats are made oldest first: the other users' (the oldest of them alone first, a second
// before the rest, so that it is the Chats tab's last row), the group's, then a's and b's.
//
// What the lead's tests find on the big phones, phone a (the plan's accessors, History::plan()):
//   - the chat with b, named by b's name: plan.bigChat() (5,026 rows: 5,000 texts, 20 pictures, 6
//     files), first row HistoryPlan::firstText() (a's), newest HistoryPlan::newestText() (b's);
//   - the Chats tab's 150 rows: b's chat (newest), the group's HistoryPlan::groupChatName() of
//     HistoryPlan::groupName(), and 148 chats named by other users' names (plan.otherChats(), oldest
//     first); its last row plan.oldestChatName();
//   - 501 contacts: b and plan.others();
//   - the group HistoryPlan::groupName() with its chat HistoryPlan::groupChatName() (2,000 texts,
//     plan.groupChat()), its album (plan.album(), 30 pictures; the viewer's "Picture n of 30" is
//     plan.albumShown(n)) and its list HistoryPlan::listName() (plan.items(), 300);
//   - the Updates tab of a pav started afterwards: the newest 100 of plan.statuses(), the group's
//     newest 100 updates (b's list items) and the channel's newest 30 posts;
//   - the channel HistoryPlan::channelName() (b's, a follows it) with plan.posts(), oldest
//     plan.oldestPostTitle() / plan.oldestPostContent(), and plan.commentedPostTitle() with
//     plan.comments() (200).
#ifndef PAV_TESTING_PHONE_HISTORY_H
#define PAV_TESTING_PHONE_HISTORY_H

#include "testing/phone/HistoryPlan.h"
#include "testing/phone/HistoryViews.h"
#include "testing/server/ControlClient.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pav::testing {
class Script;
}

namespace pav::testing::phone {

class History {
public:
    // A phone as History reaches it.
    struct User {
        std::string pin;
        // Its zeld's runtime folder, its home ($HOME) and its user's shared folder, whole paths.
        std::string runtime;
        std::string home;
        std::string shared;
    };

    History(User a, User b, std::string const& control, HistoryPlan const& plan);
    ~History();
    History(History const&) = delete;
    History& operator=(History const&) = delete;

    HistoryPlan const& plan() const { return m_plan; }
    // Adds the steps that make the history, in order, to the script (and its failWhen: a command
    // the server refused, its control socket gone).
    void make(pav::testing::Script& script);
    // What has been made so far, a line per part, for a failure's message or a tool's output.
    std::string progress() const;
    // Why the history can't be made, "" while nothing says so.
    std::string failure() const { return m_failure; }

    // The uri a's user gives its chat with b, and its n-th chat with another user.
    static std::string bigChatUri();
    static std::string conversationUri(std::size_t n);

private:
    class Chat;
    using Core = detail::CoreView;
    using Groups = detail::GroupsView;

    // A step of the script whose time goes into progress() once it is done.
    void prv_step(pav::testing::Script& script, std::string const& name, std::function<void()> action,
                  std::function<bool()> until);
    void prv_pump();
    // Every command sent to the server has its answer.
    bool prv_answered();
    void prv_listUsers(pav::testing::Script& script, std::string const& name, std::function<bool()> const& complete);
    void prv_contactSteps(pav::testing::Script& script);
    std::unique_ptr<Chat> prv_otherChat(HistoryPlan::OtherChat const& chat, std::size_t n);
    void prv_chatSteps(pav::testing::Script& script);
    void prv_groupSteps(pav::testing::Script& script);
    void prv_albumSteps(pav::testing::Script& script);
    void prv_channelSteps(pav::testing::Script& script);
    void prv_bigChatSteps(pav::testing::Script& script);

    HistoryPlan const& m_plan;
    User m_a;
    User m_b;
    std::unique_ptr<Core> m_aCore;
    std::unique_ptr<Core> m_bCore;
    std::unique_ptr<Groups> m_aGroups;
    std::unique_ptr<Groups> m_bGroups;
    server::ControlClient m_control;
    std::size_t m_checked = 0;
    std::string m_failure;
    std::set<std::string> m_accepted;
    std::size_t m_updatesBefore = 0;
    std::vector<std::unique_ptr<Chat>> m_chats;
    std::unique_ptr<Chat> m_bigChat;
    // The group's and its list's uris on a and b, the channel's, the commented post's id.
    std::string m_groupOnA;
    std::string m_groupChatOnA;
    std::string m_groupChatOnB;
    std::string m_listOnA;
    std::string m_channel;
    std::string m_commentedPost;
    std::string m_groupOnB;
    std::size_t m_nextPicture = 0;
    std::size_t m_nextPictureComment = 0;
    std::size_t m_nextPost = 0;
    std::size_t m_nextComment = 0;
    std::map<std::string, std::string> m_progress;
    std::vector<std::string> m_made;
};

}  // namespace pav::testing::phone

#endif
