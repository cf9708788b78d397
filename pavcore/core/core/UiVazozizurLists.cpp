// The list requests: one table of (request, list type) rows walked by one routine; each row loads,
// looks up, creates or changes records of one class and answers with its list message.
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/UiVazozizurElementScope.h"

#include "pavcore/core/core/ChannelReceiver.h"
#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/data/Channel.h"

#include "pavcore/core/data/App.h"
#include "pavcore/core/data/AppBox.h"
#include "pavcore/core/data/AppBoxItem.h"
#include "pavcore/core/data/CallEvent.h"
#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/ChannelInvitation.h"
#include "pavcore/core/data/ChannelPost.h"
#include "pavcore/core/data/ConfInviteRequest.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/DownloadInvitation.h"
#include "pavcore/core/data/FileTransfer.h"
#include "pavcore/core/data/IgnoreUser.h"
#include "pavcore/core/data/Invitation.h"
#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/LocalChannel.h"
#include "pavcore/core/data/Location.h"
#include "pavcore/core/data/PendingPost.h"
#include "pavcore/core/data/PictureTransfer.h"
#include "pavcore/core/data/PinToUser.h"
#include "pavcore/core/data/PlatformDisabledUser.h"
#include "pavcore/core/data/PlatformIgnoredUser.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/Status.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/ElementSummary.h"
#include "runtime/json/RequestSummary.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <memory>
#include <ostream>
#include <vector>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::UiVazozizur";
// The savepoint of one element of an add or change request.
char const* const st_elementSavepoint = "listElement";

using orv::json::parser::Array;
using orv::json::parser::Object;
using orv::json::parser::Value;
using protocol::ListMessage;

// requestListAll answers the requester without a cookie; requestListElements echoes it; the
// changing requests answer every client with the list id only.
protocol::SendArgs replyArgs(data::ListContext const& context, bool withCookie) {
    protocol::SendArgs args;
    args.clientId = context.clientId;
    args.id = context.listId;
    if (withCookie) args.cookie = context.cookie;
    return args;
}

template <typename List, typename Load>
void sendAll(UiVazozizur& ui, data::ListContext const& context, std::string const& listType, Load load) {
    List records;
    // A failed load has logged its reason; the UI keeps what it had.
    if (!load(context, records)) return;
    ui.sendList(ListMessage::listAll, listType, records.begin(), records.end(), replyArgs(context, false));
}

// Elements that fail are left out with their log line; any other error ends the request.
template <typename Record, typename Lookup>
void sendElements(UiVazozizur& ui, data::ListContext const& context, Array const& elements, Lookup lookup) {
    std::vector<std::unique_ptr<Record>> records;
    std::size_t index = 0;
    for (Value const& element : elements) {
        orv::json::ElementSummary const logged(index++, element);
        try {
            records.push_back(lookup(context, element.asObject()));
        } catch (data::not_found const&) {
            ORV_LOG(5) << st_className << ": Object not found; ignoring " << logged;
        } catch (orv::json::parser::exception const& e) {
            ORV_LOG(3) << st_className << ": Failed to interpret JSON array element as Object; reason: " << e.what()
                       << "; ignoring " << logged << " of " << elements.size();
        } catch (orv::db::db_error const& e) {
            ORV_LOG(3) << st_className << ": Failed to construct data object from JSON object; reason: " << e.what()
                       << "; ignoring " << logged;
        }
    }
    ui.sendList(ListMessage::listElements, Record::listType, records.begin(), records.end(), replyArgs(context, true));
}

template <typename Record, typename Create>
void addElements(UiVazozizur& ui, data::ListContext const& context, Array const& elements, Create create) {
    std::vector<std::unique_ptr<Record>> records;
    for (Value const& element : elements) {
        // A failed element leaves nothing behind; the others stay.
        UiVazozizur::ElementScope scope(ui, context.database.m_database, st_elementSavepoint);
        try {
            records.push_back(create(context, element.asObject()));
            scope.keep();
        } catch (orv::json::parser::exception const& e) {
            ORV_LOG(3) << st_className << ": Ignoring error retrieving list element: " << e.what();
        } catch (orv::db::db_error const& e) {
            ORV_LOG(3) << st_className << ": Ignoring error retrieving list element: " << e.what();
        }
    }
    ui.sendList(ListMessage::listAdd, Record::listType, records.begin(), records.end(), replyArgs(context, false));
}

