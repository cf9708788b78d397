#include "pav/ChannelManager.h"
#include "pav/FileSystemManager.h"
#include "pav/Location.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QUuid>

namespace pav {

namespace {

const char* const st_reasons[] = {"nfc",    "barcode",      "channelPIN",      "socialInvitation",
                                  "search", "promotedPost", "promotedChannel", "featuredChannel",
                                  "uri",    "unknown",      "pushedChannel",   "pushInvitation"};
const char* const st_ranges[] = {"LastDay", "LastWeek", "Last4Weeks"};

QString newCookie() { return QUuid::createUuid().toString(); }

QString reason(int joinMethod) {
    const int count = int(sizeof st_reasons / sizeof *st_reasons);
    return QLatin1String(joinMethod >= 0 && joinMethod < count ? st_reasons[joinMethod] : "unknown");
}

QString timeRange(int period) {
    const int count = int(sizeof st_ranges / sizeof *st_ranges);
    return QLatin1String(period >= 0 && period < count ? st_ranges[period] : "LastMonth");
}

using D = ChannelFields;

// Texts of a channel's element, in their two runs around the location and the picture.
const struct TextMember {
    const char* name;
    QString D::*field;
} st_leadingTexts[] = {{"displayName", &D::displayName},
                       {"description", &D::description},
                       {"additionalInfo", &D::additionalInfo},
                       {"defaultInvitationMessage", &D::defaultInvitationMessage}},
  st_trailingTexts[] = {{"welcomeMessage", &D::welcomeMessage},
                        {"customStatus", &D::customStatus},
                        {"phoneNumber", &D::phoneNumber},
                        {"contactEmailAddress", &D::contactEmailAddress},
                        {"webAddress", &D::webAddress}};

const struct FlagMember {
    const char* name;
    bool D::*field;
    // Written by an edit too (the others only when a channel is made).
    bool edited;
} st_flags[] = {{"showMap", &D::showMap, true},
                {"badge", &D::badge, true},
                {"chatEnabled", &D::chatEnabled, false},
                {"commentsEnabled", &D::commentsEnabled, false},
                {"moderationOn", &D::moderationOn, false}};

const struct PlaceMember {
    const char* name;
    const QString& (Location::*field)() const;
} st_places[] = {{"address", &Location::street}, {"city", &Location::city}, {"country", &Location::country}};

// A new channel names what is not empty; an edit names what differs from the current record.
bool wanted(const QString& value, const QString* current) { return current ? value != *current : !value.isEmpty(); }

template <std::size_t N>
void writeTexts(JsonWriter& element, const TextMember (&members)[N], const D& value, const D* current) {
    for (const TextMember& m : members)
        if (wanted(value.*m.field, current ? &(current->*m.field) : nullptr))
            element.addAttribute(QLatin1String(m.name), value.*m.field);
}

void writeLocation(JsonWriter& element, const Location& place, const Location* current) {
    const bool hasPosition = !place.latitude().isEmpty() && !place.longitude().isEmpty();
    bool any = false;
    for (const PlaceMember& m : st_places)
        any = any || wanted((place.*m.field)(), current ? &(current->*m.field)() : nullptr);
    const bool positionChanged =
        current && (place.latitude() != current->latitude() || place.longitude() != current->longitude());
    if (!(current ? any || positionChanged : any || hasPosition)) return;
    const QSharedPointer<JsonWriter> object = element.addChild(QStringLiteral("location"), JsonWriter::Object);
    if (!object) return;
    for (const PlaceMember& m : st_places)
        if (wanted((place.*m.field)(), current ? &(current->*m.field)() : nullptr))
            object->addAttribute(QLatin1String(m.name), (place.*m.field)());
    if (hasPosition && (!current || positionChanged)) {
        object->addAttribute(QStringLiteral("latitude"), place.latitude());
        object->addAttribute(QStringLiteral("longitude"), place.longitude());
    }
}

}  // namespace

void ChannelManager::prv_sendForChannel(const QSharedPointer<JsonWriter>& request, const QString& channelUri) {
    request->addAttribute(QStringLiteral("channelUri"), channelUri);
    m_requests.send(request);
}

void ChannelManager::prv_markForChannel(const QSharedPointer<JsonWriter>& request, const QString& channelUri) {
    request->addAttribute(QStringLiteral("channelUri"), channelUri);
    m_requests.sendOwn(request);
}

void ChannelManager::prv_sendListRequest(const QSharedPointer<JsonWriter>& request, const char* type,
                                         const boost::function<void(JsonWriter&)>& fillElement) {
    request->addAttribute(QStringLiteral("type"), QLatin1String(type));
    if (const QSharedPointer<JsonWriter> elements = request->addChild(QStringLiteral("elements"), JsonWriter::Array))
        if (const QSharedPointer<JsonWriter> element = elements->addChild(QString(), JsonWriter::Object))
            fillElement(*element);
    m_requests.send(request);
}

void ChannelManager::subscribe(const QString& channelUri, int joinMethod, QString& cookie) {
    if (channel(channelUri).fields().isOwner) {
        emit subscribeChannelError(ChannelSubscriptionError(SubscriptionError::ChannelIsOwned));
        return;
    }
    if (cookie.isEmpty()) cookie = newCookie();
    const QSharedPointer<JsonWriter> request = Requests::make("channelSubscribe");
    request->addAttribute(QStringLiteral("channelUri"), channelUri);
    request->addAttribute(QStringLiteral("cookie"), cookie);
    request->addAttribute(QStringLiteral("reason"), reason(joinMethod));
    m_requests.send(request);
}

void ChannelManager::subscribeByPin(const QString& channelPin, int joinMethod, const QString& cookie) {
    QString own = cookie;
    subscribe(QStringLiteral("pavpim://channel/ex/") + channelPin.trimmed().toUpper(), joinMethod, own);
}

void ChannelManager::unsubscribe(const QString& channelUri, QString& cookie) {
    if (cookie.isEmpty()) cookie = newCookie();
    const QPointer<ChannelManager> self(this);
    m_localChannels.get()->addCookieListener(
        cookie,
        [self](const QStringList& keys) {
            if (self) emit self->unSubscribedChannel(keys.value(0));
        },
        0);
    const QSharedPointer<JsonWriter> request = Requests::make("channelUnsubscribe");
    request->addAttribute(QStringLiteral("channelUri"), channelUri);
    request->addAttribute(QStringLiteral("cookie"), cookie);
    m_requests.send(request);
}

void ChannelManager::leaveChannel(const QString& channelUri) {
    const Channel current = channel(channelUri);
    if (current.fields().isSubscriber) {
        QString cookie;
        unsubscribe(channelUri, cookie);
    } else if (current.fields().isOwner) {
        deleteChannel(channelUri);
    }
}

ChannelManager::PostList::Handle ChannelManager::refreshChannel(const QString& channelUri) {
    const QSharedPointer<JsonWriter> request = Requests::make("channelRefresh");
    request->addAttribute(QStringLiteral("channelUri"), channelUri);
    request->addAttribute(QStringLiteral("cookie"), newCookie());
    m_requests.send(request);
    return channelPosts(channelUri);
}

void ChannelManager::requestChannelStatistics(const QString& channelUri, int period, const QString& cookie) {
    const QSharedPointer<JsonWriter> request = Requests::make("requestChannelStatistics");
    request->addAttribute(QStringLiteral("channelUri"), channelUri);
    request->addAttribute(QStringLiteral("timeRange"), timeRange(period));
    request->addAttribute(QStringLiteral("cookie"), cookie);
    m_requests.send(request);
}

void ChannelManager::deleteChannelPost(const QString& channelUri, const QString& postId) {
    const QSharedPointer<JsonWriter> request = Requests::make("requestChannelPostDelete");
    request->addAttribute(QStringLiteral("channelUri"), channelUri);
    request->addAttribute(QStringLiteral("postId"), postId);
    m_requests.send(request);
}

void ChannelManager::hypeChannelPost(const QString& channelUri, const QString& postId, bool hype) {
    const QSharedPointer<JsonWriter> request = Requests::make("channelMarkPostAsHyped");
    request->addAttribute(QStringLiteral("postId"), postId);
    request->addAttribute(QStringLiteral("channelUri"), channelUri);
    request->addAttribute(QStringLiteral("hype"), hype);
    m_requests.send(request);
}

void ChannelManager::postChannelComment(const QString& channelUri, const QString& postId, const QString& text) {
    const QSharedPointer<JsonWriter> request = Requests::make("postChannelComment");
    request->addAttribute(QStringLiteral("channelUri"), channelUri);
    request->addAttribute(QStringLiteral("postId"), postId);
    request->addAttribute(QStringLiteral("content"), text);
    m_requests.send(request);
}

void ChannelManager::markPostsAsRead(const QString& channelUri, const QStringList& postIds) {
    const QSharedPointer<JsonWriter> request = Requests::make("channelMarkPostsAsRead");
    request->addAttribute(QStringLiteral("channelUri"), channelUri);
    if (const QSharedPointer<JsonWriter> ids = request->addChild(QStringLiteral("ids"), JsonWriter::Array))
        for (const QString& id : postIds) ids->addAttribute(QString(), id);
    // Pav's own, as every mark of what was seen.
    m_requests.sendOwn(request);
}

void ChannelManager::markChannelAcknowledged(const QString& channelUri) {
    prv_markForChannel(Requests::make("channelMarkAsAcknowledged"), channelUri);
}

void ChannelManager::markChannelVisited(const QString& channelUri) {
    prv_markForChannel(Requests::make("channelMarkAsVisited"), channelUri);
}

void ChannelManager::markChannelRead(const QString& channelUri) {
    prv_markForChannel(Requests::make("channelMarkAsRead"), channelUri);
}

void ChannelManager::acceptChannelInvitation(const QString& invitationId) {
    const QSharedPointer<JsonWriter> request = Requests::make("channelInvitationAccept");
    request->addAttribute(QStringLiteral("id"), invitationId);
    m_requests.send(request);
}

void ChannelManager::sendChannelInvitation(const QStringList& recipients, const QString& channelUri,
                                           const QString& text, const QString& cookie) {
    const QSharedPointer<JsonWriter> request = Requests::make("channelInvitationSend");
    request->addAttribute(QStringLiteral("channelUri"), channelUri);
    if (!text.isEmpty()) request->addAttribute(QStringLiteral("inviteMessage"), text);
    if (!cookie.isEmpty()) request->addAttribute(QStringLiteral("cookie"), cookie);
    if (const QSharedPointer<JsonWriter> to = request->addChild(QStringLiteral("to"), JsonWriter::Array))
        for (const QString& uri : recipients) to->addAttribute(QString(), uri);
    m_requests.send(request);
}

void ChannelManager::addPendingPost(const QString& channelUri, const QString& content, const QString& title,
                                    const QString& picturePath) {
    const QString staged = picturePath.isEmpty() ? QString() : prv_stage(picturePath, QStringLiteral("pendingPost_"));
    prv_sendListRequest(Requests::make("requestListAdd"), "pendingPost", [&](JsonWriter& element) {
        element.addAttribute(QStringLiteral("channelUri"), channelUri);
        element.addAttribute(QStringLiteral("content"), content);
        element.addAttribute(QStringLiteral("title"), title);
        if (!staged.isEmpty()) element.addAttribute(QStringLiteral("imagePath"), staged);
    });
}

void ChannelManager::removePendingPost(const QString& pendingPostId) {
    prv_sendListRequest(Requests::make("requestListRemove"), "pendingPost",
                        [&](JsonWriter& element) { element.addAttribute(QStringLiteral("id"), pendingPostId); });
}

void ChannelManager::resendFailedPendingPosts(const QList<PendingChannelPost>& posts) {
    for (const PendingChannelPost& post : posts) {
        if (!post.isFailed()) continue;
        removePendingPost(post.id());
        addPendingPost(post.channelUri(), post.content(), post.title(), post.imagePath());
    }
}

void ChannelManager::removeFailedPendingPosts(const QList<PendingChannelPost>& posts) {
    for (const PendingChannelPost& post : posts)
        if (post.isFailed()) removePendingPost(post.id());
}

void ChannelManager::prv_writeChannel(JsonWriter& element, const Channel& wanted, const Channel* current,
                                      const QString& picturePath) {
    const D* const now = current ? &current->fields() : nullptr;
    writeTexts(element, st_leadingTexts, wanted.fields(), now);
    writeLocation(element, wanted.fields().location, now ? &now->location : nullptr);
    if (!picturePath.isEmpty() && (!now || picturePath != now->imagePath)) {
        const QString staged = prv_stage(picturePath, QStringLiteral("pendingChannel_"));
        if (!staged.isEmpty()) element.addAttribute(QStringLiteral("imagePath"), staged);
    }
    writeTexts(element, st_trailingTexts, wanted.fields(), now);
    for (const FlagMember& m : st_flags) {
        const bool value = wanted.fields().*m.field;
        if (now ? m.edited && value != now->*m.field : true) element.addAttribute(QLatin1String(m.name), value);
    }
}

namespace {

Channel channelOf(const QString& displayName, const QString& description, const QString& additionalInfo,
                  const QString& defaultInvitationMessage, const Location& location, const QString& welcomeMessage,
                  const QString& customStatus, const QString& phoneNumber, const QString& contactEmailAddress,
                  const QString& webAddress, bool showMap, bool badge) {
    Channel channel;
    D& d = channel.editFields();
    d.displayName = displayName;
    d.description = description;
    d.additionalInfo = additionalInfo;
    d.defaultInvitationMessage = defaultInvitationMessage;
    d.location = location;
    d.welcomeMessage = welcomeMessage;
    d.customStatus = customStatus;
    d.phoneNumber = phoneNumber;
    d.contactEmailAddress = contactEmailAddress;
    d.webAddress = webAddress;
    d.showMap = showMap;
    d.badge = badge;
    return channel;
}

}  // namespace

void ChannelManager::createChannel(const QString& displayName, const QString& description,
                                   const QString& additionalInfo, const QString& defaultInvitationMessage,
                                   const Location& location, const QString& picturePath, const QString& welcomeMessage,
                                   const QString& customStatus, const QString& phoneNumber,
                                   const QString& contactEmailAddress, const QString& webAddress, bool showMap,
                                   bool badge, bool chatEnabled, bool commentsEnabled, bool moderationOn) {
    Channel wanted =
        channelOf(displayName, description, additionalInfo, defaultInvitationMessage, location, welcomeMessage,
                  customStatus, phoneNumber, contactEmailAddress, webAddress, showMap, badge);
    wanted.editFields().chatEnabled = chatEnabled;
    wanted.editFields().commentsEnabled = commentsEnabled;
    wanted.editFields().moderationOn = moderationOn;
    prv_sendListRequest(Requests::make("requestListAdd"), "channel",
                        [&](JsonWriter& element) { prv_writeChannel(element, wanted, nullptr, picturePath); });
}

void ChannelManager::updateChannel(const QString& channelUri, const QString& displayName, const QString& description,
                                   const QString& additionalInfo, const QString& defaultInvitationMessage,
                                   const Location& location, const QString& picturePath, const QString& welcomeMessage,
                                   const QString& customStatus, const QString& phoneNumber,
                                   const QString& contactEmailAddress, const QString& webAddress, bool showMap,
                                   bool badge) {
    const Channel current = channel(channelUri);
    const Channel wanted =
        channelOf(displayName, description, additionalInfo, defaultInvitationMessage, location, welcomeMessage,
                  customStatus, phoneNumber, contactEmailAddress, webAddress, showMap, badge);
    prv_sendListRequest(Requests::make("requestListChange"), "channel", [&](JsonWriter& element) {
        element.addAttribute(QStringLiteral("uri"), channelUri);
        prv_writeChannel(element, wanted, &current, picturePath);
    });
}

void ChannelManager::prv_sendChannelFlag(const QString& channelUri, const char* member, bool on) {
    prv_sendListRequest(Requests::make("requestListChange"), "channel", [&](JsonWriter& element) {
        element.addAttribute(QStringLiteral("uri"), channelUri);
        element.addAttribute(QLatin1String(member), on);
    });
}

void ChannelManager::setModerationOn(const QString& channelUri, bool on) {
    prv_sendChannelFlag(channelUri, "moderationOn", on);
}

void ChannelManager::setCommentsEnabled(const QString& channelUri, bool on) {
    prv_sendChannelFlag(channelUri, "commentsEnabled", on);
}

void ChannelManager::setChatEnabled(const QString& channelUri, bool on) {
    prv_sendChannelFlag(channelUri, "chatEnabled", on);
}

void ChannelManager::deleteChannel(const QString& channelUri) {
    prv_sendListRequest(Requests::make("requestListRemove"), "channel",
                        [&](JsonWriter& element) { element.addAttribute(QStringLiteral("uri"), channelUri); });
}

QString ChannelManager::prv_stage(const QString& sourcePath, const QString& prefix) {
    // Milliseconds and, when that name is taken, a counter: a staged copy never replaces a file.
    const QString stem =
        FileSystemManager::transferDirectory() + QDir::separator() + prefix + QString::number(m_clock());
    const QString suffix = QLatin1Char('.') + QFileInfo(sourcePath).suffix();
    QString destination = stem + suffix;
    for (int n = 1; QFileInfo::exists(destination) || QFileInfo(destination).isSymLink(); ++n)
        destination = stem + QLatin1Char('_') + QString::number(n) + suffix;
    const bool copied = FileSystemManager::copyFile(
        sourcePath, destination, QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return copied ? destination : QString();
}

}  // namespace pav
