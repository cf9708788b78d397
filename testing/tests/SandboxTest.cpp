// A phone's sandbox, the one definition of a phone: what it lays out and the variables it gives
// each program, by its options; a sandbox kept from an earlier run keeps a user's own settings and
// gets the definition's anew; and the phonesandbox command prints the same variables as bash words.
#include "testing/phone/Sandbox.h"

#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/TestPaths.h"

#include <boost/filesystem/operations.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using pav::testing::readWhole;
using pav::testing::phone::Sandbox;

bool has(std::vector<std::string> const& variables, std::string const& variable) {
    return std::find(variables.begin(), variables.end(), variable) != variables.end();
}

// The value of the variable NAME, "" when there is none.
std::string valueOf(std::vector<std::string> const& variables, std::string const& name) {
    for (std::string const& variable : variables)
        if (variable.rfind(name + "=", 0) == 0) return variable.substr(name.size() + 1);
    return "";
}

TEST(SandboxTest, ANewSandboxHasWhatEveryPhoneHasAndWhatItsOptionsName) {
    pav::testing::TempDir top;
    Sandbox::Options options;
    options.pin = "0a0b0c0d";
    options.emailLink = top.file("email");
    options.runtime = top.file("run");
    options.serverCertificate = top.file("peer.der");
    options.webServices = 8123;
    options.webAuthority = top.file("ca");
    boost::filesystem::create_directories(options.webAuthority);
    options.identity = "a";
    options.addressBook = true;
    Sandbox sandbox(top.file("p"), options);
    sandbox.layOut();

    for (char const* folder : {"home/data", "app/native", "app/META-INF", "root/base", "root/apps/gid2app",
                               "root/accounts/1000/shared", "tmp", "log"})
        EXPECT_TRUE(boost::filesystem::is_directory(top.file(std::string("p/") + folder))) << folder;
    EXPECT_EQ("10.3.2.1\n", readWhole(top.file("p/root/etc/os.version")));
    EXPECT_NE(std::string::npos, readWhole(sandbox.manifestPath()).find("Package-Version: 1.4.0.27\n"));
    std::string const core = readWhole(sandbox.configPath("pavcore"));
    for (std::string const& line :
         {"fileTransfer.receive.group = " + Sandbox::receiveGroup() + "\n",
          "keynego.serverCertificate = " + top.file("peer.der") + "\n",
          std::string("channels.urlPrefix = https://127.0.0.1:8123/pavchannels/\n"),
          std::string("channels.hypeUrlPrefix = https://127.0.0.1:8123\n"),
          std::string("bus.urlPrefix = https://127.0.0.1:8123/pavuser/resources/\n"),
          std::string("channels.verifyCertificate = true\n"), std::string("bus.verifyCertificate = true\n")})
        EXPECT_NE(std::string::npos, core.find(line)) << line << core;
    EXPECT_EQ(std::string::npos, core.find("http://")) << core;
    // The platform trusts the web services' CA, where the core looks for what it trusts.
    EXPECT_TRUE(boost::filesystem::equivalent(top.file("ca"), sandbox.trustedCertificates()));
    // Its folders are the core's defaults, below the sysroot.
    EXPECT_EQ(std::string::npos, core.find("fileTransfer.transmit.directory")) << core;
    std::string const groups = readWhole(sandbox.configPath("wmgroups"));
    EXPECT_NE(std::string::npos, groups.find("data.dir = $HOME/data\n")) << groups;
    EXPECT_EQ(std::string::npos, groups.find("veridia.caPath")) << groups;
    EXPECT_NE(std::string::npos, readWhole(sandbox.addressBookPath()).find("\"displayName\": \"Ada Lake\""));

    std::vector<std::string> const zeld = sandbox.zeldVariables();
    EXPECT_TRUE(has(zeld, "ZEL_DEVICE_PIN=0a0b0c0d"));
    EXPECT_TRUE(has(zeld, "ZEL_EMAIL_ADDRESS=0a0b0c0d@example.org"));
    EXPECT_TRUE(has(zeld, "ZEL_RUNTIME_DIR=" + top.file("run")));
    EXPECT_EQ("", valueOf(zeld, "ZEL_COUNTRY"));
    std::vector<std::string> const services = sandbox.serviceVariables();
    EXPECT_TRUE(has(services, "HOME=" + sandbox.home()));
    EXPECT_TRUE(has(services, "ZEL_SYSROOT=" + sandbox.root()));
    EXPECT_NE(std::string::npos, valueOf(services, "ZEL_WMID_OUTCOMES").find(";pins:0a0b0c0d"));
    std::vector<std::string> const ui = sandbox.uiVariables();
    EXPECT_TRUE(has(ui, "TMPDIR=" + sandbox.temporary()));
    EXPECT_TRUE(has(ui, "ZEL_DEVICE_CONTACTS=" + sandbox.addressBookPath()));
    EXPECT_NE(std::string::npos, valueOf(ui, "ZEL_WMID_OUTCOMES").find("properties:eco-a,a@example.com,a,Zel"));
}

