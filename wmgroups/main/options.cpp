#include "wmgroups/main/options.h"

#include "runtime/main/oct.h"

#include <boost/program_options/value_semantic.hpp>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace tuq::main {

namespace {

namespace po = boost::program_options;
using orv::main::oct;

enum class Type { String, Unsigned, Bool, Path, Mode, List, Ms64 };

struct Key {
    char const* name;
    Type type;
    // As written in a file; list entries separated by "\n".
    char const* value;
};

// Declaration order is the order of this table.
Key const keys[] = {
    {"core.defaultGuid", Type::String, "PAV_P2P"},
    {"core.serverKey", Type::String, "4+Q+4"},
    {"core.forcedGuid", Type::String, ""},
    {"core.maxGroups", Type::Unsigned, "30"},
    {"core.maxMembersPerGroup", Type::Unsigned, "30"},
    {"core.ignoreServiceReady", Type::Bool, "false"},
    {"core.ignoreDatabaseMismatch", Type::Bool, "false"},
    {"core.debugCommands", Type::Bool, "false"},
    {"core.clientVersion", Type::Unsigned, "2"},
    {"core.manifest.path", Type::Path, "$HOME/../app/META-INF/MANIFEST.MF"},
    {"data.dir", Type::Path, "$HOME"},
    {"database.filename", Type::String, "wmgroups.db"},
    {"database.mode", Type::Mode, "0600"},
    {"qmt.reopenDelay", Type::Unsigned, "60"},
    {"qmt.error", Type::List, "Disabled\nMfhServiceBlocked"},
    {"qmt.service_book.create", Type::Bool, "true"},
    {"qmt.service_book.initialRetryDelay", Type::Unsigned, "5"},
    {"qmt.service_book.maxRetryDelay", Type::Unsigned, "3600"},
    {"qmt.service_book.mode", Type::Mode, "0640"},
    {"qmt.service_book.guid", Type::List, "PAV_P2P"},
    {"veridia.verifyPeer", Type::Bool, "true"},
    {"veridia.curlTimeout", Type::Unsigned, "900"},
    {"veridia.caPath", Type::String, ""},
    {"veridia.userAgent", Type::String, "wmgroups/1.0"},
    {"veridia.cipherList", Type::String, "HIGH:!aNULL:!eNULL:!SRP:!SSLv2"},
    {"veridia.quartoUrl", Type::String, "https://attributes.invalid/quarto/device/GetAppAttrs/581604916385120758"},
    {"photo.dirmode", Type::Mode, "0711"},
    {"photo.filemode", Type::Mode, "0644"},
    {"pps.tuq.path", Type::Path, "/pps/services/wmgroups/tuq"},
    {"pps.tuq.mode", Type::Mode, "0660"},
    {"pps.private.dir", Type::Path, "$HOME/../pps"},
    {"pps.proxy.name", Type::String, "proxy"},
    {"pps.profile.path", Type::String, "/pps/services/pavcore/profile"},
    {"pps.navigatorstate.path", Type::Path, "/pps/services/navigator/state"},
    {"pps.radio.path", Type::Path, "/pps/services/cellular/radioctrl/status_public"},
    {"pps.network.path", Type::Path, "/pps/services/networking/status_public"},
    {"pim.email", Type::Path, "/pps/services/pim/pav/email"},
    {"connections.maxUnackedRetries", Type::Unsigned, "5"},
    {"connections.maxAckedRetries", Type::Unsigned, "5"},
    {"connections.unackedRetryTimeout", Type::Ms64, "7200000"},
    {"connections.unsentRetryTimeout", Type::Ms64, "120000"},
    {"connections.sentQMTRetryTimeout", Type::Ms64, "7200000"},
    {"connections.ackedTUQDRetryTimeout", Type::Ms64, "86400000"},
    {"connections.ackedTUQKRetryTimeout", Type::Ms64, "604800000"},
    {"connections.sentQMTProxyRetryTimeout", Type::Ms64, "900000"},
    {"connections.sentVeridiaRetryTimeout", Type::Ms64, "900000"},
    {"image.maxSourcePictureSize", Type::Unsigned, "20971520"},
    {"image.maxUploadPictureSize", Type::Unsigned, "204800"},
    {"image.maxUploadPictureDimension", Type::Unsigned, "1280"},
    {"image.maxUploadPictureQuality", Type::Unsigned, "40"},
    {"image.maxAvatarPictureSize", Type::Unsigned, "40960"},
    {"image.maxAvatarPictureDimension", Type::Unsigned, "341"},
    {"image.maxAvatarPictureQuality", Type::Unsigned, "100"},
    {"image.minAvatarPictureQuality", Type::Unsigned, "50"},
    {"image.maxThumbnailPictureSize", Type::Unsigned, "32768"},
    {"image.maxThumbnailPictureQuality", Type::Unsigned, "40"},
    {"image.maxTinyThumbnailDimension", Type::Unsigned, "253"},
};

std::vector<std::string> split(char const* text) {
    std::vector<std::string> values;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) values.push_back(line);
    return values;
}

po::value_semantic* semantic(Key const& key) {
    std::string const text = key.value;
    switch (key.type) {
    case Type::String: return po::value<std::string>()->default_value(text);
    case Type::Path: return po::value<std::string>()->default_value(text);
    case Type::Unsigned: return po::value<unsigned>()->default_value(static_cast<unsigned>(std::stoul(text)));
    case Type::Bool: return po::value<bool>()->default_value(text == "true");
    case Type::Mode:
        return po::value<oct<unsigned>>()->default_value(
            oct<unsigned>(static_cast<unsigned>(std::stoul(text, nullptr, 8))));
    case Type::List: return po::value<std::vector<std::string>>()->default_value(split(key.value), "");
    case Type::Ms64: return po::value<std::uint64_t>()->default_value(std::stoull(text));
    }
    return nullptr;
}

}  // namespace

void declareOptions(po::options_description& group) {
    for (Key const& key : keys) group.add_options()(key.name, semantic(key));
}

std::size_t optionCount() { return sizeof keys / sizeof keys[0]; }

}  // namespace tuq::main
