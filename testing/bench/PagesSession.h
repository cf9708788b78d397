// The steps of phone a's user through pav's pages on the kit's big phones (or a new phone's), as the
// benchmarks of the services' stores and requests take them: the chat with b, read up a while and a
// text sent, the Contacts and Updates tabs, the group's lobby, its discussion, its album and its
// list, and the channel.
#ifndef PAV_TESTING_BENCH_PAGESSESSION_H
#define PAV_TESTING_BENCH_PAGESSESSION_H

#include "PavUser.h"
#include "testing/LoopRunner.h"
#include "testing/phone/BigPhones.h"
#include "testing/phone/HistoryPlan.h"

#include <string>

namespace pav::bench {

inline void throughThePages(pav::testing::Script& script, pav::test::PavUser& user,
                            pav::testing::phone::HistoryPlan const& plan,
                            pav::testing::phone::HistoryPlan::Sizes const& sizes) {
    using pav::testing::phone::BigPhones;
    using pav::testing::phone::HistoryPlan;
    std::string const sent = "Back from the harbour, more tomorrow";
    pav::test::openPav(script, user);
    pav::test::openChat(script, user, BigPhones::bName);
    script
        .step("she reads up the chat a while, then sends a text",
              [&user, sent] {
                  for (int i = 0; i < 10; ++i) user.act("scroll up");
                  user.drive("type Write a message", {{"text", sent}});
                  user.drive("trigger Send");
              })
        .step("the text is in the chat", {},
              [&user, sent] { return user.look() && user.rowShows(QString::fromStdString(sent)); })
        .step(
            "her Contacts tab", [&user] { user.drive("tab contacts"); },
            [&user, &plan] {
                return user.look() && user.activeTab() == "contacts" &&
                       user.rowShows(QString::fromStdString(plan.others().front().name));
            })
        .step(
            "her Updates tab", [&user] { user.drive("tab recentUpdates"); },
            [&user] { return user.look() && user.activeTab() == "recentUpdates"; });
    pav::test::openGroupLobby(script, user, QString::fromStdString(HistoryPlan::groupName()));
    pav::test::openGroupChat(script, user, QStringLiteral("Chats (1)"),
                             QString::fromStdString(HistoryPlan::groupChatName()));
    pav::test::backToGroupLobby(script, user);
    std::string const pictures = "Pictures (" + std::to_string(sizes.albumPictures) + ")";
    script.step(
        "her group's album", [] {},
        [&user, pictures] {
            if (!user.look()) return false;
            if (user.frontIs("groupLobbyPane") && user.shows(QString::fromStdString(pictures)))
                user.act("tap " + pictures);
            return user.look() && user.frontIs("groupPictureAlbums");
        });
    pav::test::backToGroupLobby(script, user);
    pav::test::openGroupList(script, user, QStringLiteral("Lists (1)"),
                             QString::fromStdString(HistoryPlan::listName()));
    script.step(
        "her Channels tab opens the channel", [&user] { user.drive("tab channel"); },
        [&user] {
            QString const channel = QString::fromStdString(HistoryPlan::channelName());
            if (!pav::test::channelsTabLists(user, channel)) return user.look() && user.pages() > 1;
            user.act("tap " + HistoryPlan::channelName());
            return false;
        });
}

}  // namespace pav::bench

#endif
