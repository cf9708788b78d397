// Presence between the phone, the server and the contacts: the periodic client status, the
// status and now-playing notifications sent to contacts, and what a contact's notification changes
// here (stored presence, UI, recent updates, platform, the now-playing clear timers).
#include "pavcore/core/core/ConversationReceiver.h"
#include "pavcore/core/core/PlatformReceiver.h"
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/country.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Invitation.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/RecentUpdate.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ClientStatus.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/db/exceptions.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/utf8.h"

#include <algorithm>
#include <ostream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
std::int64_t const st_minNowPlayingMs = 5000;
std::int64_t const st_maxNowPlayingMs = 3600000;
std::int64_t const st_defaultNowPlayingMs = 300000;
std::size_t const st_maxPersonalMessageCharacters = 160;
std::size_t const st_maxStatusCharacters = 256;

std::string cut(std::string const& text, std::size_t characters) {
    char const* const begin = text.data();
    return std::string(begin, orv::string::utf8::truncate(begin, begin + text.size(), characters));
}

using Code = orv::orv_im::NotificationStatusCode;
}  // namespace

QmtVazozizur::PresenceTimers::~PresenceTimers() {
    // The callbacks hold the link: none may run after it.
    if (clientStatus) clientStatus->m_cancelled = true;
    for (auto& entry : nowPlayingClear) entry.second->m_cancelled = true;
}

void QmtVazozizur::setTimers(Timers timers) { m_presenceTimers.hooks = std::move(timers); }

boost::shared_ptr<orv::io::TimerTask> QmtVazozizur::prv_startTimer(std::function<void()> callback,
                                                                   std::string const& name, std::int64_t milliseconds) {
    Timers const& hooks = m_presenceTimers.hooks;
    orv::io::TimePoint const now = hooks.now ? hooks.now() : orv::io::TimePoint::now();
    boost::shared_ptr<orv::io::TimerTask> task(new orv::io::TimerTask(
        std::move(callback), name, boost::posix_time::milliseconds(milliseconds), false, false, now));
    if (hooks.schedule)
        hooks.schedule(task);
    else
        m_loop.schedule(task);
    return task;
}

// Client status.

void QmtVazozizur::prv_scheduleClientStatus(std::chrono::microseconds delay) {
    auto& timer = m_presenceTimers.clientStatus;
    if (timer) timer->m_cancelled = true;
    timer = prv_startTimer([this] { prv_onClientStatusTimer(); }, "Send ClientStatus",
                           std::chrono::duration_cast<std::chrono::milliseconds>(delay).count());
}

bool QmtVazozizur::prv_clientStatusPending() const {
    auto const& timer = m_presenceTimers.clientStatus;
    return timer && !timer->m_cancelled;
}

void QmtVazozizur::prv_onClientStatusTimer() {
    // The task that runs is done; the next one is scheduled below.
    m_presenceTimers.clientStatus.reset();
    prv_scheduleClientStatus(prv_sendClientStatus() ? m_config.clientStatusSendDelay : m_config.clientStatusRetryDelay);
}

bool QmtVazozizur::prv_sendClientStatus() {
    namespace im = orv::orv_im;
    std::vector<std::unique_ptr<im::PluginInfo>> plugins;
    plugins.push_back(std::make_unique<im::PluginInfo>(1, static_cast<std::int64_t>(m_profile.bundleVersion),
                                                       boost::none, boost::none, boost::none, boost::none, boost::none,
                                                       boost::none, m_profile.isBlocked));
    data::ProfileApp::List apps;
    if (!data::ProfileApp::loadAllConfirmedOrRejected(m_db, apps)) {
        ORV_LOG(2) << st_className
                   << ": Can't load ProfileApps when attempting to create a ClientStatus message in order to send "
                      "throttling parameters to PAV Server";
        apps.clear();
    }
    boost::optional<std::string> key;
    if (!m_profile.registrationKey.empty()) key = m_profile.registrationKey;
    try {
        for (auto const& app : apps) {
            bool const blocked = !app->serverRegStatus || *app->serverRegStatus != 0;
            plugins.push_back(std::make_unique<im::PluginInfo>(app->pcid, app->appInstanceId, app->bazaarlyId,
                                                               app->appVersion, app->name, app->vendor, app->ppid,
                                                               app->packageId, blocked));
        }
        im::ClientStatus const status(std::move(plugins), m_profile.address.registrationId(), key);
        SendResult::type const result = sendToServer(status, true, Dequeue(), false).first;
        return result == SendResult::Sent || result == SendResult::Queued || result == SendResult::MessageOutstanding;
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Unable to build ClientStatus message: " << e.what();
        return false;
    }
}

