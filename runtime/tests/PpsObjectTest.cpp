#include "runtime/pps/Object.h"
#include "runtime/pps/RemoteProcess.h"

#include <gtest/gtest.h>
#include <sstream>

using orv::pps::Attribute;
using orv::pps::Object;

namespace {

std::string frame(Object const& object, bool credentials = false) {
    std::string out;
    object.write(out, credentials);
    return out;
}

}  // namespace

TEST(PpsObjectTest, ObjectLineByState) {
    struct Case {
        Object::State::type state;
        char const* text;
    } const cases[] = {
        {Object::State::Created, "+@pav.7\n"}, {Object::State::Updated, "@pav.7\n"},
        {Object::State::Deleted, "-@pav.7\n"}, {Object::State::Truncated, "#@pav.7\n"},
        {Object::State::Purged, "*@pav.7\n"},  {Object::State::DeltaBufferPurged, "|@pav.7\n"},
    };
    for (auto const& c : cases) EXPECT_EQ(c.text, frame(Object("pav", "7", c.state)));
}

TEST(PpsObjectTest, NamelessObjectIsAttributeLinesOnly) {
    Object object;
    object.add(std::make_unique<Attribute>("msg", "Hello")).add(std::make_unique<Attribute>("dat", "json", "{}"));
    EXPECT_EQ("msg::Hello\ndat:json:{}\n", frame(object));
    EXPECT_EQ("dat", object.find("dat")->get()->m_name);
    EXPECT_EQ(object.m_attributes.end(), object.find("id"));
}

TEST(PpsObjectTest, CredentialsOnlyInPrintout) {
    Object object("pav", "3", Object::State::Created);
    object.m_remoteProcess.reset(new orv::pps::RemoteProcess("@pav.3.nlocal.p12.u1000.g1000.g5.g6"));
    EXPECT_EQ("+@pav.3\n", frame(object));
    std::ostringstream printed;
    printed << object;
    EXPECT_EQ("+@pav.3.nlocal.p12.u1000.g1000.g5.g6\n", printed.str());
}

TEST(PpsObjectTest, EqualityPairsAttributesInAnyOrder) {
    auto make = [](std::vector<std::pair<char const*, char const*>> const& attributes) {
        auto object = std::make_unique<Object>("o", "", Object::State::Updated);
        for (auto const& [name, value] : attributes) object->add(std::make_unique<Attribute>(name, value));
        return object;
    };
    EXPECT_EQ(*make({{"a", "1"}, {"b", "2"}}), *make({{"b", "2"}, {"a", "1"}}));
    EXPECT_NE(*make({{"a", "1"}, {"a", "1"}}), *make({{"a", "1"}, {"b", "2"}}));
    EXPECT_NE(*make({{"a", "1"}}), *make({{"a", "1"}, {"b", "2"}}));
    auto withProcess = make({});
    withProcess->m_remoteProcess.reset(new orv::pps::RemoteProcess("@o.1.n.p1.u2.g3"));
    EXPECT_NE(*withProcess, *make({}));
    Object other("o", "", Object::State::Deleted);
    EXPECT_NE(other, *make({}));
}

TEST(PpsObjectTest, StatePrintout) {
    std::ostringstream out;
    out << Object::State::DeltaBufferPurged << " " << Object::State::type(9);
    EXPECT_EQ("DeltaBufferPurged *unknown* [code=9]", out.str());
}
