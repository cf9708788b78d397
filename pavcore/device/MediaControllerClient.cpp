#include "pavcore/device/MediaControllerClient.h"

#include "pavcore/device/Timers.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"

#include <unistd.h>
#include <algorithm>
#include <ostream>

#define MEDIA_LOG(severity) ORV_LOG(severity) << *this << ": "

namespace pav::device {

namespace {

// Milliseconds from a to b on the monotonic clock (b not earlier).
std::int64_t millisecondsBetween(orv::io::TimePoint const& a, orv::io::TimePoint const& b) {
    return (std::int64_t(b.seconds()) - std::int64_t(a.seconds())) * 1000 +
           (std::int64_t(b.nanoseconds()) - std::int64_t(a.nanoseconds())) / 1000000;
}

// A member that is present must have its type; absent ones are null.
std::string const* optionalText(orv::json::parser::Object const& object, char const* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &it->value->asString();
}

}  // namespace

char const* const MediaControllerClient::st_path = "/pps/services/multimedia/mediacontroller/control";

MediaControllerClient::MediaControllerClient(orv::io::AsyncLoop& loop, MediaCallback const& callback,
                                             unsigned settleSeconds, unsigned minimumIntervalSeconds,
                                             orv::pps::Path const& path)
    : orv::pps::ClientConnection(loop, path, orv::pps::File::Mode::Client,
                                 orv::os::Permissions(0640, getuid(), getgid()), orv::pps::ConnectionOptions()),
      m_timers(std::make_shared<Timers>(loop)),
      m_subscribed(false),
      m_messageId(0),
      m_settleSeconds(settleSeconds),
      m_minimumIntervalSeconds(minimumIntervalSeconds),
      m_callback(callback) {}

MediaControllerClient::~MediaControllerClient() {
    if (m_timer) m_timer->m_cancelled = true;
}

void MediaControllerClient::print(std::ostream& out) const {
    out << "pav::device::MediaControllerClient[";
    pro_printDetails(out);
    out << "]";
}

void MediaControllerClient::subscribe() {
    if (m_subscribed) return;
    m_subscribed = true;
    connect();
}

void MediaControllerClient::unsubscribe() {
    prv_cancelTimer("Unsubscribing; cancelling existing timer");
    if (!m_subscribed) return;
    m_subscribed = false;
    close();
    m_messageId = 0;
}

void MediaControllerClient::onConnected() {
    MEDIA_LOG(6) << "Connection established";
    if (!m_subscribed) return;
    ++m_messageId;
    if (!send(std::make_unique<orv::pps::Attribute>("msg", "md_subscribe"),
              std::make_unique<orv::pps::Attribute>("dat", ""),
              std::make_unique<orv::pps::Attribute>("id", std::to_string(m_messageId))))
        MEDIA_LOG(3) << "Failed to subscribe to Media Controller";
}

void MediaControllerClient::onMessage(orv::pps::Attribute const& msg, orv::pps::Attribute const& dat,
                                      orv::pps::Attribute const*) {
    if (msg.m_value == "md_update")
        prv_update(dat.m_value);
    else if (msg.m_value == "m_state")
        prv_state(dat.m_value);
    else
        MEDIA_LOG(4) << "Received unsupported message type=" << msg.m_value << "; ignoring";
}

void MediaControllerClient::prv_update(std::string const& dat) {
    try {
        orv::json::parser::Object const update(dat);
        std::string const* artist = optionalText(update, "artist");
        std::string const* track = optionalText(update, "track");
        auto duration = update.find("duration");
        std::int64_t const length = duration == update.end() ? 0 : duration->value->asScalar().asInt64();
        if (!artist || artist->empty() || !track || track->empty() || duration == update.end()) {
            MEDIA_LOG(7) << "Ignoring incomplete update; require artist, track, and duration";
            m_media.reset();
            return;
        }
        if (m_media && m_media->artist == *artist && m_media->track == *track) {
            MEDIA_LOG(7) << "Ignoring update with the same artist and track";
            return;
        }
        m_media = core::Media{*artist, *track, length, core::Media::State::Playing};
    } catch (orv::json::parser::exception const& e) {
        MEDIA_LOG(2) << "Error parsing dat=" << dat << " as JSON: " << e.what();
    }
}

void MediaControllerClient::prv_state(std::string const& dat) {
    if (!m_media) {
        MEDIA_LOG(7) << "Ignoring a state update when there is no media";
        return;
    }
    if (dat == "stopped")
        m_media.reset();
    else if (dat == "paused")
        m_media->state = core::Media::State::Paused;
    else if (dat == "playing")
        m_media->state = core::Media::State::Playing;
    prv_scheduleSend();
}

void MediaControllerClient::prv_cancelTimer(char const* why) {
    if (!m_timer) return;
    MEDIA_LOG(6) << why;
    m_timer->m_cancelled = true;
    m_timer.reset();
}

void MediaControllerClient::prv_scheduleSend() {
    prv_cancelTimer("Received new update; cancelling existing timer");
    orv::io::TimePoint const now = m_timers->now();
    std::int64_t const minimumMs = std::int64_t(m_minimumIntervalSeconds) * 1000;
    std::int64_t const sinceMs = m_lastSend ? millisecondsBetween(*m_lastSend, now) : minimumMs + 1;
    std::int64_t delay = m_settleSeconds;
    if (sinceMs <= minimumMs) delay = std::max<std::int64_t>(m_settleSeconds, (minimumMs - sinceMs) / 1000);
    MEDIA_LOG(6) << " now: " << now << " last: " << (m_lastSend ? m_lastSend->toString() : std::string("never"))
                 << " since: " << sinceMs / 1000 << "sec  next: " << delay << "sec";
    m_timer =
        m_timers->start([this] { prv_send(); }, "Start timer", boost::posix_time::seconds(long(delay)), false, false);
}

void MediaControllerClient::prv_send() {
    m_timer.reset();
    MEDIA_LOG(6) << "Sending media update";
    m_lastSend = m_timers->now();
    if (m_callback) m_callback(m_media);
}

}  // namespace pav::device
