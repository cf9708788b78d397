// Asks the platform navigator to bring something to the front: another application, the
// vazozizur's setup, or an application's page in the store.
#ifndef PAV_DEVICE_NAVIGATORBACKGROUND_H
#define PAV_DEVICE_NAVIGATORBACKGROUND_H

#include "runtime/pps/ClientConnection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace pav::device {

class NavigatorBackground : public orv::pps::ClientConnection {
public:
    // True when the navigator reported success.
    using Callback = std::function<void(bool)>;

    // Sends nothing; the owner connects.
    NavigatorBackground(orv::io::AsyncLoop& loop, orv::pps::Path const& path);

    // False when the request could not be written.
    bool launchApp(std::string const& name);
    bool launchSetup();
    // The store id must be decimal digits, as the store numbers its content; false (and no callback)
    // when it is not or when the request could not be written.
    bool launchBazaarly(std::string const& storeId, Callback const& callback);

    void print(std::ostream& out) const override;

protected:
    void onMessage(orv::pps::Attribute const& msg, orv::pps::Attribute const& dat,
                   orv::pps::Attribute const* id) override;
    void onReply(orv::pps::Object const& reply) override;
    void onDisconnected() override;

private:
    std::uint64_t m_requestId = 0;
    std::map<std::uint64_t, Callback> m_pending;
};

}  // namespace pav::device

#endif
