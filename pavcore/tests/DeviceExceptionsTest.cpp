// The device layer's exceptions and the application names of group ids.
#include "pavcore/device/exceptions.h"
#include "pavcore/device/getAppDname.h"
#include "platform/sysroot/sysroot.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <boost/filesystem/operations.hpp>
#include <cstdlib>

namespace {

using namespace pav::device;

TEST(DeviceExceptionsTest, WhatTextsAndHandlers) {
    EXPECT_STREQ(exception().what(), "pav::device::exception");
    EXPECT_STREQ(exception("x").what(), "pav::device::exception: x");
    EXPECT_STREQ(error().what(), "pav::device::error");
    try {
        throw invalid_format("x");
    } catch (error const& e) {
        EXPECT_STREQ(e.what(), "pav::device::invalid_format: x");
    }
    try {
        throw read_error("gone");
    } catch (exception const& e) {
        EXPECT_STREQ(e.what(), "pav::device::read_error: gone");
    }
    try {
        throw invalid_format("y");
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "pav::device::invalid_format: y");
    }
}

class AppDnameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv(zel::sysroot::environmentName, m_root.str().c_str(), 1);
        boost::filesystem::create_directories(m_root.path() / "apps/gid2app");
    }
    void TearDown() override { ::unsetenv(zel::sysroot::environmentName); }
    void link(std::string const& target, std::string const& name) {
        boost::filesystem::create_symlink(target, m_root.path() / "apps/gid2app" / name);
    }
    pav::testing::TempDir m_root;
};

TEST_F(AppDnameTest, LastElementOfTheLinkTarget) {
    link("/apps/sys.app.one.gYABgJYFHAzbeFMPCCpYWmtHAcA", "101");
    link("/apps/two/", "102");
    link("relative/three.testDev_3", "-7");
    EXPECT_EQ(getAppDname(101), "sys.app.one.gYABgJYFHAzbeFMPCCpYWmtHAcA");
    EXPECT_EQ(getAppDname(102), ".");
    EXPECT_EQ(getAppDname(-7), "three.testDev_3");
    EXPECT_EQ(getAppDname(103), "");
}

}  // namespace
