#include "runtime/pps/Object.h"
#include "runtime/pps/RemoteProcess.h"
#include "runtime/pps/detail/assemble.h"

#include "platform/slog/SlogCapture.h"

#include <gtest/gtest.h>

using orv::pps::Attribute;
using orv::pps::Object;
namespace detail = orv::pps::detail;

namespace {

enum class Kind { Plain, Server, Client };

std::unique_ptr<Object> assemble(std::string text, Kind kind = Kind::Plain) {
    switch (kind) {
    case Kind::Server: return detail::assembleServerFrame(text.data());
    case Kind::Client: return detail::assembleClientFrame(text.data());
    default: return detail::assemble(text.data(), false);
    }
}

}  // namespace

TEST(PpsAssembleTest, ObjectLinesAndAttributes) {
    auto object = assemble("@status.9\nstate::up\n[n]count:n:5\n[i]item::x\n-gone\n[ni]both::y\n");
    ASSERT_TRUE(object);
    EXPECT_EQ("status", object->m_name);
    EXPECT_EQ("9", object->m_clientId);
    EXPECT_EQ(Object::State::Updated, object->m_state);
    using F = Attribute::Flags;
    Object expected("status", "9", Object::State::Updated);
    expected.add(std::make_unique<Attribute>("state", "", "up"))
        .add(std::make_unique<Attribute>("count", "n", "5", F::NoPersist))
        .add(std::make_unique<Attribute>("item", "", "x", F::ListItem))
        .add(std::make_unique<Attribute>("gone", "", "", F::Delete))
        .add(std::make_unique<Attribute>("both", "", "y", F::NoPersist | F::ListItem));
    EXPECT_EQ(expected, *object);
}

TEST(PpsAssembleTest, StatesFromPrefixes) {
    struct Case {
        char const* text;
        Object::State::type state;
        char const* clientId;
    } const cases[] = {
        {"@o.1\n", Object::State::Updated, "1"},   {"*@o.1\n", Object::State::Purged, "1"},
        {"+@o.1\n", Object::State::Created, "1"},  {"-@o.1\n", Object::State::Deleted, "1"},
        {"#@o.1\n", Object::State::Truncated, ""}, {"|@o.1\n", Object::State::DeltaBufferPurged, ""},
    };
    for (auto const& c : cases) {
        auto object = assemble(c.text);
        ASSERT_TRUE(object) << c.text;
        EXPECT_EQ(c.state, object->m_state) << c.text;
        EXPECT_EQ(c.clientId, object->m_clientId) << c.text;
        EXPECT_TRUE(object->m_attributes.empty());
    }
}

TEST(PpsAssembleTest, SecondObjectLineReplacesTheFirst) {
    auto object = assemble("@first\na::1\n@second\nb::2\n");
    ASSERT_TRUE(object);
    EXPECT_EQ("second", object->m_name);
    ASSERT_EQ(1u, object->m_attributes.size());
    EXPECT_EQ("b", object->m_attributes[0]->m_name);
}

TEST(PpsAssembleTest, RefusedFramesWithTheirLogLines) {
    struct Case {
        char const* text;
        Kind kind;
        char const* log;
    } const cases[] = {
        {"", Kind::Plain, "orv::pps::detail::assemble: Missing object header"},
        {"\n", Kind::Plain, "orv::pps::detail::assemble: Missing object header"},
        {"a::1\n", Kind::Plain, "orv::pps::detail::assemble: Received attribute before the object header: a"},
        {"@o\n:e:v\n", Kind::Plain, "orv::pps::detail::assemble: Received attribute with empty name"},
        {"@.1\n", Kind::Plain, "orv::pps::detail::assemble: Received object with empty name"},
        {"@o\nno colons\n", Kind::Plain, "orv::pps::detail::assemble: Received invalid syntax(-1)no colons"},
        {"+@pav.1\n", Kind::Server,
         "orv::pps::detail::assemble: Unable to parse RemoteProcess information: orv::pps::read_error: invalid "
         "remote process info: @pav.1"},
        {"@pav.1\nmsg::x\n", Kind::Server,
         "orv::pps::detail::assemble: Frame missing required msg/dat or res/id attributes:\n@pav.1\nmsg::x"},
        {"@pav\nmsg::x\ndat::y\n", Kind::Server, "orv::pps::detail::assemble: Missing required client identifier"},
        {"#@pav\n", Kind::Server,
         "orv::pps::detail::assemble: Received object state Truncated that is not supported by a pps server object "
         "in server mode"},
        {"#@pav\n", Kind::Client,
         "orv::pps::detail::assemble: Received object state Truncated that is not supported by a pps server object in "
         "client mode"},
        {"@pav\nid::1\n", Kind::Client, "Frame missing required msg/dat or res/id attributes"},
    };
    for (auto const& c : cases) {
        zel::slog::SlogCapture capture;
        EXPECT_FALSE(assemble(c.text, c.kind)) << c.text;
        EXPECT_TRUE(capture.contains(c.log)) << c.text;
    }
}

TEST(PpsAssembleTest, ServerFrames) {
    auto joined = assemble("+@pav.4.nlocal.p10.u20.g30.g31\n", Kind::Server);
    ASSERT_TRUE(joined);
    EXPECT_EQ(Object::State::Created, joined->m_state);
    EXPECT_EQ("pav", joined->m_name);
    EXPECT_EQ("4", joined->m_clientId);
    ASSERT_TRUE(joined->m_remoteProcess);
    EXPECT_EQ((std::vector<std::int32_t>{30, 31}), joined->m_remoteProcess->m_groups);

    auto request = assemble("@pav.4\nmsg::Hello\ndat:json:{}\nid::1\n", Kind::Server);
    ASSERT_TRUE(request);
    EXPECT_EQ(3u, request->m_attributes.size());
    auto reply = assemble("@pav.4\nres::Hello\nid::1\n", Kind::Server);
    EXPECT_TRUE(reply);
    EXPECT_TRUE(assemble("-@pav.4\n", Kind::Server));
    EXPECT_TRUE(assemble("|@pav\n", Kind::Server));
}

TEST(PpsAssembleTest, ClientFrames) {
    EXPECT_TRUE(assemble("@pav\nmsg::x\ndat::y\n", Kind::Client));
    EXPECT_TRUE(assemble("@pav\nres::x\nid::y\n", Kind::Client));
    EXPECT_TRUE(assemble("-@pav\n", Kind::Client));
    EXPECT_TRUE(assemble("+@pav\n", Kind::Client));
    EXPECT_TRUE(assemble("|@pav\n", Kind::Client));
}
