// The server program: it writes its certificate where it says, a zeld attaches to it, and it prints
// the phone coming and going until SIGTERM.
#include "testing/TempDir.h"
#include "testing/TestPaths.h"

#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string readFile(std::string const& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits up to 20 s for the condition.
template <class Condition>
bool eventually(Condition condition) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

pid_t startDriver(std::vector<std::string> arguments, std::string const& output) {
    std::string const program = pav::testing::buildDir() + "/testing/testserver";
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Standard output alone in the file: the log lines go to output + ".err".
    int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int errorFd = ::open((output + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fd, 1);
        ::dup2(errorFd, 2);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fd);
    ::close(errorFd);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(DriverTest, TellsOfAPhoneAndStopsOnSigterm) {
    pav::testing::TempDir dir;
    std::string const socket = dir.path().string() + "/peer.sock", output = dir.path().string() + "/out.txt";
    pid_t driver = startDriver({socket}, output);
    ASSERT_TRUE(eventually([&] { return readFile(output).find("certificate ") != std::string::npos; }))
        << readFile(output);
    EXPECT_EQ("listening on " + socket + "\ncertificate " + socket + ".der\n", readFile(output));
    std::string const der = readFile(socket + ".der");
    auto const* position = reinterpret_cast<unsigned char const*>(der.data());
    X509* certificate = d2i_X509(nullptr, &position, long(der.size()));
    EXPECT_TRUE(certificate);
    X509_free(certificate);

    ::setenv(zel::wmio::peer::environmentName, socket.c_str(), 1);
    ::setenv(zel::wmio::peer::pinEnvironmentName, "2A0000E5", 1);
    {
        pav::testing::ZeldProcess zeld;  // attaches at start
        ::unsetenv(zel::wmio::peer::environmentName);
        ::unsetenv(zel::wmio::peer::pinEnvironmentName);
        EXPECT_TRUE(eventually([&] { return readFile(output).find("phone 2A0000E5 attached\n") != std::string::npos; }))
            << readFile(output);
    }
    EXPECT_TRUE(eventually([&] { return readFile(output).find("phone 2A0000E5 gone\n") != std::string::npos; }))
        << readFile(output);
    ::kill(driver, SIGTERM);
    EXPECT_EQ(0, waitFor(driver)) << readFile(output);
    // Its own log stays off its output.
    EXPECT_EQ(std::string::npos, readFile(output).find("orv::")) << readFile(output);
}

TEST(DriverTest, WritesTheCertificateWhereItIsTold) {
    pav::testing::TempDir dir;
    std::string const socket = dir.path().string() + "/peer", output = dir.path().string() + "/out.txt",
                      file = dir.path().string() + "/server.der";
    pid_t driver = startDriver({"--no-contacts", "--certificate", file, socket}, output);
    ASSERT_TRUE(eventually([&] { return readFile(output).find("certificate ") != std::string::npos; }))
        << readFile(output);
    EXPECT_NE(std::string::npos, readFile(output).find("certificate " + file + "\n"));
    EXPECT_FALSE(readFile(file).empty());
    ::kill(driver, SIGINT);
    EXPECT_EQ(0, waitFor(driver)) << readFile(output);
}

TEST(DriverTest, WantsASocket) {
    pav::testing::TempDir dir;
    ::unsetenv(zel::wmio::peer::environmentName);
    std::string const output = dir.path().string() + "/out.txt";
    EXPECT_EQ(2, waitFor(startDriver({}, output)));
    for (std::vector<std::string> const& arguments :
         {std::vector<std::string>{"a", "b"}, {"--contacts", "a"}, {"a", "--certificate"}})
        EXPECT_EQ(2, waitFor(startDriver(arguments, output)));
    // The certificate is written before the server listens: it goes where it can.
    EXPECT_EQ(1, waitFor(startDriver({"--certificate", dir.path().string() + "/peer.der",
                                      dir.path().string() + "/no/such/folder/peer.sock"},
                                     output)));
    EXPECT_NE(std::string::npos, readFile(output + ".err").find("testserver: listen on ")) << readFile(output + ".err");
}