// Status notifications to contacts.

std::unique_ptr<orv::orv_im::PluginInfo> QmtVazozizur::prv_pluginInfoOf(std::int64_t pcid, char const* what) {
    try {
        data::ProfileApp const app(m_db, pcid);
        return std::make_unique<orv::orv_im::PluginInfo>(app.pcid, app.appInstanceId, app.bazaarlyId, app.appVersion,
                                                         app.name, app.vendor, app.ppid, app.packageId, boost::none,
                                                         static_cast<std::int32_t>(m_profile.platformVersion));
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << st_className << ": Can't load ProfileApp for pcid=" << pcid << "; omitting PluginInfo from "
                   << what << ": " << e.what();
        return nullptr;
    }
}

void QmtVazozizur::prv_sendNotificationDataBlob(std::vector<orv::orv_im::Address> const& recipients,
                                                std::int32_t notifType,
                                                boost::optional<std::string> const& personalMessage,
                                                boost::optional<std::int64_t> const& pcid, std::string const& status,
                                                bool busy, boost::optional<std::string> const& countryCode,
                                                boost::optional<std::string> const& timeZone, bool includeOwnPins) {
    namespace im = orv::orv_im;
    Code::type code = Code::NotifCustomizedAvailable;
    if (status == "Busy" || busy)
        code = Code::NotifBusy;
    else if (status == "Available")
        code = Code::NotifAvailable;
    std::unique_ptr<im::PluginInfo> plugin;
    if (pcid) plugin = prv_pluginInfoOf(*pcid, "NotificationDataBlob");
    try {
        im::NotificationDataBlob const blob(code, personalMessage, m_profile.pin.text(), boost::none, nullptr,
                                            boost::none, boost::none, status, boost::none, timeZone,
                                            country::getLocation(countryCode), boost::none,
                                            static_cast<im::NotificationType::type>(notifType), boost::none,
                                            boost::none, countryCode, std::move(plugin));
        sendToContacts(blob, recipients, includeOwnPins, true, Dequeue());
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Unable to build NotificationDataBlob: " << e.what();
    }
}

void QmtVazozizur::sendStatusUpdate(std::vector<orv::orv_im::Address> const& recipients, bool programmatic,
                                    std::string const& personalMessage, boost::optional<std::int64_t> const& pcid,
                                    std::string const& status, bool busy,
                                    boost::optional<std::string> const& countryCode,
                                    boost::optional<std::string> const& timeZone, bool includeOwnPins) {
    prv_sendNotificationDataBlob(
        recipients, programmatic ? orv::orv_im::NotificationType::Programmatic : orv::orv_im::NotificationType::User,
        personalMessage, pcid, status, busy, countryCode, timeZone, includeOwnPins);
}

void QmtVazozizur::sendMediaUpdate(boost::optional<Media> const& media) {
    namespace im = orv::orv_im;
    std::vector<im::Address> addresses;
    if (!data::Contact::loadAllAddresses(m_db, addresses)) {
        ORV_LOG(3) << st_className << ": Could not send Media update";
        return;
    }
    if (addresses.empty()) {
        ORV_LOG(6) << st_className << ": No contacts to send Media update to";
        return;
    }
    bool const playing = media && media->state != Media::State::Paused;
    boost::optional<std::string> text;
    boost::optional<std::int64_t> duration;
    if (playing) {
        text = media->track + " - " + media->artist;
        duration = media->duration;
    }
    data::Profile::Update update;
    update.nowPlayingMessage = text.value_or(std::string());
    if (m_profile.save(update))
        m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::Profile::Update::listType, &update, &update + 1,
                               protocol::SendArgs());
    try {
        im::NotificationDataBlob const blob(playing ? Code::NotifNowPlaying : Code::NotifNowNotPlaying, text,
                                            m_profile.pin.text(), boost::none, nullptr, boost::none, boost::none,
                                            boost::none, boost::none, boost::none, boost::none, boost::none,
                                            im::NotificationType::User, duration);
        sendToContacts(blob, addresses, false, true, Dequeue());
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Unable to build NotificationDataBlob: " << e.what();
    }
}

// A contact's notification.

