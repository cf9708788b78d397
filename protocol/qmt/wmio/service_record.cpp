#include "protocol/qmt/wmio/service_record.h"

#include "platform/wmio/keyIds.h"
#include "platform/wmio/keystore.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/Permissions.h"
#include "runtime/os/ScopedTimer.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/File.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/Path.h"
#include "runtime/pps/exceptions.h"

#include <boost/filesystem/operations.hpp>
#include <cerrno>
#include <memory>

namespace orv::qmt::wmio::service_record {

namespace {

constexpr char const* logPrefix = "orv::qmt::service_record: ";

}  // namespace

int remove(std::string const& contentType, std::string const& directory) {
    namespace fs = boost::filesystem;
    std::string const prefix = contentType + ".";
    boost::system::error_code error;
    fs::directory_iterator it(directory, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string const name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        ORV_LOG(6) << logPrefix << "Removing " << it->path().string();
        fs::remove(it->path(), error);
        if (error) break;
    }
    return error ? error.value() : 0;
}

int create(std::string const& contentType, std::string const& guid, std::uint32_t cm, std::uint32_t em,
           os::Permissions const& permissions, std::string const& directory) {
    pps::Object object;
    object.add(std::make_unique<pps::Attribute>("cid", contentType));
    object.add(std::make_unique<pps::Attribute>("cm", pps::Attribute::Encoding::n, std::to_string(cm)));
    object.add(std::make_unique<pps::Attribute>("em", pps::Attribute::Encoding::n, std::to_string(em)));
    object.add(std::make_unique<pps::Attribute>("suid", guid));
    std::string const path = directory + contentType + "." + guid;
    try {
        pps::Path const ppsPath(path);
        pps::File file(ppsPath, pps::File::Mode::ReadWrite, permissions, pps::ConnectionOptions());
        if (!file.write(object)) return errno;
    } catch (pps::invalid_path const&) {
        return EINVAL;
    } catch (pps::open_error const& e) {
        return e.code();
    }
    ORV_LOG(6) << logPrefix << "Created " << path;
    return 0;
}

std::string scramble(std::string const& bytes) {
    namespace key = zel::wmio::keyId;
    std::string out(bytes);
    std::uint64_t x = key::scrambleSeed;
    for (char& byte : out) {
        byte = char(std::uint8_t(byte) ^ std::uint8_t(x & 0xFF));
        x = x * key::scrambleMultiplier % key::scrambleModulus;
    }
    return out;
}

KeyResult addKey(std::string const& keyName, unsigned char const* stored, std::size_t length) {
    std::string const key = scramble(std::string(reinterpret_cast<char const*>(stored), length));
    if (key.empty() || key.find('\0', 1) == std::string::npos) return {false, zel::keystore::resultBadKey};
    int removed;
    {
        os::ScopedTimer timer("ce_keystore_remove_symmetrickey");
        removed = ce_keystore_remove_symmetrickey(0, key.c_str() + 1, 3);
    }
    if (removed != zel::keystore::resultOk && removed != zel::keystore::resultNotFound) return {false, removed};
    int added;
    {
        os::ScopedTimer timer("ce_keystore_add_symmetrickey");
        added = ce_keystore_add_symmetrickey(keyName.c_str(), reinterpret_cast<unsigned char const*>(key.data()),
                                             key.size(), 0, -1, -1, 0, 0);
    }
    return {added == zel::keystore::resultOk, added};
}

}  // namespace orv::qmt::wmio::service_record