// The elements that changed something go back to every client as the UI wrote them.
template <typename Apply>
void applyElements(UiVazozizur& ui, data::ListContext const& context, Array const& elements, ListMessage::type kind,
                   std::string const& listType, Apply apply) {
    std::vector<Object const*> retained;
    retained.reserve(elements.size());
    for (Value const& element : elements) {
        UiVazozizur::ElementScope scope(ui, context.database.m_database, st_elementSavepoint);
        try {
            Object const& object = element.asObject();
            bool const changed = apply(context, object);
            scope.keep();
            if (changed) retained.push_back(&object);
        } catch (orv::json::parser::exception const& e) {
            ORV_LOG(3) << st_className << ": Ignoring error applying action=" << kind
                       << " to list element: " << e.what();
        } catch (orv::db::db_error const& e) {
            ORV_LOG(3) << st_className << ": Ignoring error applying action=" << kind
                       << " to list element: " << e.what();
        }
    }
    ui.sendList(kind, listType, retained.begin(), retained.end(), replyArgs(context, false));
}

// The list loads of a record class, with the request's context.
template <typename List, bool (*load)(data::ListContext const&, List&)>
bool loadFromStore(data::ListContext const& context, List& records) {
    return load(context, records);
}

template <typename Record>
std::unique_ptr<Record> construct(data::ListContext const& context, Object const& object) {
    return std::make_unique<Record>(context, object);
}
// A lookup that returns its record by value.
#define PAV_LOOKUP(Record, call) \
    [](data::ListContext const& context, Object const& o) { return std::make_unique<Record>(call); }
}  // namespace

struct UiVazozizur::ListRow {
    ListMessage::type request;
    std::string const* type;
    // The elements are null for requestListAll.
    void (*handle)(UiVazozizur& ui, data::ListContext const& context, Array const* elements);
};

#define PAV_LIST_ALL(Record, List)                                                                               \
    {                                                                                                            \
        ListMessage::listAll, &Record::listType, [](UiVazozizur& ui, data::ListContext const& c, Array const*) { \
            sendAll<List>(ui, c, Record::listType, &loadFromStore<List, &Record::loadAll>);                      \
        }                                                                                                        \
    }
#define PAV_LIST_ELEMENTS(Record, lookup)                                     \
    {                                                                         \
        ListMessage::listElements, &Record::listType,                         \
            [](UiVazozizur& ui, data::ListContext const& c, Array const* e) { \
                sendElements<Record>(ui, c, *e, lookup);                      \
            }                                                                 \
    }

namespace {
std::string const st_global = "global";
std::string const st_featuredChannel = "featuredChannel";
// The UI mirrors other applications' join invitations; the core keeps none, so the list is empty.
std::string const st_tpaJoinInvitation = "tpaJoinInvitation";
// The elements array lives until the request's commit has run its effects.
void channelElements(UiVazozizur& ui, Array const& elements, void (ChannelReceiver::*call)(Array const&)) {
    ChannelReceiver& channels = ui.channelReceiver();
    ui.afterRequestCommit([&channels, call, &elements] { (channels.*call)(elements); });
}
template <typename T>
using Owned = std::vector<std::unique_ptr<T>>;
}  // namespace

