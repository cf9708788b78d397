// The profile's elements of the UI's "global" and "user" lists.
#include "pavcore/core/data/Profile.h"

#include "runtime/db/bind.h"
#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"

namespace pav::data {

std::string const Profile::GlobalSetupState::listType = "global";
std::string const Profile::GlobalSetupState::globalName = "setupState";
std::string const Profile::WmidState::listType = "global";
std::string const Profile::WmidState::globalName = "wmidState";

namespace {

char const className[] = "pav::data::Profile";

std::string applicationUri(std::int64_t pcid) { return Uri(Uri::Type::Application, pcid).text(); }

void writeInstalledApps(orv::json::Object& value, ProfileApp::List const& apps) {
    if (apps.empty()) return;
    orv::json::Array uris = value.beginArray("installedApps");
    for (auto const& app : apps) uris.addString(applicationUri(app->pcid));
}

// The members the profile element and the user element share, from an update.
void writeUpdateMembers(orv::json::Object& value, Profile::Update const& u) {
    value.addOptional("displayName", u.displayName);
    value.addOptional("personalMessage", u.personalMessage);
    value.addOptional("personalMessageTimestamp", u.personalMessageTimestamp, true);
    if (u.personalMessagePcid) value.addString("personalMessageTpaUri", applicationUri(*u.personalMessagePcid));
    value.addOptional("nowPlayingMessage", u.nowPlayingMessage);
    value.addOptional("avatarHash", u.avatarHash);
}

void writeLocation(orv::json::Object& value, Profile::Update const& u) {
    value.addOptional("showLocationTimezone", u.showLocationTimezone);
    if (u.showLocationTimezone && *u.showLocationTimezone) {
        value.addOptional("location", u.location);
        value.addOptional("timezone", u.timezone);
    }
}

}  // namespace

void Profile::writeJson(orv::json::Object& element) const {
    element.addString("name", globalName);
    orv::json::Object value = element.beginObject("value");
    value.addString("displayName", displayName);
    value.addString("pin", pin.text());
    value.addString("uri", uri.text());
    value.addString("personalMessage", personalMessage);
    value.addQuoted("personalMessageTimestamp", personalMessageTimestamp);
    if (personalMessagePcid) value.addString("personalMessageTpaUri", applicationUri(*personalMessagePcid));
    value.addString("nowPlayingMessage", nowPlayingMessage);
    value.addString("avatarHash", avatarHash);
    value.addString("emailAddress", "");
    {
        orv::json::Array pins = value.beginArray("pins");
        for (orv::pin::Pin const& each : address.pins())
            if (each != pin || devicePinRegistered) pins.addString(each.text());
    }
    value.addBool("showLocationTimezone", showLocationTimezone);
    if (showLocationTimezone) {
        value.addString("location", location);
        value.addString("timezone", timezone);
    }
    ProfileApp::List apps;
    if (ProfileApp::loadAll(
            database, m_appFilter ? m_appFilter : [](std::string const&) { return true; }, apps))
        writeInstalledApps(value, apps);
    else
        ORV_LOG(2) << className << ": Could not load ProfileApps; installedApps will not be emitted in JSON";
}

void Profile::Update::writeJson(orv::json::Object& element) const {
    element.addString("name", globalName);
    orv::json::Object value = element.beginObject("value");
    writeUpdateMembers(value, *this);
    if (pins) {
        orv::json::Array array = value.beginArray("pins");
        for (orv::pin::Pin const& each : *pins) array.addString(each.text());
    }
    writeLocation(value, *this);
    if (installedApps) writeInstalledApps(value, *installedApps);
}

void Profile::LocalUserUpdate::writeJson(orv::json::Object& element) const {
    element.addString("uri", uri.text());
    writeUpdateMembers(element, update);
    writeLocation(element, update);
}

void Profile::GlobalSetupState::writeJson(orv::json::Object& element) const {
    element.addString("name", globalName);
    orv::json::Object value = element.beginObject("value");
    value.addString("state", orv::db::print(profile.setupState()));
    if (auto progress = profile.progressState()) value.addString("progressMessage", orv::db::print(*progress));
}

void Profile::WmidState::writeJson(orv::json::Object& element) const {
    element.addString("name", globalName);
    orv::json::Object value = element.beginObject("value");
    value.addString("credentials", verified ? std::string("Verified") : orv::db::print(profile.credentialsState()));
}

}  // namespace pav::data
