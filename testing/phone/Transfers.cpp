#include "testing/phone/Transfers.h"

#include "protocol/orv_im/ClientVersion.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Server.h"
#include "testing/phone/UiClient.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <cctype>
#include <fstream>
#include <iterator>
#include <random>

namespace pav::testing::phone {

namespace {

// Each "name": in the UI's list messages of the type, with where its value starts.
template <typename Each>
void forEachTold(UiClient& ui, std::string const& listType, std::string const& name, Each each) {
    std::string const type = "\"type\":\"" + listType + "\"";
    std::string const field = "\"" + name + "\":";
    for (std::string const& reply : ui.replies()) {
        if (reply.find(type) == std::string::npos) continue;
        for (auto at = reply.find(field); at != std::string::npos; at = reply.find(field, at + 1))
            each(reply, at + field.size());
    }
}

}  // namespace

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

std::string writeOutboxFile(Phone& phone, std::string const& name, std::string const& bytes) {
    std::string const outbox = phone.home() + "/tmp/transfer";
    boost::filesystem::create_directories(outbox);
    std::string const path = outbox + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string receiveFolder(Phone& phone) {
    std::string const folder = phone.home() + "/received";
    boost::filesystem::create_directories(folder);
    phone.addConfig(Service::Core, "fileTransfer.receive.directory = " + folder + "/\n");
    return folder;
}

std::string readFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string lastTold(UiClient& ui, std::string const& listType, std::string const& name) {
    std::string value;
    forEachTold(ui, listType, name, [&value](std::string const& reply, std::size_t at) {
        if (at < reply.size() && reply[at] == '"') value = reply.substr(at + 1, reply.find('"', at + 1) - at - 1);
    });
    return value;
}

long lastNumber(UiClient& ui, std::string const& listType, std::string const& name) {
    long value = 0;
    forEachTold(ui, listType, name, [&value](std::string const& reply, std::size_t at) {
        if (at < reply.size() && (std::isdigit(static_cast<unsigned char>(reply[at])) || reply[at] == '-'))
            value = std::stol(reply.substr(at));
    });
    return value;
}

void contactsTakingFiles(pav::testing::Script& script, Server& server, Phone& a, Phone& b) {
    script.step(
        "contacts, each on a client that takes any file",
        [&server, &a, &b] {
            auto const version = orv::orv_im::ClientVersion::Version10_0;
            ASSERT_TRUE(server.addContact(a, b, "N" + b.pin(), version));
            ASSERT_TRUE(server.addContact(b, a, "N" + a.pin(), version));
        },
        [&a, &b] {
            return a.ui(Service::Core).saw("\"type\":\"contact\"") && b.ui(Service::Core).saw("\"type\":\"contact\"");
        });
}

}  // namespace pav::testing::phone
