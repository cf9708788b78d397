// Follows what the media player plays, through the media controller's object, and hands it on
// smoothed: a change only after a settle delay, and never sooner than a minimum interval after the
// previous one (both on the monotonic clock).
#ifndef PAV_DEVICE_MEDIACONTROLLERCLIENT_H
#define PAV_DEVICE_MEDIACONTROLLERCLIENT_H

#include "pavcore/core/core/Media.h"
#include "runtime/io/TimePoint.h"
#include "runtime/io/TimerTask.h"
#include "runtime/pps/ClientConnection.h"

#include <boost/function.hpp>
#include <boost/optional.hpp>
#include <cstdint>
#include <memory>

namespace pav::device {

class Timers;

class MediaControllerClient : public orv::pps::ClientConnection {
public:
    using MediaCallback = boost::function<void(boost::optional<core::Media> const&)>;

    static char const* const st_path;

    // Not connected until subscribe().
    MediaControllerClient(orv::io::AsyncLoop& loop, MediaCallback const& callback, unsigned settleSeconds,
                          unsigned minimumIntervalSeconds, orv::pps::Path const& path);
    ~MediaControllerClient() override;

    void subscribe();
    // Cancels a pending send; the stored media and the last send time are kept.
    void unsubscribe();

    bool subscribed() const { return m_subscribed; }
    boost::optional<core::Media> const& media() const { return m_media; }
    // Tests put a clock they set in place of the loop's.
    void setTimers(std::shared_ptr<Timers> const& timers) { m_timers = timers; }

    void print(std::ostream& out) const override;

protected:
    void onConnected() override;
    void onMessage(orv::pps::Attribute const& msg, orv::pps::Attribute const& dat,
                   orv::pps::Attribute const* id) override;

private:
    void prv_update(std::string const& dat);
    void prv_state(std::string const& dat);
    void prv_scheduleSend();
    void prv_cancelTimer(char const* why);
    void prv_send();

    std::shared_ptr<Timers> m_timers;
    bool m_subscribed;
    boost::optional<core::Media> m_media;
    // None until the first send, which then waits only the settle delay.
    boost::optional<orv::io::TimePoint> m_lastSend;
    boost::shared_ptr<orv::io::TimerTask> m_timer;
    std::uint64_t m_messageId;
    unsigned m_settleSeconds;
    unsigned m_minimumIntervalSeconds;
    MediaCallback m_callback;
};

}  // namespace pav::device

#endif