// A test's phone leaves what it does not ask for out: no address book, no identity answers, no
// e-mail account without a link.
TEST(SandboxTest, WhatNoOptionNamesAPhoneHasNot) {
    pav::testing::TempDir top;
    Sandbox sandbox(top.file("p"), Sandbox::Options());
    sandbox.layOut();
    EXPECT_FALSE(boost::filesystem::exists(sandbox.addressBookPath()));
    std::vector<std::string> all = sandbox.zeldVariables();
    for (auto const& more : {sandbox.serviceVariables(), sandbox.uiVariables()})
        all.insert(all.end(), more.begin(), more.end());
    for (char const* name : {"ZEL_EMAIL_LINK", "ZEL_EMAIL_ADDRESS", "ZEL_WMID_OUTCOMES", "ZEL_DEVICE_CONTACTS",
                             "ZEL_COUNTRY", "ZEL_WMIO_PEER"})
        EXPECT_EQ("", valueOf(all, name)) << name;
    EXPECT_EQ(std::string::npos, readWhole(sandbox.configPath("pavcore")).find("keynego.serverCertificate"));
    EXPECT_EQ(std::string::npos, readWhole(sandbox.configPath("pavcore")).find("channels."));
}

// A run's sandbox kept from an earlier run: a user's line stays; the definition's are written anew,
// those of an option now off gone.
TEST(SandboxTest, AKeptSandboxKeepsTheUsersLinesAndGetsTheDefinitionsAnew) {
    pav::testing::TempDir top;
    Sandbox::Options options;
    options.serverCertificate = "/old/peer.der";
    options.webServices = 8123;
    Sandbox(top.file("p"), options).layOut();
    Sandbox sandbox(top.file("p"), options);
    pav::testing::writeWhole(sandbox.configPath("pavcore"),
                             readWhole(sandbox.configPath("pavcore")) + "orvImSetupLogLevel = 6\n");
    options.serverCertificate = "/new/peer.der";
    options.webServices = 0;
    Sandbox again(top.file("p"), options);
    again.layOut();
    std::string const core = readWhole(again.configPath("pavcore"));
    EXPECT_NE(std::string::npos, core.find("orvImSetupLogLevel = 6\n")) << core;
    EXPECT_NE(std::string::npos, core.find("keynego.serverCertificate = /new/peer.der\n")) << core;
    EXPECT_EQ(std::string::npos, core.find("/old/peer.der")) << core;
    EXPECT_EQ(std::string::npos, core.find("channels.")) << core;
    // Each of the definition's lines once.
    EXPECT_EQ(core.find("fileTransfer.receive.group"), core.rfind("fileTransfer.receive.group")) << core;
    EXPECT_EQ(std::string::npos, core.find("bus.")) << core;
    // A test's phone reaches its web services later, as a run's does.
    boost::filesystem::create_directories(top.file("ca"));
    again.reachWebServices(8124, top.file("ca"));
    std::string const reached = readWhole(again.configPath("pavcore"));
    EXPECT_NE(std::string::npos, reached.find("channels.urlPrefix = https://127.0.0.1:8124/pavchannels/\n")) << reached;
    EXPECT_NE(std::string::npos, reached.find("keynego.serverCertificate = /new/peer.der\n")) << reached;
    EXPECT_TRUE(boost::filesystem::equivalent(top.file("ca"), again.trustedCertificates()));
    again.trustCloud("/cloud/ca");
    EXPECT_NE(std::string::npos, readWhole(again.configPath("wmgroups")).find("veridia.caPath = /cloud/ca\n"));
}

// What scripts/run evaluates: bash arrays of the very variables the sandbox gives, the e-mail
// address of another phone's user among them; what it cannot take is refused with its usage.
TEST(SandboxTest, TheCommandPrintsTheVariablesAsBashReadsThem) {
    pav::testing::TempDir top;
    std::string const command = pav::testing::buildDir() + "/testing/phonesandbox";
    std::string const printed = pav::testing::runProgram(
        {"bash", "-c",
         "eval \"$(\"$0\" --pin 0a0b0c0d --email-link \"$1\" --email-of ca978112 --country CA --identity a "
         "\"$2\")\" && printf '%s\\n' \"${zeld_variables[@]}\" -- \"${ui_variables[@]}\"",
         command, top.file("email's link"), top.file("p")});
    EXPECT_NE(std::string::npos, printed.find("ZEL_EMAIL_LINK=" + top.file("email's link") + "\n")) << printed;
    EXPECT_NE(std::string::npos, printed.find("ZEL_EMAIL_ADDRESS=ca978112@example.org\n")) << printed;
    EXPECT_NE(std::string::npos, printed.find("ZEL_COUNTRY=CA\n")) << printed;
    EXPECT_NE(std::string::npos, printed.find("--\nHOME=" + top.file("p") + "/home\n")) << printed;
    EXPECT_TRUE(boost::filesystem::exists(top.file("p/app/native/pavcore.cfg")));
    for (std::vector<std::string> const& refused : {std::vector<std::string>{"--bogus", "x", top.file("q")},
                                                    {"--web-services", "12x", top.file("q")},
                                                    {"--pin"},
                                                    {top.file("q"), top.file("r")}}) {
        std::vector<std::string> args{"bash", "-c", "\"$0\" \"$@\" 2>&1; echo \"status $?\"", command};
        args.insert(args.end(), refused.begin(), refused.end());
        std::string const answer = pav::testing::runProgram(args);
        EXPECT_NE(std::string::npos, answer.find("usage: phonesandbox")) << answer;
        EXPECT_NE(std::string::npos, answer.find("status 2")) << answer;
    }
    EXPECT_FALSE(boost::filesystem::exists(top.file("q")));
}

}  // namespace
