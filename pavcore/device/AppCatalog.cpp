#include "pavcore/device/AppCatalog.h"

#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/device/exceptions.h"
#include "pavcore/device/isPlainAppName.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/File.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/exceptions.h"

#include <unistd.h>
#include <boost/filesystem/path.hpp>

namespace pav::device {

namespace {

using orv::json::parser::Value;
using JsonObject = orv::json::parser::Object;
using json_error = orv::json::parser::exception;

char const* const prefix = "pav::device::AppCatalog";
std::string const bazaarlyPrefix = "source::Bazaarly,";

orv::os::Permissions permissions() { return orv::os::Permissions(0640, getuid(), getgid()); }

int gidOf(JsonObject const& record) { return record.get("gid").asScalar().asInt32(); }

std::string compact(Value const& value) {
    std::string text;
    value.write(text);
    return text;
}

// A string, or an object's "default" string.
std::string stringOrDefault(Value const& value) {
    if (value.isObject()) return value.asObject().get("default").asString();
    return value.asString();
}

// The manifest's sections.
orv::json::parser::Array const& sectionsOf(JsonObject const& record) {
    return record.get("_").asObject().get("sections").asArray();
}

// The icon text would leave the application's public folder.
bool leavesFolder(std::string const& relative) {
    std::size_t start = 0;
    for (;;) {
        std::size_t end = relative.find('/', start);
        if (relative.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0 &&
            (end == std::string::npos ? relative.size() - start : end - start) == 2)
            return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

}  // namespace

AppCatalog::AppInfo::AppInfo(int gid, std::string name, std::string vendor, std::string version, std::string packageId,
                             boost::optional<std::string> bazaarlyId, std::string iconPath, bool isOrvInternalApp,
                             bool iconRequired)
    : gid(gid),
      name(std::move(name)),
      vendor(std::move(vendor)),
      version(std::move(version)),
      packageId(std::move(packageId)),
      bazaarlyId(std::move(bazaarlyId)),
      iconPath(std::move(iconPath)),
      isOrvInternalApp(isOrvInternalApp) {
    prv_validate(iconRequired);
}

void AppCatalog::AppInfo::prv_validate(bool iconRequired) const {
    std::string const where = "AppCatalog::AppInfo::prv_validate: ";
    if (name.empty() || vendor.empty() || version.empty())
        throw invalid_format(where + "Missing name, vendor, or version for gid=" + std::to_string(gid));
    if (iconRequired && iconPath.empty())
        throw invalid_format(where + "Invalid path to the app icon for gid=" + std::to_string(gid));
    if (!(bazaarlyId && !bazaarlyId->empty()) && packageId.empty())
        throw invalid_format(where + "Missing packageId for gid=" + std::to_string(gid));
}

AppCatalog::AppCatalog(db::MasterDb& database, AppsChanged const& appsChanged, orv::io::AsyncLoop& loop,
                       DnameOf const& dnameOf, orv::pps::Path const& catalogue, std::string const& appsDirectory)
    : Connection(loop, catalogue, orv::pps::File::Mode::Read, permissions(), orv::pps::ConnectionOptions()),
      m_database(database),
      m_appsChanged(appsChanged),
      m_dnameOf(dnameOf),
      m_catalogue(catalogue),
      m_appsDirectory(appsDirectory) {
    // Catalogue frames are large: their raw text is never built for the log.
    setFrameLogLevel(8);
}

std::unique_ptr<orv::pps::Object> AppCatalog::prv_readCatalogue() const {
    orv::pps::File file(m_catalogue, orv::pps::File::Mode::Read, permissions(), orv::pps::ConnectionOptions());
    file.setFrameLogLevel(8);
    // A plain read gives the whole object; a further read would wait for its next change.
    return file.read();
}

std::string AppCatalog::prv_bazaarlyId(JsonObject const& record, int gid) const {
    auto extras = record.find("extras");
    if (extras == record.end()) return std::string();
    std::string const text = extras->value->asString();
    if (text.empty()) {
        ORV_LOG(6) << prefix << ": extras field is empty in the app record for gid=" << gid;
        return std::string();
    }
    if (text.compare(0, bazaarlyPrefix.size(), bazaarlyPrefix) != 0) {
        ORV_LOG(6) << prefix << ": Bazaarly info for gid=" << gid << " is not present";
        return std::string();
    }
    std::size_t const marker = text.find(",dat::{", bazaarlyPrefix.size() - 1);
    if (marker == std::string::npos) {
        ORV_LOG(6) << prefix << ": Bazaarly info for gid=" << gid << " is present, but the dat attribute is missing.";
        return std::string();
    }
    std::size_t const open = marker + 6;
    std::size_t const close = text.find('}', open);
    if (close == std::string::npos) return std::string();
    std::string const dat = text.substr(open, close - open + 1);
    ORV_LOG(6) << prefix << ": Parsing Bazaarly dat=" << dat;
    try {
        Value const parsed(dat);
        std::string id = parsed.asObject().get("contentID").asString();
        if (id.empty()) {
            std::string whole;
            record.write(whole);
            ORV_LOG(2) << prefix << ": Bazaarly information for gid=" << gid
                       << " has an empty BazaarlyId; appRecord=" << whole;
        }
        return id;
    } catch (json_error const& e) {
        std::string whole;
        record.write(whole);
        ORV_LOG(2) << prefix << ": Error parsing Bazaarly info: " << e.what() << "; appRecord=" << whole;
        return std::string();
    }
}

std::string AppCatalog::prv_iconPath(JsonObject const& record, int gid) const {
    std::string const marked =
        std::string(prefix) + ": Could not find app icon file path for gid=" + std::to_string(gid);
    try {
        Value const* value = nullptr;
        for (Value const& section : sectionsOf(record)) {
            JsonObject const& s = section.asObject();
            if (s.get("kind").asString() == "Entry-Point") {
                value = &s.get("_").asObject().get("attributes").asObject().get("Entry-Point-Icon");
                break;
            }
        }
        if (!value) {
            ORV_LOG(2) << marked << ": Reached end of app record";
            return std::string();
        }
        std::string text = stringOrDefault(*value);
        text = text.substr(0, text.find(':'));
        if (std::size_t open = text.find('{'); open != std::string::npos) {
            std::size_t const close = text.find('}', open);
            if (close == std::string::npos) {
                ORV_LOG(2) << marked
                           << ": Entry-Point-Icon attribute was malformed (while parsing out dimensions prefix): "
                           << compact(*value);
                return std::string();
            }
            text = text.substr(close + 1);
        }
        if (text.empty()) {
            ORV_LOG(2) << marked << ": Entry-Point-Icon attribute was malformed (empty icon path): " << compact(*value);
            return std::string();
        }
        // The icon is read by path and shown to others: it must be a file of the application's own
        // public folder.
        std::string const dname = m_dnameOf(gid);
        if (!isPlainAppName(dname) || leavesFolder(text)) {
            ORV_LOG(2) << marked
                       << ": Entry-Point-Icon attribute is outside the app's public folder: " << compact(*value)
                       << "; dname=" << dname;
            return std::string();
        }
        boost::filesystem::path path(m_appsDirectory);
        path /= dname;
        path /= "public";
        path /= text;
        return path.string();
    } catch (json_error const& e) {
        ORV_LOG(2) << marked << ": " << e.what();
        return std::string();
    }
}

std::unique_ptr<AppCatalog::AppInfo> AppCatalog::prv_appInfo(orv::pps::Object const& object, int gid) const {
    for (auto const& attribute : object.m_attributes) {
        std::unique_ptr<Value> parsed;
        try {
            parsed = std::make_unique<Value>(attribute->m_value);
            if (gidOf(parsed->asObject()) != gid) continue;
        } catch (json_error const& e) {
            ORV_LOG(2) << prefix << ": Error parsing app info for gid=" << gid << "; skipping: " << e.what();
            return nullptr;
        }
        JsonObject const& record = parsed->asObject();
        std::string const bazaarlyId = prv_bazaarlyId(record, gid);
        ORV_LOG(5) << prefix << ": Using ZPK manifest as the source for AppInfo for gid=" << gid;
        std::string name, vendor, version;
        try {
            for (Value const& section : sectionsOf(record)) {
                JsonObject const& s = section.asObject();
                std::string const kind = s.get("kind").asString();
                if (kind == "Package") {
                    vendor = s.get("_").asObject().get("attributes").asObject().get("Package-Author").asString();
                } else if (kind == "Application") {
                    JsonObject const& attributes = s.get("_").asObject().get("attributes").asObject();
                    name = stringOrDefault(attributes.get("Application-Name"));
                    version = attributes.get("Application-Version").asString();
                }
            }
        } catch (json_error const& e) {
            ORV_LOG(2) << prefix << ": Error parsing app info for gid=" << gid << "; exiting: " << e.what()
                       << "; info=" << attribute->m_value;
            return nullptr;
        }
        std::string packageId;
        try {
            auto found = record.find("Package-Id");
            if (found != record.end()) packageId = found->value->asString();
        } catch (json_error const& e) {
            ORV_LOG(2) << prefix << ": Error parsing app info for gid=" << gid << "; exiting: " << e.what()
                       << "; info=" << attribute->m_value;
            return nullptr;
        }
        std::string const iconPath = prv_iconPath(record, gid);
        bool const internal = attribute->m_name.compare(0, 4, "sys.") == 0;
        try {
            return std::make_unique<AppInfo>(gid, name, vendor, version, packageId,
                                             bazaarlyId.empty() ? boost::none : boost::make_optional(bazaarlyId),
                                             iconPath, internal, true);
        } catch (invalid_format const& e) {
            ORV_LOG(2) << prefix << ": AppInfo extracted from Bazaarly source for gid=" << gid << " is not valid; "
                       << e.what();
            return nullptr;
        }
    }
    return nullptr;
}

std::unique_ptr<AppCatalog::AppInfo> AppCatalog::getAppInfo(int gid) {
    try {
        if (std::unique_ptr<orv::pps::Object> object = prv_readCatalogue())
            if (std::unique_ptr<AppInfo> info = prv_appInfo(*object, gid)) return info;
    } catch (orv::pps::pps_error const& e) {
        ORV_LOG(2) << prefix << ": Unable to read app catalog: " << e.what();
    }
    ORV_LOG(2) << prefix << ": Could not retrieve catalog info for gid=" << gid;
    return nullptr;
}

std::string AppCatalog::getDnameByBazaarlyId(std::string const& id) {
    if (id.empty()) {
        ORV_LOG(5) << prefix << ": Failed to retrieve app's dname because the input bazaarlyId is empty.";
        return std::string();
    }
    try {
        if (std::unique_ptr<orv::pps::Object> object = prv_readCatalogue()) {
            for (auto const& attribute : object->m_attributes) {
                try {
                    Value const parsed(attribute->m_value);
                    JsonObject const& record = parsed.asObject();
                    if (prv_bazaarlyId(record, gidOf(record)) == id) {
                        ORV_LOG(5) << prefix << ": Found an application with dname=" << attribute->m_name
                                   << " for BazaarlyId=" << id;
                        return attribute->m_name;
                    }
                } catch (json_error const& e) {
                    ORV_LOG(2) << prefix
                               << ": Error parsing AppCatalog frame when looking for a dname for the app with "
                               << "BazaarlyId=" << id << ": " << e.what();
                }
            }
        }
    } catch (orv::pps::pps_error const& e) {
        ORV_LOG(2) << prefix
                   << ": Failed to open the AppCatalog file; cannot find the dname for an app with BazaarlyId=" << id
                   << ": " << e.what();
    }
    ORV_LOG(5) << prefix << ": Could not find an application with BazaarlyId=" << id;
    return std::string();
}

bool AppCatalog::prv_filter(orv::pps::Object const& object, std::set<int>& gids) const {
    for (auto it = gids.begin(); it != gids.end();) {
        std::unique_ptr<AppInfo> info = prv_appInfo(object, *it);
        if (!info) {
            // No description: the application stays reported, so that the platform drops it.
            ++it;
            continue;
        }
        try {
            data::ProfileApp const app = data::ProfileApp::loadByGid(m_database, *it);
            it = app.appVersion == info->version ? gids.erase(it) : std::next(it);
        } catch (data::not_found const& e) {
            ORV_LOG(2) << prefix << ": Error loading ProfileApp with gid=" << *it << ": " << e.what();
            it = gids.erase(it);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << prefix << ": Catastrophic error loading ProfileApp with gid=" << *it << ": " << e.what();
            return false;
        }
    }
    return true;
}

void AppCatalog::onObject(orv::pps::Object const& object) {
    if (object.m_state != orv::pps::Object::State::Updated) {
        ORV_LOG(7) << prefix << ": Ignoring frame with state=" << object.m_state;
        return;
    }
    std::set<std::int32_t> registered;
    if (!data::ProfileApp::loadAllGids(m_database, registered)) {
        ORV_LOG(2) << prefix << ": Unable to load app gids from database in order to handle incoming AppCatalog update";
        return;
    }
    if (registered.empty()) {
        ORV_LOG(6) << prefix << ": No profile apps to load from database while handling update to app catalog";
        return;
    }
    auto gidsIn = [](orv::pps::Object const& frame) {
        std::set<int> gids;
        for (auto const& attribute : frame.m_attributes) {
            try {
                Value const parsed(attribute->m_value);
                gids.insert(gidOf(parsed.asObject()));
            } catch (json_error const& e) {
                ORV_LOG(2) << prefix << ": Error parsing app info: " << e.what();
            }
        }
        return gids;
    };
    std::set<int> const inFrame = gidsIn(object);
    std::set<int> changed;
    for (int gid : registered)
        if (inFrame.count(gid)) changed.insert(gid);
    if (!prv_filter(object, changed)) {
        ORV_LOG(2) << prefix << ": Unable to filter gids while handling update to app catalog";
        return;
    }
    std::set<int> installed;
    try {
        if (std::unique_ptr<orv::pps::Object> whole = prv_readCatalogue()) installed = gidsIn(*whole);
    } catch (orv::pps::pps_error const& e) {
        ORV_LOG(2) << prefix << ": Unable to read app catalog while processing update: " << e.what();
        return;
    }
    std::set<int> result = changed;
    for (int gid : registered)
        if (!installed.count(gid)) result.insert(gid);
    if (!result.empty() && m_appsChanged) m_appsChanged(result);
}

}  // namespace pav::device
