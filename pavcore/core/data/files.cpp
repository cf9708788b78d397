#include "pavcore/core/data/files.h"

#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/Permissions.h"
#include "runtime/string/base64.h"

#include <openssl/evp.h>
#include <boost/filesystem/operations.hpp>
#include <boost/system/error_code.hpp>

#include <sys/stat.h>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

namespace fs = boost::filesystem;

namespace pav::data::files {

namespace {

fs::path withoutTrailingSeparator(fs::path const& path) {
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return fs::path(text);
}

// The names come from the callers' constants; this keeps anything else out of the statement.
bool isIdentifier(std::string const& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

bool parseId(std::string const& name, long long& id) {
    if (name.empty()) {
        return false;
    }
    std::string::size_type digits = (name[0] == '+' || name[0] == '-') ? 1 : 0;
    if (digits == name.size()) {
        return false;
    }
    for (auto i = digits; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return false;
        }
    }
    errno = 0;
    id = std::strtoll(name.c_str(), nullptr, 10);
    return errno != ERANGE;
}

bool digest(EVP_MD const* md, std::string const& text, unsigned char* out, unsigned* length) {
    return EVP_Digest(text.data(), text.size(), out, length, md, nullptr) == 1;
}

}  // namespace

namespace detail {

bool isProtectedPath(fs::path const& path) {
    if (path.empty()) {
        return true;
    }
    boost::system::error_code error;
    fs::path target = fs::absolute(withoutTrailingSeparator(path)).lexically_normal();
    fs::path canonical = fs::weakly_canonical(target, error);
    if (!error) {
        target = canonical;
    }
    target = withoutTrailingSeparator(target);
    if (target == fs::path("/") || target.empty()) {
        return true;
    }
    char const* home = std::getenv("HOME");
    if (home && *home) {
        fs::path homePath = withoutTrailingSeparator(fs::absolute(fs::path(home)).lexically_normal());
        fs::path canonicalHome = fs::weakly_canonical(homePath, error);
        if (!error) {
            homePath = withoutTrailingSeparator(canonicalHome);
        }
        if (target == homePath) {
            return true;
        }
    }
    return false;
}

}  // namespace detail

void recreateDirectory(fs::path const& path, orv::os::Permissions const& permissions) {
    ORV_LOG(5) << "pav::data::files: (Re-)creating data directory=" << path.string() << " with " << permissions;
    fs::path const target = withoutTrailingSeparator(path);
    if (detail::isProtectedPath(target)) {
        ORV_LOG(2) << "pav::data::files: Can't remove existing conflicting channels data path=" << path.string()
                   << ": refusing to remove a protected directory";
        throw fs::filesystem_error("Can't remove old conflicting path", path,
                                   boost::system::errc::make_error_code(boost::system::errc::operation_not_permitted));
    }
    boost::system::error_code error;
    fs::remove_all(target, error);
    if (error && error.value() != ENOENT) {
        ORV_LOG(2) << "pav::data::files: Can't remove existing conflicting channels data path=" << path.string() << ": "
                   << error.message();
        throw fs::filesystem_error("Can't remove old conflicting path", path, error);
    }
    if (::mkdir(target.c_str(), permissions.m_mode) != 0 || !permissions.applyToPath(target.string())) {
        int const code = errno;
        ORV_LOG(2) << "pav::data::files: Can't create channels data directory=" << path.string() << ": "
                   << std::strerror(code);
        throw fs::filesystem_error("Can't create channels data directory", path,
                                   boost::system::error_code(code, boost::system::system_category()));
    }
}

void createAutoReceiveDirectory(fs::path const& path, orv::os::Permissions const& permissions) {
    boost::system::error_code error;
    if (fs::status(path, error).type() == fs::directory_file) {
        if (!permissions.applyToPath(path.string())) {
            int const code = errno;
            ORV_LOG(2) << "pav::data::files: Can't create autoReceiveDirectory=" << path.string() << ": "
                       << std::strerror(code);
            throw fs::filesystem_error("Can't set permissions on directory", path,
                                       boost::system::error_code(code, boost::system::system_category()));
        }
        return;
    }
    recreateDirectory(path, permissions);
}

void removeOrphans(db::MasterDb& database, std::string const& table, std::string const& idColumn,
                   fs::path const& directory) {
    if (!isIdentifier(table) || !isIdentifier(idColumn)) {
        ORV_LOG(2) << "pav::data::files: Error retrieving all " << table << " ids: invalid table or column name";
        return;
    }
    if (detail::isProtectedPath(directory)) {
        ORV_LOG(2) << "pav::data::files: Can't check for orphan " << table
                   << " files or directories: refusing to clean protected directory=" << directory.string();
        return;
    }
    std::set<long long> ids;
    try {
        orv::db::CachedStatement statement(database.m_database, "select " + idColumn + " from " + table);
        orv::db::Executor executor(statement);
        while (executor.nextRow()) {
            ids.insert(executor.getInt64());
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::files: Error retrieving all " << table << " ids: " << e.what();
        return;
    }
    try {
        for (fs::directory_iterator it(directory), end; it != end; ++it) {
            long long id = 0;
            if (parseId(it->path().filename().string(), id) && ids.count(id)) {
                continue;
            }
            ORV_LOG(4) << "pav::data::files: Removing orphaned " << table << " directory=" << it->path().string();
            boost::system::error_code error;
            fs::remove_all(it->path(), error);
            if (error && error.value() != ENOENT) {
                ORV_LOG(3) << "pav::data::files: Can't remove " << it->path().string() << ": " << error.message();
            }
        }
    } catch (fs::filesystem_error const& e) {
        ORV_LOG(2) << "pav::data::files: Can't check for orphan " << table << " files or directories: " << e.what();
    }
}

std::string hashName(std::string const& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (!digest(EVP_sha1(), text, md, &length) || length < 4) {
        return std::string();
    }
    std::uint32_t const value = (std::uint32_t(md[0]) << 24) | (std::uint32_t(md[1]) << 16) |
                                (std::uint32_t(md[2]) << 8) | std::uint32_t(md[3]);
    return std::to_string(static_cast<std::int32_t>(value));
}

bool generateHandle(long long first, long long second, std::string& handle) {
    std::string const text = std::to_string(first) + "/" + std::to_string(second);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (!digest(EVP_sha256(), text, md, &length)) {
        return false;
    }
    return orv::string::base64::encodeRange(handle, reinterpret_cast<char const*>(md),
                                            reinterpret_cast<char const*>(md) + length);
}

}  // namespace pav::data::files
