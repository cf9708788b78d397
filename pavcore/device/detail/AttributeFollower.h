// One attribute of one platform object, followed in delta mode: every update that holds it hands
// its value, unchanged, to the updater.
#ifndef PAV_DEVICE_DETAIL_ATTRIBUTEFOLLOWER_H
#define PAV_DEVICE_DETAIL_ATTRIBUTEFOLLOWER_H

#include "runtime/pps/Connection.h"

#include <boost/function.hpp>
#include <string>

namespace pav::device::detail {

class AttributeFollower : public orv::pps::Connection {
public:
    using Updater = boost::function<void(std::string const&)>;

    // Not connected yet: the derived client connects once it is whole.
    AttributeFollower(orv::io::AsyncLoop& loop, Updater const& updater, orv::pps::Path const& path,
                      std::string const& attribute);
    ~AttributeFollower() override;

protected:
    void onObject(orv::pps::Object const& object) override;

private:
    Updater m_updater;
    std::string m_attribute;
};

}  // namespace pav::device::detail

#endif