void QmtVazozizur::prv_handleNotificationDataBlob(orv::orv_im::NotificationDataBlob const& message,
                                                  orv::orv_im::Address const& sender) {
    switch (message.statusCode()) {
    case Code::NotifLocationUpdate: prv_handleLocationNotification(message, sender); return;
    case Code::NotifAvatar:
        if (!message.displayImageFlag()) {
            ORV_LOG(2) << st_className
                       << ": NotificationDataBlob missing required field displayImageFlag for statusCode="
                       << message.statusCode();
        } else if (*message.displayImageFlag() == orv::orv_im::DisplayImageFlag::None) {
            prv_removeContactAvatar(sender);
        } else if (*message.displayImageFlag() == orv::orv_im::DisplayImageFlag::Avatar) {
            prv_handleAvatarNotification(sender, message.displayImageHash());
        } else {
            ORV_LOG(2) << st_className << ": Undefined value=" << static_cast<std::int32_t>(*message.displayImageFlag())
                       << " for displayImageFlag found in NotificationDataBlob for avatar notification";
        }
        return;
    case Code::NotifNowSharingAppBox: prv_receiveAppBoxNotification(message.pcid(), sender); return;
    case Code::NotifTyping:
    case Code::NotifNotTyping:
        if (!sender.pins().empty())
            m_conversationManager.receiveTypingNotification(message, sender.pins().begin()->text());
        return;
    default: prv_updateContactFromNotification(message, sender); return;
    }
}

void QmtVazozizur::prv_updateContactFromNotification(orv::orv_im::NotificationDataBlob const& message,
                                                     orv::orv_im::Address const& sender) {
    Code::type const code = message.statusCode();
    boost::optional<bool> busy;
    if (code == Code::NotifUnavailable || code == Code::NotifBusy) busy = true;
    if (code == Code::NotifAvailable || code == Code::NotifCustomizedAvailable) busy = false;
    boost::optional<std::int64_t> pcid;
    if (message.pluginInfo()) pcid = message.pluginInfo()->pcid();
    auto const& personalMessage = message.personalMessage();
    orv::pin::Pin const pin = *sender.pins().begin();
    try {
        boost::optional<data::Contact> contact;
        try {
            contact.emplace(m_db, pin);
        } catch (data::not_found const&) {
        }
        if (!contact) {
            if (!busy) return;
            try {
                data::Invitation::updateProfileByPin(m_db, pin, personalMessage, personalMessage ? pcid : boost::none,
                                                     message.statusDescription(), busy, boost::none);
            } catch (orv::db::db_error const& e) {
                ORV_LOG(2) << st_className << ": Can't update invitation from " << sender.text()
                           << " for NotificationDataBlob: " << e.what();
            }
            return;
        }
        bool const busyChanged = busy && *busy != contact->isStatusBusy;
        bool nowPlayingChanged = false;
        bool personalMessageChanged = false;
        if (code == Code::NotifNowPlaying || code == Code::NotifNowNotPlaying) {
            nowPlayingChanged =
                code == Code::NotifNowNotPlaying || (personalMessage && *personalMessage != contact->nowPlayingMessage);
        } else {
            personalMessageChanged = personalMessage && *personalMessage != contact->personalMessage;
        }
        bool const statusChanged =
            message.statusDescription() && *message.statusDescription() != contact->currentStatus;
        boost::optional<std::string> const newLocation =
            message.countryCode() ? message.countryCode() : country::getCountryCode(message.location());
        bool const locationChanged = newLocation != contact->location;
        bool const timezoneChanged = message.TZ() != contact->timezone;
        if (!busyChanged && !nowPlayingChanged && !personalMessageChanged && !statusChanged && !locationChanged &&
            !timezoneChanged) {
            ORV_LOG(5) << st_className << ": No updates required to " << *contact << " for NotificationDataBlob";
            return;
        }
        std::uint32_t const now = m_clock.seconds();
        data::Contact::Update update(m_db, contact->user());
        if (personalMessageChanged) {
            update.personalMessage = cut(*personalMessage, st_maxPersonalMessageCharacters);
            update.personalMessagePcid = pcid;
            update.personalMessageTimestamp = now;
        }
        bool const nowPlayingWritten =
            nowPlayingChanged && prv_updateNowPlaying(contact->id, personalMessage, message.soundTrackDuration(),
                                                      code == Code::NotifNowPlaying);
        if (statusChanged) update.currentStatus = cut(*message.statusDescription(), st_maxStatusCharacters);
        if (busyChanged) update.isStatusBusy = busy;
        if (locationChanged || timezoneChanged) {
            update.locationTimezoneSet = true;
            update.location = newLocation;
            update.timezone = message.TZ();
        }
        bool const written =
            personalMessageChanged || statusChanged || busyChanged || locationChanged || timezoneChanged;
        if (written) {
            if (!data::Contact::applyUpdate(m_db, update)) {
                ORV_LOG(2) << st_className << ": Can't update contact from " << sender.text()
                           << " for NotificationDataBlob: the contact could not be written";
                return;
            }
        }
        if (!written && !nowPlayingWritten) return;
        ORV_LOG(5) << st_className << ": Updated " << *contact << " for NotificationDataBlob";
        if (written)
            m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::Contact::Update::listType, &update,
                                   &update + 1, protocol::SendArgs());
        auto const userNotification =
            message.notifType() && *message.notifType() == orv::orv_im::NotificationType::User;
        if (personalMessageChanged && userNotification)
            m_uiVazozizur.sendRecentUpdate(contact->id, data::RecentUpdate::Type::PersonalMessage, boost::none,
                                           update.personalMessage, pcid, now);
        if (nowPlayingWritten && code == Code::NotifNowPlaying)
            m_uiVazozizur.sendRecentUpdate(contact->id, data::RecentUpdate::Type::NowPlayingMessage, boost::none,
                                           personalMessage, pcid, now);
        if (personalMessageChanged || statusChanged || busyChanged) {
            m_platformReceiver.contactStatusChanged(
                contact->user(), personalMessageChanged ? update.personalMessage : boost::none,
                personalMessageChanged ? pcid : boost::none, statusChanged ? update.currentStatus : boost::none,
                busyChanged ? busy : boost::none);
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Can't update contact from " << sender.text()
                   << " for NotificationDataBlob: " << e.what();
    }
}

