// History's steps of the group, its album and the channel (History.h): their UI requests on the
// phones' groups services and cores, each step done once both phones' services told what it made.
#include "testing/phone/History.h"

#include "testing/LoopRunner.h"
#include "testing/phone/HistoryFiles.h"
#include "testing/phone/HistoryRuns.h"
#include "testing/phone/Json.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>

namespace pav::testing::phone {

using detail::Runs;
using Item = HistoryPlan::Item;
using Side = HistoryPlan::Side;

namespace {

// The general discussion of the group of that uri ("tuqpim://group/N"), as the UI names it.
std::string generalDiscussionOf(std::string const& group) {
    return "tuqpim://conversation/" + group.substr(group.rfind('/') + 1) + "-%e2%80%8bGeneral%20Discussion";
}

std::string found(std::map<std::string, std::string> const& map, std::string const& key) {
    auto const at = map.find(key);
    return at == map.end() ? std::string() : at->second;
}

std::size_t sizeOf(std::map<std::string, std::set<std::string>> const& map, std::string const& key) {
    auto const at = map.find(key);
    return at == map.end() ? 0 : at->second.size();
}

// The picture of that caption is in the phone's album, its full-size file on the phone.
bool holdsPicture(detail::GroupsView const& groups, std::string const& caption) {
    std::string const file = found(groups.pictureFiles, found(groups.pictureNamed, caption));
    return !file.empty() && boost::filesystem::exists(file);
}

// What is said of the album's pictures in the order it is said: each picture's comments, oldest
// picture first, then the likes (a like is a comment of its own).
struct Remark {
    std::size_t picture;
    Side from;
    std::string text;
    bool like;
};

std::vector<Remark> remarksOn(std::vector<HistoryPlan::Picture> const& album) {
    std::vector<Remark> remarks;
    for (std::size_t i = 0; i < album.size(); ++i)
        for (Item const& comment : album[i].comments) remarks.push_back(Remark{i, comment.from, comment.text, false});
    for (std::size_t i = 0; i < album.size(); ++i)
        for (auto [side, likes] : {std::pair{Side::A, album[i].likedByA}, std::pair{Side::B, album[i].likedByB}})
            if (likes) remarks.push_back(Remark{i, side, "Likes this picture.", true});
    return remarks;
}

}  // namespace

void History::prv_groupSteps(pav::testing::Script& script) {
    std::string const cookie = "history-group";
    prv_step(
        script, "history: a's group " + HistoryPlan::groupName(),
        [this, cookie] {
            m_aGroups->events.request(
                request("groupCreateNew", {{"name", HistoryPlan::groupName()}, {"cookie", cookie}}));
        },
        [this, cookie] {
            prv_pump();
            m_groupOnA = found(m_aGroups->groupOfCookie, cookie);
            return !m_groupOnA.empty();
        });
    prv_step(
        script, "history: a invites b into the group",
        [this] {
            m_aGroups->events.request(request(
                "groupMemberInvite",
                {{"groupUri", m_groupOnA}, {"invitee", "pavpim://user/pin/" + m_b.pin}, {"cookie", "history-invite"}}));
        },
        [this] {
            prv_pump();
            return !m_bGroups->invitations.empty();
        });
    prv_step(
        script, "history: b joins the group",
        [this] {
            m_bGroups->events.request(
                request("groupInvitationResponse",
                        {{"invitationId", m_bGroups->invitations.begin()->first}, {"responseType", "Accept"}}));
        },
        [this] {
            prv_pump();
            std::string const onB = found(m_bGroups->groupNamed, HistoryPlan::groupName());
            if (onB.empty()) return false;
            m_groupOnB = onB;
            m_groupChatOnA = generalDiscussionOf(m_groupOnA);
            m_groupChatOnB = generalDiscussionOf(onB);
            return m_aGroups->members.size() >= 2 && m_bGroups->chats.count(m_groupChatOnB) != 0;
        });
    auto const groupChat = std::make_shared<std::unique_ptr<Runs>>();
    prv_step(
        script, "history: the group's discussion",
        [this, groupChat] {
            *groupChat = std::make_unique<Runs>(
                m_plan.groupChat(),
                [this](Item const& item) {
                    bool const fromA = item.from == Side::A;
                    (fromA ? m_aGroups : m_bGroups)
                        ->events.request(request("groupMessageSend",
                                                 {{"conversationMessagesUri", fromA ? m_groupChatOnA : m_groupChatOnB},
                                                  {"message", item.text}}));
                },
                [this](Side side) {
                    return side == Side::A ? sizeOf(m_aGroups->incoming, m_groupChatOnA)
                                           : sizeOf(m_bGroups->incoming, m_groupChatOnB);
                });
        },
        [this, groupChat] {
            prv_pump();
            m_progress["the group's discussion"] =
                std::to_string((*groupChat)->sent()) + " of " + std::to_string((*groupChat)->items().size()) + " sent";
            return (*groupChat)->advance();
        });
    prv_albumSteps(script);
    prv_step(
        script, "history: the group's list " + HistoryPlan::listName(),
        [this] {
            m_aGroups->events.request(
                request("groupListStartNew", {{"groupUri", m_groupOnA}, {"name", HistoryPlan::listName()}}));
        },
        [this] {
            prv_pump();
            m_listOnA = found(m_aGroups->listNamed, HistoryPlan::listName());
            return !m_listOnA.empty() && !found(m_bGroups->listNamed, HistoryPlan::listName()).empty();
        });
    // Both add to the list, as a shared list grows: a the even items, b the odd ones.
    prv_step(
        script, "history: the list's items",
        [this] {
            std::string const onB = found(m_bGroups->listNamed, HistoryPlan::listName());
            for (std::size_t i = 0; i < m_plan.items().size(); ++i)
                (i % 2 == 0 ? m_aGroups : m_bGroups)
                    ->events.request(request("groupListItemCreateNew", {{"groupListUri", i % 2 == 0 ? m_listOnA : onB},
                                                                        {"itemName", m_plan.items()[i]}}));
        },
        [this] {
            prv_pump();
            std::size_t const onA = sizeOf(m_aGroups->items, m_listOnA);
            std::size_t const onB = sizeOf(m_bGroups->items, found(m_bGroups->listNamed, HistoryPlan::listName()));
            m_progress["the list's items"] = std::to_string(onA) + " on a, " + std::to_string(onB) + " on b";
            return onA >= m_plan.items().size() && onB >= m_plan.items().size();
        });
}

void History::prv_albumSteps(pav::testing::Script& script) {
    // Each picture once the one before it is in its sharer's album, so that they keep their order.
    prv_step(script, "history: the group's album", {}, [this] {
        prv_pump();
        auto const& album = m_plan.album();
        if (m_nextPicture < album.size()) {
            HistoryPlan::Picture const* before = m_nextPicture == 0 ? nullptr : &album[m_nextPicture - 1];
            if (!before ||
                !found((before->from == Side::A ? m_aGroups : m_bGroups)->pictureNamed, before->caption).empty()) {
                HistoryPlan::Picture const& picture = album[m_nextPicture++];
                bool const fromA = picture.from == Side::A;
                (fromA ? m_aGroups : m_bGroups)
                    ->events.request(request("groupPictureShare",
                                             {{"picturePath", writeAlbumPicture((fromA ? m_a : m_b).shared, picture)},
                                              {"caption", picture.caption},
                                              {"groupUri", fromA ? m_groupOnA : m_groupOnB},
                                              {"cookie", "history-picture"}}));
            }
        }
        std::size_t const whole = std::size_t(std::count_if(album.begin(), album.end(), [this](auto const& picture) {
            return holdsPicture(*m_aGroups, picture.caption) && holdsPicture(*m_bGroups, picture.caption);
        }));
        m_progress["the group's album"] = std::to_string(whole) + " of " + std::to_string(album.size()) + " on both";
        return whole == album.size();
    });
    // Each remark once the one before it is on both phones.
    prv_step(script, "history: the album's comments and likes", {}, [this] {
        prv_pump();
        std::vector<Remark> const remarks = remarksOn(m_plan.album());
        std::size_t told = 0;
        for (auto const& picture : m_plan.album())
            told += std::min(sizeOf(m_aGroups->pictureComments, found(m_aGroups->pictureNamed, picture.caption)),
                             sizeOf(m_bGroups->pictureComments, found(m_bGroups->pictureNamed, picture.caption)));
        if (m_nextPictureComment == told && m_nextPictureComment < remarks.size()) {
            Remark const& remark = remarks[m_nextPictureComment++];
            Groups& groups = remark.from == Side::A ? *m_aGroups : *m_bGroups;
            std::string const uri = found(groups.pictureNamed, m_plan.album()[remark.picture].caption);
            groups.events.request(request(remark.like ? "groupPictureFavoriteTagAdd" : "groupPictureCommentAdd",
                                          {{"pictureUri", uri}, {"message", remark.text}}));
        }
        m_progress["the album's comments and likes"] =
            std::to_string(told) + " of " + std::to_string(remarks.size()) + " on both";
        return told >= remarks.size();
    });
}

void History::prv_channelSteps(pav::testing::Script& script) {
    prv_step(
        script, "history: b's channel " + HistoryPlan::channelName(),
        [this] {
            m_bCore->events.request(request(
                "requestListAdd",
                {{"type", "channel"},
                 {"elements",
                  Json::array({Json::object({{"displayName", HistoryPlan::channelName()},
                                             {"description", HistoryPlan::channelDescription()},
                                             {"location", Json::object({{"city", "Harbour Town"}, {"country", "CA"}})},
                                             {"showMap", false},
                                             {"badge", false},
                                             {"chatEnabled", true},
                                             {"commentsEnabled", true},
                                             {"moderationOn", false}})})}}));
        },
        [this] {
            prv_pump();
            if (m_bCore->ownChannels.empty()) return false;
            m_channel = m_bCore->ownChannels.begin()->first;
            return true;
        });
    prv_step(
        script, "history: a follows the channel",
        [this] {
            m_aCore->events.request(request(
                "channelSubscribe", {{"channelUri", m_channel}, {"cookie", "history"}, {"reason", "channelPIN"}}));
        },
        [this] {
            prv_pump();
            return m_aCore->followed.count(m_channel) != 0;
        });
    // Each post once the one before it is on the channel, so that they keep their order.
    prv_step(script, "history: the channel's posts", {}, [this] {
        prv_pump();
        auto const& posts = m_bCore->posts[m_channel];
        std::set<std::string> titles;
        for (auto const& [id, title] : posts) titles.insert(title);
        if (m_nextPost < m_plan.posts().size() &&
            (m_nextPost == 0 || titles.count(m_plan.posts()[m_nextPost - 1].title))) {
            HistoryPlan::Post const& post = m_plan.posts()[m_nextPost++];
            m_bCore->events.request(request(
                "requestListAdd",
                {{"type", "pendingPost"},
                 {"elements", Json::array({Json::object(
                                  {{"channelUri", m_channel}, {"content", post.content}, {"title", post.title}})})}}));
        }
        m_progress["the channel's posts"] = std::to_string(titles.size()) + " posted";
        return titles.size() >= m_plan.posts().size();
    });
    // The channel's pushes reached its follower.
    prv_step(script, "history: a is told of the channel's posts", {}, [this] {
        prv_pump();
        for (auto const& [id, title] : m_bCore->posts[m_channel])
            if (title == m_plan.commentedPostTitle()) m_commentedPost = id;
        return m_aCore->recentPosts.count(m_plan.posts().back().title) != 0 && !m_commentedPost.empty();
    });
    prv_step(script, "history: the comments on " + m_plan.commentedPostTitle(), {}, [this] {
        prv_pump();
        std::size_t const told = m_aCore->comments.size() + m_bCore->comments.size();
        if (m_nextComment == told && m_nextComment < m_plan.comments().size()) {
            Item const& comment = m_plan.comments()[m_nextComment++];
            (comment.from == Side::A ? m_aCore : m_bCore)
                ->events.request(
                    request("postChannelComment",
                            {{"channelUri", m_channel}, {"postId", m_commentedPost}, {"content", comment.text}}));
        }
        m_progress["the comments"] = std::to_string(told) + " posted";
        return told >= m_plan.comments().size();
    });
}

}  // namespace pav::testing::phone