// In the order of comparison per request. List types served by the channels client, the
// conversation manager and the profile, category and application-box requests join with them.
UiVazozizur::ListRow const
    UiVazozizur::st_listRows[] =
        {
            PAV_LIST_ALL(data::Category, Owned<data::Category>),
            PAV_LIST_ALL(data::Category::CategoryContent, Owned<data::Category::CategoryContent>),
            PAV_LIST_ALL(data::IgnoreUser, Owned<data::IgnoreUser>),
            PAV_LIST_ALL(data::Status, Owned<data::Status>),
            {ListMessage::listAll, &data::RecentUpdate::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const*) { ui.prv_listAllRecentUpdates(c); }},
            PAV_LIST_ALL(data::Invitation, Owned<data::Invitation>),
            PAV_LIST_ALL(data::Conversation, data::Conversation::List),
            PAV_LIST_ALL(data::TextMessage, data::TextMessage::List),
            PAV_LIST_ALL(data::FileTransfer, data::FileTransfer::List),
            PAV_LIST_ALL(data::PictureTransfer, data::PictureTransfer::List),
            PAV_LIST_ALL(data::Location, data::Location::List),
            PAV_LIST_ALL(data::Contact::ContactUri, Owned<data::Contact::ContactUri>),
            PAV_LIST_ALL(data::DownloadInvitation, data::DownloadInvitation::List),
            PAV_LIST_ALL(data::App, Owned<data::App>),
            {ListMessage::listAll, &data::AppBox::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const*) { ui.prv_listAppBoxes(c); }},
            PAV_LIST_ALL(data::AppBoxItem, data::AppBoxItem::List),
            PAV_LIST_ALL(data::ConfInviteRequest, data::ConfInviteRequest::List),
            PAV_LIST_ALL(data::PlatformDisabledUser, Owned<data::PlatformDisabledUser>),
            PAV_LIST_ALL(data::PlatformIgnoredUser, Owned<data::PlatformIgnoredUser>),
            PAV_LIST_ALL(data::PinToUser, Owned<data::PinToUser>),
            PAV_LIST_ALL(data::LocalChannel, std::vector<data::LocalChannel>),
            PAV_LIST_ALL(data::PendingPost, std::vector<data::PendingPost>),
            PAV_LIST_ALL(data::CallEvent, data::CallEvent::List),
            PAV_LIST_ALL(data::ChannelInvitation, std::vector<data::ChannelInvitation>),
            {ListMessage::listAll, &data::ChannelPost::recentUpdateListType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const*) { ui.prv_listRecentChannelPosts(c); }},
            // The users the UI shows are the contacts' users, as "requestAllContacts" gives them.
            {ListMessage::listAll, &data::User::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const*) {
                 sendAll<Owned<data::User>>(ui, c, data::User::listType,
                                            [](data::ListContext const& context, Owned<data::User>& users) {
                                                return data::User::loadAllContacts(context.database, users);
                                            });
             }},
            {ListMessage::listAll, &st_tpaJoinInvitation,
             [](UiVazozizur& ui, data::ListContext const& c, Array const*) {
                 // An empty list: of any record class.
                 sendAll<Owned<data::User>>(ui, c, st_tpaJoinInvitation,
                                            [](data::ListContext const&, Owned<data::User>&) { return true; });
             }},

            {ListMessage::listAdd, &data::Category::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const* e) {
                 addElements<data::Category>(ui, c, *e, PAV_LOOKUP(data::Category, data::Category::create(context, o)));
                 ui.prv_processContactListRequests();
             }},
            {ListMessage::listAdd, &data::Status::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const* e) {
                 addElements<data::Status>(ui, c, *e, &construct<data::Status>);
             }},
            {ListMessage::listAdd, &data::Location::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const* e) {
                 addElements<data::Location>(ui, c, *e,
                                             PAV_LOOKUP(data::Location, data::Location::createFromElement(context, o)));
             }},

            {ListMessage::listChange, &data::User::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const* e) {
                 applyElements(ui, c, *e, ListMessage::listChange, data::User::listType,
                               [](data::ListContext const& context, Object const& o) {
                                   return data::User::updateFromJson(context, o);
                               });
                 ui.prv_processContactListRequests();
             }},
            {ListMessage::listChange, &data::Invitation::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const* e) {
                 applyElements(ui, c, *e, ListMessage::listChange, data::Invitation::listType,
                               [](data::ListContext const& context, Object const& o) {
                                   return data::Invitation::applyListChange(context, o);
                               });
                 ui.prv_syncNewInviteFlag();
             }},
            {ListMessage::listChange, &data::DownloadInvitation::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const* e) {
                 applyElements(ui, c, *e, ListMessage::listChange, data::DownloadInvitation::listType,
                               [](data::ListContext const& context, Object const& o) {
                                   return data::DownloadInvitation::applyListChange(context, o);
                               });
                 ui.prv_syncNewInviteFlag();
             }},
            {ListMessage::listChange, &data::Category::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const* e) {
                 applyElements(ui, c, *e, ListMessage::listChange, data::Category::listType,
                               [](data::ListContext const& context, Object const& o) {
                                   return data::Category::rename(context, o);
                               });
                 ui.prv_processContactListRequests();
             }},
            {ListMessage::listChange, &data::Conversation::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const* e) {
                 applyElements(ui, c, *e, ListMessage::listChange, data::Conversation::listType,
                               [](data::ListContext const& context, Object const& o) {
                                   return data::Conversation::applyJsonChange(context, o);
                               });
             }},
            {ListMessage::listChange, &data::App::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const* e) {
                 applyElements(
                     ui, c, *e, ListMessage::listChange, data::App::listType,
                     [](data::ListContext const& context, Object const& o) { return data::App::change(context, o); });
             }},
            {ListMessage::listChange, &st_global,
             [](UiVazozizur& ui, data::ListContext const&, Array const* e) { ui.prv_changeSettings(*e); }},

            {ListMessage::listElements, &st_global,
             [](UiVazozizur& ui, data::ListContext const& c,
                Array const* e) { ui.prv_handleGlobalElements(replyArgs(c, true), *e); }},
            PAV_LIST_ELEMENTS(data::User, &construct<data::User>),
            PAV_LIST_ELEMENTS(data::PinToUser, &construct<data::PinToUser>),
            PAV_LIST_ELEMENTS(data::DownloadInvitation,
                              PAV_LOOKUP(data::DownloadInvitation, data::DownloadInvitation::fromElement(context, o))),
            PAV_LIST_ELEMENTS(data::AppBox, &construct<data::AppBox>),
            PAV_LIST_ELEMENTS(data::AppBoxItem, &construct<data::AppBoxItem>),
            PAV_LIST_ELEMENTS(data::Conversation,
                              PAV_LOOKUP(data::Conversation, data::Conversation::lookupByJson(context, o))),
            PAV_LIST_ELEMENTS(data::TextMessage,
                              PAV_LOOKUP(data::TextMessage, data::TextMessage::lookupByJson(context, o))),
            PAV_LIST_ELEMENTS(data::FileTransfer, &construct<data::FileTransfer>),
            PAV_LIST_ELEMENTS(data::PictureTransfer, &construct<data::PictureTransfer>),
            PAV_LIST_ELEMENTS(data::CallEvent, &construct<data::CallEvent>),
            PAV_LIST_ELEMENTS(data::ChannelInvitation, &construct<data::ChannelInvitation>),

            {ListMessage::listChange, &data::Status::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const* e) {
                 applyElements(ui, c, *e, ListMessage::listChange, data::Status::listType,
                               [&ui](data::ListContext const& context, Object const& o) {
                                   return ui.prv_applyStatusChange(context, o);
                               });
             }},
            {ListMessage::listRemove, &data::Category::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const* e) { ui.prv_removeCategories(c, *e); }},
            {ListMessage::listRemove, &data::IgnoreUser::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const* e) { ui.prv_removeIgnoredUsers(c, *e); }},
            {ListMessage::listRemove, &data::Status::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const* e) {
                 applyElements(ui, c, *e, ListMessage::listRemove, data::Status::listType,
                               [&ui](data::ListContext const& context, Object const& o) {
                                   return ui.prv_removeStatus(context, o);
                               });
             }},
            {ListMessage::listRemove, &data::AppBoxItem::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const* e) { ui.prv_removeAppBoxItems(c, *e); }},
            {ListMessage::listRemove, &data::PlatformIgnoredUser::listType,
             [](UiVazozizur& ui, data::ListContext const&, Array const* e) { ui.prv_removePlatformIgnoredUsers(*e); }},
            {ListMessage::listRemove, &data::Conversation::listType,
             [](UiVazozizur& ui, data::ListContext const&, Array const* e) {
                 // Outside the request's transaction, as the transfer clean-up needs.
                 std::string text;
                 e->write(text);
                 ui.prv_afterCommit([&ui, text] { ui.prv_conversationManager().removeConversations(Array(text)); });
             }},

            // The channels client answers these itself, after the request's commit.
            {
                ListMessage::listAll, &st_featuredChannel,
                [](UiVazozizur& ui, data::ListContext const& c, Array const*) {
                    ChannelReceiver& channels = ui.channelReceiver();
                    ui.afterRequestCommit(
                        [&channels, args = replyArgs(c, false)] { channels.requestFeaturedChannels(args); });
                }},
            {ListMessage::listAdd, &data::PendingPost::listType,
             [](UiVazozizur& ui, data::ListContext const&, Array const* e) {
                 channelElements(ui, *e, &ChannelReceiver::addPendingPosts);
             }},
            {ListMessage::listAdd, &data::Channel::listType,
             [](UiVazozizur& ui, data::ListContext const&, Array const* e) {
                 channelElements(ui, *e, &ChannelReceiver::createChannels);
             }},
            {ListMessage::listChange, &data::Channel::listType,
             [](UiVazozizur& ui, data::ListContext const&, Array const* e) {
                 channelElements(ui, *e, &ChannelReceiver::updateChannels);
             }},
            {ListMessage::listRemove, &data::Channel::listType,
             [](UiVazozizur& ui, data::ListContext const&, Array const* e) {
                 channelElements(ui, *e, &ChannelReceiver::removeChannels);
             }},
            {ListMessage::listRemove, &data::PendingPost::listType,
             [](UiVazozizur& ui, data::ListContext const&, Array const* e) {
                 channelElements(ui, *e, &ChannelReceiver::removePendingPosts);
             }},
            {ListMessage::listElements, &data::Channel::listType,
             [](UiVazozizur& ui, data::ListContext const& c, Array const* e) {
                 ChannelReceiver& channels = ui.channelReceiver();
                 ui.afterRequestCommit(
                     [&channels, args = replyArgs(c, true), e] { channels.requestChannelDetails(args, *e); });
             }},
};

#undef PAV_LIST_ALL
#undef PAV_LIST_ELEMENTS
#undef PAV_LOOKUP

void UiVazozizur::prv_dispatchList(ListMessage::type kind, std::string const& requestName, std::string const& type,
                                   data::ListContext const& context, Array const* elements) {
    for (ListRow const& row : st_listRows) {
        if (row.request == kind && *row.type == type) {
            row.handle(*this, context, elements);
            return;
        }
    }
    ORV_LOG(4) << st_className << ": Ignoring " << requestName << " for unknown type=\"" << orv::json::shownName(type)
               << "\"";
}

void UiVazozizur::prv_processContactListRequests() {
    if (m_links.processContactListRequests) m_links.processContactListRequests();
}

void UiVazozizur::prv_syncNewInviteFlag() {
    try {
        bool const hasNew = data::DownloadInvitation::loadNewInviteCount(*m_database) != 0;
        if (hasNew == m_profile->hasNewInvite) return;
        data::Profile::EventFlags flags;
        flags.hasNewInvite = hasNew;
        m_profile->updateEventFlags(flags);
        sendBoolGlobal("hasNewInvite", m_profile->hasNewInvite);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Failed to get the new invite count: " << e.what();
    }
}

}  // namespace pav::core
