#include "runtime/device/Notifier.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"

#include <unistd.h>
#include <ostream>

namespace orv::device {

namespace {

pps::ConnectionOptions notifierOptions() {
    pps::ConnectionOptions options;
    options.deltaBufferSize = 0;
    options.ignorePermissionErrors = false;
    options.readsPerSpin = 1;
    return options;
}

}  // namespace

Notifier::Notifier(io::AsyncLoop& loop, std::string const& appId)
    : ClientConnection(loop, pps::Path(path), pps::File::Mode::Client, os::Permissions(0640, getuid(), getgid()),
                       notifierOptions()),
      m_appId(appId) {}

void Notifier::prv_send(char const* msg, std::string const& dat) {
    send(std::make_unique<pps::Attribute>(pps::Attribute::Name::msg, msg),
         std::make_unique<pps::Attribute>(pps::Attribute::Name::dat, pps::Attribute::Encoding::json, dat));
}

void Notifier::notify(std::string const& type) {
    std::string dat;
    {
        json::Object object(dat);
        object.addString("appId", m_appId);
        object.addString("type", type);
    }
    prv_send("notify", dat);
}

void Notifier::notify(std::string const& type, std::string const& itemId, std::string const& target,
                      std::string const& payload, std::string const& payloadType,
                      boost::optional<std::string> const& title, boost::optional<std::string> const& subtitle) {
    std::string dat;
    {
        json::Object object(dat);
        object.addString("appId", m_appId);
        object.addString("type", type);
        object.addString("itemId", itemId);
        object.addString("directInvoke", "on");
        object.addString("target", target);
        object.addString("payload", payload);
        object.addString("payloadType", payloadType);
        object.addOptional("title", title);
        object.addOptional("subtitle", subtitle);
    }
    prv_send("notify", dat);
}

void Notifier::cancel() {
    std::string dat;
    {
        json::Object object(dat);
        object.addString("appId", m_appId);
    }
    prv_send("cancel", dat);
}

void Notifier::deleteAll() {
    std::string dat;
    {
        json::Object object(dat);
        object.addString("appId", m_appId);
    }
    prv_send("delete", dat);
}

void Notifier::deleteItem(std::string const& itemId) {
    std::string dat;
    {
        json::Object object(dat);
        object.addString("appId", m_appId);
        object.addString("itemId", itemId);
    }
    prv_send("delete", dat);
}

void Notifier::onMessage(pps::Attribute const& msg, pps::Attribute const&, pps::Attribute const*) {
    ORV_LOG(6) << *this << ": Ignoring unexpected message type=" << msg.m_value << "; ignoring";
}

void Notifier::print(std::ostream& out) const {
    out << "orv::device::Notifier[";
    pro_printDetails(out);
    out << "]";
}

}  // namespace orv::device
