// Whether an object that no shared_ptr owns still exists, for the work it hands to a loop or a
// transfer: the object holds a Liveness, the work holds a weak copy and does nothing once it expired.
#ifndef ORV_ALGORITHM_LIVENESS_H
#define ORV_ALGORITHM_LIVENESS_H

#include "runtime/algorithm/null_deleter.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <utility>

namespace orv::algorithm {

// Calls the member function on the object with the call's arguments while the object lives.
template <typename T, typename Work>
struct IfAlive {
    boost::weak_ptr<T> object;
    Work work;
    template <typename... Args>
    void operator()(Args&&... args) const {
        if (boost::shared_ptr<T> alive = object.lock()) (alive.get()->*work)(std::forward<Args>(args)...);
    }
};

template <typename T>
class Liveness {
public:
    explicit Liveness(T* object) : m_self(object, null_deleter()) {}
    Liveness(Liveness const&) = delete;
    Liveness& operator=(Liveness const&) = delete;

    boost::weak_ptr<T> weak() const { return m_self; }
    template <typename Work>
    IfAlive<T, Work> ifAlive(Work work) const {
        return IfAlive<T, Work>{m_self, work};
    }
    // Ends the object's life for its work before its destruction is over (the member would
    // otherwise end it only once the destructor's body has run).
    void end() { m_self.reset(); }

private:
    // Owns nothing.
    boost::shared_ptr<T> m_self;
};

}  // namespace orv::algorithm

#endif
