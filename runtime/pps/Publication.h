// An object this process publishes for others, kept open: what it published last is written again
// each time the object opens again after a failure, so that a daemon that ended and came back (and
// holds nothing of it any more) has it again at once.
#ifndef ORV_PPS_PUBLICATION_H
#define ORV_PPS_PUBLICATION_H

#include "runtime/pps/Connection.h"

#include <functional>
#include <iosfwd>
#include <memory>

namespace orv::pps {

class Publication final : public Connection {
public:
    // Called after the object was written again on a later open (never at the first one).
    using Returned = std::function<void()>;

    // Opened read-write, made with the permissions; connects at once.
    Publication(io::AsyncLoop& loop, Path const& path, os::Permissions const& permissions,
                ConnectionOptions const& options);
    ~Publication() override;

    // Writes the object now when the file is open (it is opened first if it is not), and keeps it for
    // the next open either way; false when it is not written now.
    bool publish(std::unique_ptr<Object> object);
    void setReturned(Returned returned) { m_returned = std::move(returned); }

    void print(std::ostream& out) const override;

protected:
    // What others write to the object is theirs.
    void onObject(Object const&) override {}
    void onConnected() override;
    void onDisconnected() override { m_written = false; }

private:
    std::unique_ptr<Object> m_object;
    Returned m_returned;
    // The kept object is on the file open now.
    bool m_written = false;
    bool m_openedBefore = false;
};

}  // namespace orv::pps

#endif