bool QmtVazozizur::prv_updateNowPlaying(std::int64_t contactId, boost::optional<std::string> const& personalMessage,
                                        boost::optional<std::int64_t> const& soundTrackDuration, bool playing) {
    try {
        data::Contact const contact = data::Contact::loadById(m_db, contactId);
        std::string const text = playing ? personalMessage.value_or(std::string()) : std::string();
        if (text == contact.nowPlayingMessage) return false;
        data::Contact::Update update(m_db, contact.user());
        update.nowPlayingMessage = text;
        if (!data::Contact::applyUpdate(m_db, update)) return false;
        m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::Contact::Update::listType, &update, &update + 1,
                               protocol::SendArgs());
        auto& timers = m_presenceTimers.nowPlayingClear;
        auto const found = timers.find(contactId);
        if (playing) {
            std::int64_t const lifetime = soundTrackDuration
                                              ? std::clamp(*soundTrackDuration, st_minNowPlayingMs, st_maxNowPlayingMs)
                                              : st_defaultNowPlayingMs;
            auto task = prv_startTimer([this, contactId] { prv_clearNowPlaying(contactId); },
                                       "Clear NowPlaying message", lifetime);
            if (found != timers.end()) {
                found->second->m_cancelled = true;
                found->second = task;
                ORV_LOG(5) << st_className << ": Cancel old timer and schedule clear now playing message at "
                           << lifetime / 1000 << " seconds";
            } else {
                timers.emplace(contactId, task);
                ORV_LOG(5) << st_className << ": Schedule a new clear now playing message at " << lifetime / 1000
                           << " seconds";
            }
        } else {
            ORV_LOG(5) << st_className << ": Cancel any clear now playing message timer";
            if (found != timers.end()) {
                found->second->m_cancelled = true;
                timers.erase(found);
            }
        }
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Can't update now playing message for Contact, id=" << contactId
                   << "; reason: " << e.what();
        return false;
    }
}

void QmtVazozizur::prv_clearNowPlaying(std::int64_t contactId) {
    try {
        data::Contact const contact = data::Contact::loadById(m_db, contactId);
        if (contact.nowPlayingMessage.empty()) return;
        data::Contact::Update update(m_db, contact.user());
        update.nowPlayingMessage = std::string();
        if (!data::Contact::applyUpdate(m_db, update)) return;
        m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::Contact::Update::listType, &update, &update + 1,
                               protocol::SendArgs());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Can't clear now playing message for contact, id=" << contactId
                   << "; reason: " << e.what();
    }
}

}  // namespace pav::core
