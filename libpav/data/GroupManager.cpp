#include "pav/GroupManager.h"

#include "iface/ObservableListImplFunctorAdapter.h"
#include "pav/GroupAdminRequestByPasswordResponse.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupConversationManager.h"
#include "pav/GroupEventsManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupInvitationManager.h"
#include "pav/GroupJsonAdapter.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupPicturesManager.h"
#include "pav/GroupQRCode.h"
#include "pav/GroupRestoreStatusManager.h"
#include "pav/GroupTimelineJsonAdapter.h"
#include "pav/Log.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

namespace pav {

namespace {

const QString st_iconFolder = QStringLiteral("asset:///images/GroupsIcons/");
constexpr int st_iconCount = 15;

QString text(const iface::JsonReaderNode& object, const char* name) {
    QString value;
    iface::JsonReaderAttribute(object, name).read(value);
    return value;
}

template <class T>
QSharedPointer<T> made(QSharedPointer<T>& slot, const QSharedPointer<ListApiMultiplexer>& multiplexer) {
    if (!slot) slot.reset(new T(multiplexer));
    return slot;
}

}  // namespace

GroupManager::GroupManager(QSharedPointer<ListApiMultiplexer> multiplexer,
                           QSharedPointer<ContactManager> contactManager, QSharedPointer<GlobalsManager> globalsManager)
    : m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_contactManager(std::move(contactManager)),
      m_globalsManager(std::move(globalsManager)),
      m_groups([this] { return createGroupList(); }),
      m_timelines(
          [lists = m_multiplexer](const QString& groupUri) { return createGroupUpdatesList(groupUri, lists); }) {
    const QSharedPointer<JsonPipe> pipe = m_multiplexer->pipe();
    const auto qrcode = [this](QObject*, const iface::JsonReaderAttribute& payload) {
        GroupQRCode reply;
        fromJson(reply, payload);
        emit qrCodeToDisplayResponded(reply.cookie(), reply.qrcode());
    };
    pipe->subscribe(this, QStringLiteral("groupQRCode"), qrcode);
    pipe->subscribe(this, QStringLiteral("GroupQRCode"), qrcode);
    pipe->subscribe(this, QStringLiteral("groupQRCodeScannedResponse"),
                    [this](QObject*, const iface::JsonReaderAttribute& payload) {
                        const iface::JsonReaderNode object = payload.toNode();
                        emit qrCodeResponded(text(object, "cookie"), text(object, "status"));
                    });
    pipe->subscribe(this, QStringLiteral("groupAdminRequestByPasswordResponse"),
                    [this](QObject*, const iface::JsonReaderAttribute& payload) {
                        GroupAdminRequestByPasswordResponse reply;
                        fromJson(reply, payload);
                        emit groupAddAdminResponse(reply.cookie(), reply.isPasswordAccepted());
                    });
}

GroupManager::~GroupManager() {
    PAV_LOG(1) << "Deleting GroupManager";
    m_multiplexer->pipe()->unsubscribe(this);
    delete m_groupWatch.data();
    m_groupRestoreStatusManager.reset();
    m_groupEventsManager.reset();
    m_groupInvitationManager.reset();
    m_groupPicturesManager.reset();
    m_groupListsManager.reset();
    m_groupContactManager.reset();
    m_groupConversationManager.reset();
    m_groupGlobalsManager.reset();
}

GroupManager::GroupList::Handle GroupManager::createGroupList() {
    const GroupList::Handle list = GroupList::create(m_multiplexer, GroupList::Adapter(new GroupJsonAdapter),
                                                     QStringLiteral("group"), QString(), true);
    // The groups service announces a group the user joined with a change of a group the list does
    // not hold: that change is the group's arrival.
    list->setChangesAddUnheld(true);
    GroupList* const raw = list.data();
    delete m_groupWatch.data();
    m_heldGroups.clear();
    m_groupWatch = new iface::ObservableListImplFunctorAdapter(
        raw, [this, raw](int index) { prv_onGroupAdded(*raw, index); }, [](int) {},
        [this, raw](int) { prv_checkDeletedGroups(*raw); },
        [this, raw](const iface::ObservableListBase::Mapper&) { prv_checkDeletedGroups(*raw); }, raw);
    return list;
}

GroupManager::TimelineList::Handle GroupManager::createGroupUpdatesList(
    const QString& groupUri, const QSharedPointer<ListApiMultiplexer>& multiplexer) {
    return TimelineList::create(multiplexer, TimelineList::Adapter(new GroupTimelineJsonAdapter),
                                QStringLiteral("groupUpdates"), groupUri, true);
}

void GroupManager::createGroup(const QString& icon, const QString& customIcon, bool allowNonAdminToInvite,
                               const QString& localizedGeneralDiscussionConversationName, const QString& description,
                               const QString& name, const QString& cookie) {
    const QSharedPointer<JsonWriter> request = Requests::make("groupCreateNew");
    request->addAttribute(QStringLiteral("description"), description);
    request->addAttribute(QStringLiteral("name"), name);
    request->addAttribute(QStringLiteral("allowNonAdminToInvite"), allowNonAdminToInvite);
    request->addAttribute(QStringLiteral("localizedGeneralDiscussionConversationName"),
                          localizedGeneralDiscussionConversationName);
    request->addAttribute(QStringLiteral("customIcon"), customIcon);
    request->addAttribute(QStringLiteral("icon"), icon);
    request->addAttribute(QStringLiteral("cookie"), cookie);
    m_requests.send(request);
}

void GroupManager::deleteGroup(const QString& groupUri) { m_requests.send("groupDelete", {{"groupUri", groupUri}}); }

void GroupManager::leaveGroup(const QString& groupUri) { m_requests.send("groupLeave", {{"groupUri", groupUri}}); }

void GroupManager::requestGroupQRCode(const QString& groupUri, const QString& cookie) {
    m_requests.send("groupQRCodeGet", {{"groupUri", groupUri}, {"cookie", cookie}});
}

void GroupManager::requestGroupAccess(const QString& qrcode, const QString& cookie) {
    m_requests.send("groupQRCodeScannedRequestGroupAccess", {{"qrcode", qrcode}, {"cookie", cookie}});
}

void GroupManager::removeMember(const QString& groupUri, const QString& contactUri) {
    m_requests.sendKept("groupMemberRemove", {{"contactUri", contactUri}, {"groupUri", groupUri}});
}

void GroupManager::addAdmin(const QString& groupUri, const QString& contactUri) {
    m_requests.sendKept("groupMemberAdminAdd", {{"contactUri", contactUri}, {"groupUri", groupUri}});
}

void GroupManager::removeAdmin(const QString& groupUri, const QString& contactUri) {
    m_requests.sendKept("groupMemberAdminRemove", {{"contactUri", contactUri}, {"groupUri", groupUri}});
}

void GroupManager::setAdminPassword(const QString& groupUri, const QString& password) {
    m_requests.send("groupAdminSetPassword", {{"setAdministratorPassword", password}, {"groupUri", groupUri}});
}

void GroupManager::requestAdminByPassword(const GroupAdminRequestByPassword& request) {
    m_requests.send("groupAdminRequestByPassword",
                    {{"groupUri", request.groupUri()}, {"password", request.password()}, {"cookie", request.cookie()}});
}

void GroupManager::setPersonalQRCodeDisplayed(bool displayed, const QString& qrcode) {
    const QSharedPointer<JsonWriter> request = Requests::make("groupPersonalQRCodeDisplayed");
    request->addAttribute(QStringLiteral("displayed"), displayed);
    if (displayed) request->addAttribute(QStringLiteral("qrcode"), qrcode);
    m_requests.sendOwn(request);
}

void GroupManager::discussList(const QString& message, const QString& groupListUri) {
    m_requests.send("groupListDiscuss", {{"message", message}, {"groupListUri", groupListUri}});
}

void GroupManager::setIgnoreUpdatesForThisGroup(const QString& groupUri, bool ignore) {
    const QSharedPointer<JsonWriter> request = Requests::make("requestListChange");
    request->addAttribute(QStringLiteral("type"), QStringLiteral("group"));
    if (const QSharedPointer<JsonWriter> elements = request->addChild(QStringLiteral("elements"), JsonWriter::Array))
        if (const QSharedPointer<JsonWriter> element = elements->addChild(QString(), JsonWriter::Object)) {
            element->addAttribute(QStringLiteral("ignoreUpdatesForThisGroup"), ignore);
            element->addAttribute(QStringLiteral("uri"), groupUri);
        }
    m_requests.send(request);
}

void GroupManager::prv_clearSplat(const QString& groupUri, const char* splat) {
    m_requests.sendOwn("groupClearSplatGroup", {{"groupUri", groupUri}, {"splat", QString::fromLatin1(splat)}});
}

void GroupManager::clearMembersSplat(const QString& groupUri) { prv_clearSplat(groupUri, "Members"); }

void GroupManager::clearCalendarSplat(const QString& groupUri) { prv_clearSplat(groupUri, "Calendar"); }

void GroupManager::clearListsSplat(const QString& groupUri) { prv_clearSplat(groupUri, "Lists"); }

void GroupManager::clearPicturesSplat(const QString& groupUri) { prv_clearSplat(groupUri, "Pictures"); }

void GroupManager::clearChatsSplat(const QString& groupUri) { prv_clearSplat(groupUri, "Chats"); }

void GroupManager::clearUpdatesSplat(const QString& groupUri) {
    m_requests.sendOwn("groupClearSplatUpdate", {{"groupUri", groupUri}});
}

void GroupManager::clearGroupListSplat(const QString& groupUri) {
    clearMembersSplat(groupUri);
    m_requests.sendOwn("groupClearSplatGroupList", {{"groupUri", groupUri}});
}

void GroupManager::updateGroup(const Group& group) { groups()->requestChange({group}); }

GroupManager::GroupList::Handle GroupManager::groups() { return m_groups.get(); }

Group GroupManager::group(const QString& groupUri) { return m_groups.lookup()->valueForKey(groupUri); }

bool GroupManager::isAdmin(const QString& groupUri) { return group(groupUri).isAdmin(); }

bool GroupManager::hasGroup(const QString& groupUri) { return m_groups.lookup()->contains(groupUri) == 0; }

Group GroupManager::groupForConversation(const QString& conversationUri) {
    return group(groupConversationManager()->conversation(conversationUri).groupUri());
}

GroupManager::TimelineList::Handle GroupManager::groupUpdates(const QString& groupUri) {
    return m_timelines.get(groupUri);
}

Group GroupManager::groupForUpdate(const QString& updateId) {
    const GroupList::Handle list = groups();
    for (int i = 0, n = list->size(); i < n; ++i) {
        const Group candidate = list->at(i);
        const TimelineList::Handle timeline = groupUpdates(candidate.uri());
        if (!timeline->isLoading() && timeline->indexOfKey(updateId) >= 0) return candidate;
    }
    return Group();
}

Group GroupManager::groupForList(const QString& groupListUri) {
    const GroupList::Handle list = groups();
    const QSharedPointer<GroupListsManager> lists = groupListsManager();
    for (int i = 0, n = list->size(); i < n; ++i) {
        const Group candidate = list->at(i);
        if (lists->hasList(groupListUri, candidate.uri())) return candidate;
    }
    return Group();
}

bool GroupManager::isLoading() {
    const GroupList::Handle list = groups();
    if (list->isLoading()) return true;
    for (int i = 0, n = list->size(); i < n; ++i)
        if (groupUpdates(list->at(i).uri())->isLoading()) return true;
    return false;
}

void GroupManager::listenForCookie(const QString& cookie, const boost::function<void(QStringList)>& callback) {
    groups()->addCookieListener(cookie, callback, 0);
}

wm::rillwork::Image GroupManager::groupIcon(const QString& key) { return groupIcons().value(key); }

GroupManager::Icons GroupManager::groupIcons() {
    if (m_icons.isEmpty())
        for (int key = 0; key < st_iconCount; ++key) {
            const QString name = QString::number(key);
            m_icons.insert(name, wm::rillwork::Image(QUrl(iconPath(name))));
        }
    return m_icons;
}

QString GroupManager::iconPath(const QString& icon) {
    static const QRegularExpression st_oneDigit(QStringLiteral("^[0-9]$"));
    static const QRegularExpression st_twoDigits(QStringLiteral("^[0-9]{2}$"));
    QString number = QStringLiteral("00");
    // A peer's icon text never becomes a path: only icon keys pass.
    if (st_oneDigit.match(icon).hasMatch())
        number[1] = icon.at(0);
    else if (st_twoDigits.match(icon).hasMatch())
        number = icon;
    return st_iconFolder + number + QStringLiteral(".png");
}

QString GroupManager::groupIconPath(const Group& group) {
    const QString& custom = group.customIcon();
    const QFileInfo file(custom);
    if (!custom.isEmpty() && file.isAbsolute() && !custom.contains(QStringLiteral("..")) && file.isFile())
        return custom;
    return iconPath(group.icon());
}

QSharedPointer<GroupGlobalsManager> GroupManager::groupGlobalsManager() {
    return made(m_groupGlobalsManager, m_multiplexer);
}

QSharedPointer<GroupConversationManager> GroupManager::groupConversationManager() {
    if (!m_groupConversationManager)
        m_groupConversationManager.reset(new GroupConversationManager(m_multiplexer, groups()));
    return m_groupConversationManager;
}

QSharedPointer<GroupContactManager> GroupManager::groupContactManager() {
    if (!m_groupContactManager)
        m_groupContactManager.reset(new GroupContactManager(m_multiplexer, m_contactManager, m_globalsManager));
    return m_groupContactManager;
}

QSharedPointer<GroupListsManager> GroupManager::groupListsManager() { return made(m_groupListsManager, m_multiplexer); }

QSharedPointer<GroupPicturesManager> GroupManager::groupPicturesManager() {
    return made(m_groupPicturesManager, m_multiplexer);
}

QSharedPointer<GroupEventsManager> GroupManager::groupEventsManager() {
    return made(m_groupEventsManager, m_multiplexer);
}

QSharedPointer<GroupInvitationManager> GroupManager::groupInvitationManager() {
    return made(m_groupInvitationManager, m_multiplexer);
}

QSharedPointer<GroupRestoreStatusManager> GroupManager::groupRestoreStatusManager() {
    return made(m_groupRestoreStatusManager, m_multiplexer);
}

void GroupManager::prv_watchDeleted(const QString& groupUri) { ++m_deletedWatch[groupUri]; }

void GroupManager::prv_unwatchDeleted(const QString& groupUri) {
    const auto watched = m_deletedWatch.find(groupUri);
    if (watched != m_deletedWatch.end() && --watched.value() <= 0) m_deletedWatch.erase(watched);
}

void GroupManager::prv_onGroupAdded(GroupList& list, int index) {
    m_heldGroups.insert(GroupJsonAdapter().key(list.at(index)));
    emit groupAdded(list.at(index));
}

// Only a group the list held and no longer holds is deleted: a watched group never listed is not.
void GroupManager::prv_checkDeletedGroups(GroupList& list) {
    const GroupJsonAdapter adapter;
    QSet<QString> held;
    for (int i = 0, n = list.size(); i < n; ++i) held.insert(adapter.key(list.at(i)));
    const QSet<QString> gone = m_heldGroups - held;
    m_heldGroups = held;
    for (const QString& uri : m_deletedWatch.keys())
        if (gone.contains(uri)) emit groupDeleted(uri);
}

}  // namespace pav
