// The element of a listRemove for a list of T: the one member that identifies it, {key: value}.
#ifndef TUQ_DATA_REMOVEDELEMENT_H
#define TUQ_DATA_REMOVEDELEMENT_H

#include "runtime/json/Object.h"

#include <string>

namespace tuq::data {

template <typename T>
struct RemovedElement {
    RemovedElement(std::string key_, std::string value_) : key(std::move(key_)), value(std::move(value_)) {}

    static std::string const& listType() { return T::listType; }
    void writeJson(std::string& out) const {
        orv::json::Object object(out);
        object.addString(key, value);
    }

    std::string key;
    std::string value;
};

}  // namespace tuq::data

#endif
