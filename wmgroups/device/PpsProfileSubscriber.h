// Reads the messaging core's profile object and keeps the service's own profile in step with it.
#ifndef TUQ_DEVICE_PPSPROFILESUBSCRIBER_H
#define TUQ_DEVICE_PPSPROFILESUBSCRIBER_H

#include "runtime/pps/Connection.h"
#include "wmgroups/core/ProfileSubscriber.h"

#include <string>

namespace tuq::device {

class PpsProfileSubscriber final : public core::ProfileSubscriber, public orv::pps::Connection {
public:
    // Read only, plain mode: every frame carries the whole object.
    PpsProfileSubscriber(orv::io::AsyncLoop& loop, orv::pps::Path const& path, orv::os::Permissions const& permissions,
                         core::Profile& profile, Callback callback);
    ~PpsProfileSubscriber() override;

    void print(std::ostream& out) const override;

    // Backslash escapes of the core's texts decoded; a lone backslash at the end stays.
    static std::string unescape(std::string const& text);

protected:
    void onObject(orv::pps::Object const& object) override { pro_handleFrame(object); }

private:
    void pro_handleFrame(orv::pps::Object const& object);
};

}  // namespace tuq::device

#endif
