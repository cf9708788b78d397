#include "pavcore/device/NavigatorBackground.h"

#include "pavcore/device/detail/decimal.h"
#include "pavcore/device/detail/replyId.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/Object.h"

#include <unistd.h>
#include <ostream>

namespace pav::device {

namespace {

using detail::isDigits;

}  // namespace

NavigatorBackground::NavigatorBackground(orv::io::AsyncLoop& loop, orv::pps::Path const& path)
    : ClientConnection(loop, path, orv::pps::File::Mode::Client, orv::os::Permissions(0640, getuid(), getgid()),
                       orv::pps::ConnectionOptions()) {}

bool NavigatorBackground::launchApp(std::string const& name) {
    if (send(std::make_unique<orv::pps::Attribute>("msg", "launchApp"),
             std::make_unique<orv::pps::Attribute>("dat", name)))
        return true;
    ORV_LOG(2) << *this << ": Failed to launch app dname=" << name;
    return false;
}

bool NavigatorBackground::launchSetup() {
    std::string dat;
    {
        orv::json::Object object(dat);
        object.addString("target", "sys.pav");
        object.addString("action", "wm.action.SETUP");
        object.addString("type", "application/vnd.wintermoss.pav.platform");
    }
    if (send(std::make_unique<orv::pps::Attribute>("msg", "invokeTarget"),
             std::make_unique<orv::pps::Attribute>("dat", orv::pps::Attribute::Encoding::json, dat)))
        return true;
    ORV_LOG(2) << *this << ": Failed to launch PAV: " << dat;
    return false;
}

bool NavigatorBackground::launchBazaarly(std::string const& storeId, Callback const& callback) {
    // The id goes into a URI the store parses: anything but digits could change what it opens.
    if (!isDigits(storeId)) {
        ORV_LOG(2) << *this << ": Refusing to launch Bazaarly for an invalid id='" << storeId << "'";
        return false;
    }
    std::uint64_t const id = ++m_requestId;
    m_pending[id] = callback;
    std::string dat;
    {
        orv::json::Object object(dat);
        object.addString("target", "sys.bazaarly");
        object.addString("action", "wm.action.OPEN");
        object.addString("mimetype", "text/html");
        object.addString("uri", "bazaarly://content/" + storeId);
    }
    if (send(std::make_unique<orv::pps::Attribute>("msg", "invokeTarget"),
             std::make_unique<orv::pps::Attribute>("dat", orv::pps::Attribute::Encoding::json, dat),
             std::make_unique<orv::pps::Attribute>("id", std::to_string(id))))
        return true;
    m_pending.erase(id);
    ORV_LOG(2) << *this << ": Failed to launch Bazaarly: " << dat;
    return false;
}

void NavigatorBackground::onMessage(orv::pps::Attribute const& msg, orv::pps::Attribute const&,
                                    orv::pps::Attribute const*) {
    ORV_LOG(4) << *this << ": Received unexpected message type=" << msg.m_value << "; ignoring";
}

void NavigatorBackground::onReply(orv::pps::Object const& reply) {
    boost::optional<std::uint64_t> const id = detail::replyId(*this, reply, "invokeTarget");
    if (!id) return;
    auto found = m_pending.find(*id);
    if (found == m_pending.end()) return;
    bool ok = true;
    if (orv::pps::Attribute const* err = reply.get("err")) {
        ORV_LOG(2) << *this << ": Failed to launch Bazaarly err=" << err->m_value;
        ok = false;
    }
    // The entry goes after its callback has returned.
    Callback callback = found->second;
    if (callback) callback(ok);
    m_pending.erase(*id);
}

void NavigatorBackground::onDisconnected() {
    std::map<std::uint64_t, Callback> pending;
    pending.swap(m_pending);
    for (auto& entry : pending)
        if (entry.second) entry.second(false);
}

void NavigatorBackground::print(std::ostream& out) const {
    out << "pav::device::NavigatorBackground[";
    pro_printDetails(out);
    out << "]";
}

}  // namespace pav::device
