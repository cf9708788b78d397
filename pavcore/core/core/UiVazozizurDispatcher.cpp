// The work the request dispatcher does itself: clearing the system notifications, answering every
// contact user, and the two list loads that need the service's own settings (the application-connect
// predicate of the user's boxes, the limit of recent channel posts).
#include "pavcore/core/core/UiVazozizur.h"

#include "pavcore/core/core/SystemNotifier.h"
#include "pavcore/core/data/AppBox.h"
#include "pavcore/core/data/ChannelPost.h"
#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/User.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::UiVazozizur";

protocol::SendArgs requesterArgs(data::ListContext const& context) {
    protocol::SendArgs args;
    args.clientId = context.clientId;
    args.id = context.listId;
    return args;
}
}  // namespace

void UiVazozizur::setDispatcherLinks(SystemNotifier& notifier, CanAppConnect canAppConnect,
                                     unsigned recentChannelPostsLimit) {
    m_notifier = &notifier;
    m_canConnect = std::move(canAppConnect);
    m_recentChannelPostsLimit = recentChannelPostsLimit;
}

void UiVazozizur::prv_clearSystemNotifications(std::string const& clientId) {
    if (!m_notifier) throw std::runtime_error("no system notifier for clearSystemNotifications");
    ORV_LOG(5) << st_className << ": Client id=" << clientId << " cleared notifications";
    SystemNotifier& notifier = *m_notifier;
    prv_afterCommit([&notifier] { notifier.clearNotifications(); });
}

void UiVazozizur::prv_sendAllContacts(std::string const& clientId, orv::json::parser::Object const& request) {
    std::vector<std::unique_ptr<data::User>> users;
    // A failed load has logged its reason; the UI gets nothing.
    if (!data::User::loadAllContacts(*m_database, users)) return;
    protocol::SendArgs args;
    args.clientId = clientId;
    // The cookie is read only now: a mistyped one ends the request after the load.
    auto const cookie = request.find("cookie");
    if (cookie != request.end()) {
        orv::json::parser::Scalar const& scalar = cookie->value->asScalar();
        if (scalar.type() != orv::json::parser::Scalar::String)
            throw orv::json::parser::exception("orv::json::parser::exception: member \"cookie\" is not a string");
        args.cookie = scalar.text();
    }
    sendList(protocol::ListMessage::listElements, data::User::listType, users.begin(), users.end(), args);
}

void UiVazozizur::prv_listAppBoxes(data::ListContext const& context) {
    // Without the predicate no application of the user's own boxes may connect.
    CanAppConnect const& canConnect = m_canConnect;
    data::AppBox::List boxes;
    if (!data::AppBox::loadAll(
            context, [&canConnect](std::string const& dname) { return canConnect && canConnect(dname); }, boxes))
        return;
    sendList(protocol::ListMessage::listAll, data::AppBox::listType, boxes.begin(), boxes.end(),
             requesterArgs(context));
}

void UiVazozizur::prv_listRecentChannelPosts(data::ListContext const& context) {
    std::vector<data::ChannelPost> posts;
    if (!data::ChannelPost::loadRecent(context, posts, m_recentChannelPostsLimit)) {
        ORV_LOG(2) << st_className
                   << ": Failed to load RecentChannelPosts; cannot respond to requestListAll for RecentChannelPosts";
        return;
    }
    sendList(protocol::ListMessage::listAll, data::ChannelPost::recentUpdateListType, posts.begin(), posts.end(),
             requesterArgs(context));
}

}  // namespace pav::core
