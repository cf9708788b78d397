#include "pavcore/main/options.h"

#include "pavcore/core/data/ContactKey.h"
#include "platform/sysroot/sysroot.h"
#include "runtime/main/oct.h"

#include <boost/filesystem/path.hpp>
#include <boost/program_options/value_semantic.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace pav::main {

namespace {

namespace po = boost::program_options;
using boost::filesystem::path;
using orv::main::oct;

enum class Type { Int, Unsigned, Bool, String, Path, Octal, Strings, Paths };

struct Key {
    char const* name;
    Type type;
    // The default as written in a file; the entries of a list are separated by "\n". None for
    // the contacts' key salt, whose default the data store holds and help does not show.
    char const* value;
    // The default's absolute entries are the phone's fixed paths: they are found below the sysroot
    // ($ZEL_SYSROOT). A value a file gives is taken as it is.
    bool fixedPaths = false;
};

// Declaration order is the order of this table.
Key const keys[] = {
    {"orvImSetupLogLevel", Type::Int, "7"},
    {"database.master.filename", Type::Path, "master.db"},
    {"database.master.mode", Type::Octal, "0600"},
    {"database.master.config.maxConversations", Type::Unsigned, "2000"},
    {"database.master.config.maxMessages", Type::Unsigned, "10000"},
    {"database.master.config.maxParticipants", Type::Unsigned, "250"},
    {"database.master.config.maxRegisteredApps", Type::Unsigned, "500"},
    {"database.master.config.maxContacts", Type::Unsigned, "2000"},
    {"core.defaultGuid", Type::String, "PAV_P2P"},
    {"core.forcedGuid", Type::String, ""},
    {"core.manifest.path", Type::Path, "$HOME/../app/META-INF/MANIFEST.MF"},
    {"avatar.requestResendDelay", Type::Unsigned, "30"},
    {"avatar.requestTtl", Type::Unsigned, "86400"},
    {"avatar.maxSize", Type::Unsigned, "60000"},
    {"avatar.path", Type::Path, "avatar"},
    {"avatar.mode", Type::Octal, "0600"},
    {"pps.dir", Type::Path, "/pps/services/pavcore/"},
    {"pps.private.dir", Type::Path, "$HOME/../pps/"},
    {"pps.pav.name", Type::Path, "pav"},
    {"pps.pav.mode", Type::Octal, "0660"},
    {"pps.pav.deltaBufferSize", Type::Unsigned, "2048"},
    {"pps.pav.readsPerSpin", Type::Unsigned, "15"},
    {"pps.proxy.name", Type::Path, "proxy"},
    {"pps.proxy.mode", Type::Octal, "0600"},
    {"pps.proxy.deltaBufferSize", Type::Unsigned, "2048"},
    {"pps.platform.name", Type::Path, "platform"},
    {"pps.platform.mode", Type::Octal, "0660"},
    {"pps.platform.deltaBufferSize", Type::Unsigned, "2048"},
    {"pps.profile.name", Type::Path, "profile"},
    {"pps.profile.mode", Type::Octal, "0660"},
    {"pps.internal.name", Type::Path, "internal"},
    {"pps.internal.mode", Type::Octal, "0660"},
    {"pps.internal.deltaBufferSize", Type::Unsigned, "2048"},
    {"pim.email.path", Type::Path, "/pps/services/pim/pav/email"},
    {"pim.email.deltaBufferSize", Type::Unsigned, "2048"},
    // Transport sockets and service book.
    {"qmt.reopenDelay", Type::Unsigned, "60"},
    {"qmt.resendTextMessagesOnWmioRouteFailure", Type::Bool, "false"},
    {"qmt.service_book.create", Type::Bool, "true"},
    {"qmt.service_book.initialRetryDelay", Type::Unsigned, "5"},
    {"qmt.service_book.maxRetryDelay", Type::Unsigned, "3600"},
    {"qmt.service_book.mode", Type::Octal, "0640"},
    {"qmt.service_book.guid", Type::Strings, "PAV_P2P\nPAV_P2P_TPA"},
    {"qmt.ORV_IM.maxQueueSize", Type::Unsigned, "10000"},
    {"qmt.ORV_IM.maxQueueByteSize", Type::Unsigned, "2097152"},
    {"qmt.ORV_IM.maxWindowSize", Type::Unsigned, "10"},
    {"qmt.ORV_IM.windowTimeout", Type::Unsigned, "5000"},
    {"qmt.ORV_IM.initialBackoff", Type::Unsigned, "5"},
    {"qmt.ORV_IM.maxBackoff", Type::Unsigned, "1800"},
    {"qmt.ORV_IM.receiveBufferSize", Type::Unsigned, "196608"},
    {"qmt.ORV_IM.sendBufferSize", Type::Unsigned, "65536"},
    {"qmt.CMIME.maxQueueSize", Type::Unsigned, "100"},
    {"qmt.CMIME.maxQueueByteSize", Type::Unsigned, "524288"},
    {"qmt.CMIME.maxWindowSize", Type::Unsigned, "10"},
    {"qmt.CMIME.windowTimeout", Type::Unsigned, "5000"},
    {"qmt.CMIME.initialBackoff", Type::Unsigned, "5"},
    {"qmt.CMIME.maxBackoff", Type::Unsigned, "1800"},
    {"qmt.CMIME.receiveBufferSize", Type::Unsigned, "131072"},
    {"qmt.CMIME.sendBufferSize", Type::Unsigned, "65536"},
    {"qmt.CMIME.experimentalEp2pAddressing", Type::Bool, "false"},
    {"keynego.publicKeyTolerance", Type::Unsigned, "18000"},
    // File transfer.
    {"fileTransfer.maxConcurrentTransfers", Type::Unsigned, "100"},
    {"fileTransfer.offeredTimeout", Type::Unsigned, "3600"},
    {"fileTransfer.progressingTimeout", Type::Unsigned, "3600"},
    {"fileTransfer.staging.directory", Type::Path, "fileTransfer/"},
    {"fileTransfer.staging.mode", Type::Octal, "0700"},
    {"fileTransfer.transmit.directory", Type::Paths,
     "/accounts/1000/shared/!\n/accounts/1000/removable/\n/accounts/1000/invoke/sys.pav.sharehandler/\n"
     "$HOME/tmp/transfer/",
     true},
    {"fileTransfer.transmit.mode", Type::Octal, "0400"},
    {"fileTransfer.transmit.maxSize", Type::Unsigned, "6291456"},
    {"fileTransfer.transmit.maxWMOSVcardSize", Type::Unsigned, "15"},
    {"fileTransfer.transmit.picture.sourceMaxSize", Type::Unsigned, "20971520"},
    {"fileTransfer.receive.directory", Type::Paths,
     "/accounts/1000/shared/downloads/\n/accounts/1000/shared/!\n/accounts/1000/removable/", true},
    {"fileTransfer.receive.group", Type::String, "1000_shared"},
    {"fileTransfer.receive.mode", Type::Octal, "0660"},
    {"fileTransfer.receive.maxSize", Type::Unsigned, "6291456"},
    {"fileTransfer.receive.auto.directory", Type::Path, "files/"},
    {"fileTransfer.receive.auto.directory.mode", Type::Octal, "0711"},
    {"fileTransfer.receive.auto.mode", Type::Octal, "0644"},
    {"fileTransfer.receive.auto.maxSize", Type::Unsigned, "196608"},
    {"fileTransfer.receive.picture.maxSmallSize", Type::Unsigned, "65536"},
    // Server link timing, application platform, HTTP and the web services.
    {"server.retryDelay", Type::Unsigned, "300"},
    {"server.reconnectDelay", Type::Unsigned, "3600"},
    {"server.clientStatusSendDelay", Type::Unsigned, "86400"},
    {"server.clientStatusRetryDelay", Type::Unsigned, "3600"},
    {"platform.registrationRetryInterval", Type::Unsigned, "300"},
    {"http.maxCachedConnections", Type::Unsigned, "10"},
    {"bus.urlPrefix", Type::String, "https://pav.example.net/pavuser/resources/"},
    {"bus.responseTimeout", Type::Unsigned, "30"},
    {"bus.maxResponseSize", Type::Unsigned, "524288"},
    {"bus.verifyCertificate", Type::Bool, "true"},
    {"channels.directory", Type::Path, "channels/"},
    {"channels.directory.mode", Type::Octal, "0711"},
    {"channels.files.mode", Type::Octal, "0644"},
    {"channels.urlPrefix", Type::String, "https://pav.example.net/pavchannels/"},
    {"channels.hypeUrlPrefix", Type::String, "https://hype.example.net"},
    {"channels.responseTimeout", Type::Unsigned, "30"},
    {"channels.maxResponseSize", Type::Unsigned, "524288"},
    {"channels.maxCachedPosts", Type::Unsigned, "30"},
    {"channels.verifyCertificate", Type::Bool, "true"},
    {"channels.maxImageSize", Type::Unsigned, "204800"},
    {"channels.maxRecentChannelPosts", Type::Unsigned, "200"},
    // The source JID of what the user sends as a channel's owner.
    {"channels.serviceJid", Type::String, "channels@pav.service"},
    {"push.appId", Type::String, "362-5qwz8e07t4Xu15m3kPvha9n6gb9x7ys0j4tc"},
    {"push.invokeTargetKey", Type::String, "sys.service.pav.pavcore.push"},
    {"push.ppgUrl", Type::String, "http://push.example.net"},
    // Settings of this deployment: the salt of the contacts' key, and the key-negotiation
    // server's certificate (a file; none by default).
    {"core.contactKeySalt", Type::String, nullptr},
    // The promoted-content service's shared secret; none: built in.
    {"channels.hypeSharedSecret", Type::String, nullptr},
    {"keynego.serverCertificate", Type::Path, ""},
    // The server transport key's stored form (a private file of the service's user); none: built in.
    {"qmt.serverKeyFile", Type::Path, ""},
};

template <typename T>
std::vector<T> split(char const* text, bool fixedPaths = false) {
    std::vector<T> values;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        values.emplace_back(fixedPaths && !line.empty() && line.front() == '/' ? zel::sysroot::path(line) : line);
    return values;
}

po::value_semantic* semantic(Key const& key) {
    if (!key.value) return po::value<std::string>()->default_value(data::ContactKey::defaultSalt, "(built in)");
    std::string const text = key.value;
    switch (key.type) {
    case Type::Int: return po::value<int>()->default_value(std::stoi(text));
    case Type::Unsigned: return po::value<unsigned int>()->default_value(static_cast<unsigned>(std::stoul(text)));
    case Type::Bool: return po::value<bool>()->default_value(text == "true");
    case Type::String: return po::value<std::string>()->default_value(text);
    case Type::Path: return po::value<path>()->default_value(path(text));
    case Type::Octal:
        return po::value<oct<unsigned int>>()->default_value(
            oct<unsigned int>(static_cast<unsigned>(std::stoul(text, nullptr, 8))));
    case Type::Strings: return po::value<std::vector<std::string>>()->default_value(split<std::string>(key.value), "");
    case Type::Paths: return po::value<std::vector<path>>()->default_value(split<path>(key.value, key.fixedPaths), "");
    }
    return nullptr;
}

}  // namespace

void declareOptions(po::options_description& group) {
    for (Key const& key : keys) group.add_options()(key.name, semantic(key));
}

std::size_t optionCount() { return sizeof keys / sizeof keys[0]; }

}  // namespace pav::main
