#include "wmgroups/data/Global.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/utils/str.h"

#include <ostream>

namespace tuq::data {

namespace {

char const st_tag[] = "TUQ::data::Global";

// Writes one value of the "value" object under its key.
struct ValueWriter : boost::static_visitor<void> {
    orv::json::Object& object;
    std::string const& key;
    ValueWriter(orv::json::Object& object_, std::string const& key_) : object(object_), key(key_) {}
    void operator()(std::int32_t value) const { object.add(key, value); }
    void operator()(std::uint32_t value) const { object.add(key, value); }
    void operator()(bool value) const { object.addBool(key, value); }
    void operator()(std::string const& value) const { object.addString(key, value); }
};

}  // namespace

std::string const Global::listType = "global";

std::vector<std::string> Global::requestedNames(orv::json::parser::Array const& requested) {
    std::vector<std::string> names;
    for (orv::json::parser::Value const& element : requested) {
        orv::json::parser::Object const& object = element.asObject();
        try {
            names.push_back(object.get(utils::str::name).asString());
        } catch (orv::json::parser::exception const&) {
            ORV_LOG(6) << st_tag << "::elements() - can't parse name - skipping element";
        }
    }
    return names;
}

void Global::writeJson(std::string& out) const {
    orv::json::Object object(out);
    object.addString(utils::str::name, name);
    orv::json::Object members = object.beginObject(utils::str::value);
    for (auto const& [key, value] : values) boost::apply_visitor(ValueWriter(members, key), value);
}

std::ostream& operator<<(std::ostream& out, Global const& global) {
    return out << "Global(name=" << global.name << ")";
}

}  // namespace tuq::data
