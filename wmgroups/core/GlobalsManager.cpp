#include "wmgroups/core/GlobalsManager.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/Uri.h"

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::GlobalsManager";

namespace Key = database::GlobalNotificationKey;

// "unseenUpdates" members and the splat keys behind them, in the order they are written.
struct UnseenFlag {
    char const* member;
    std::string const& key;
};
UnseenFlag const st_unseenFlags[] = {{"chats", Key::Chats},   {"pictures", Key::Pictures}, {"lists", Key::Lists},
                                     {"events", Key::Events}, {"members", Key::Members},   {"invites", Key::Invites}};

}  // namespace

GlobalsManager::GlobalsManager(Profile& profile, Settings settings, HasSplat hasSplat, SplatCount splatCount)
    : m_profile(profile), m_settings(settings), m_hasSplat(std::move(hasSplat)), m_splatCount(std::move(splatCount)) {}

void GlobalsManager::prv_replace(data::Global const& global) {
    m_globals.erase(global.name);
    m_globals.emplace(global.name, global);
}

void GlobalsManager::initialize() {
    prv_replace(data::Global("maxGroupMembersPerGroup", {{"memberCount", m_settings.maxMembersPerGroup}}));
    prv_replace(data::Global("maxGroupsAllowed", {{"groupCount", m_settings.maxGroups}}));
    prv_replace(data::Global("maxPictureShareSize", {{"sizeInKiloBytes", st_maxPictureShareSize}}));
    prv_replace(data::Global("selfUri", {{"uri", utils::Uri::makeGroupContactUri(m_profile.m_pin)}}));
    updateServiceReady();
    data::Global unseen("unseenUpdates", {});
    updateUnseenUpdates(unseen);
}

void GlobalsManager::getAllGlobals(std::vector<data::Global>& out) const {
    for (auto const& entry : m_globals) out.push_back(entry.second);
}

bool GlobalsManager::getGlobals(std::vector<std::string> const& names, std::vector<data::Global>& out) const {
    for (std::string const& name : names) {
        auto const found = m_globals.find(name);
        if (found == m_globals.end()) {
            ORV_LOG(2) << st_tag << "::getGlobals could not find " << name << " in the globals list";
            return false;
        }
        out.push_back(found->second);
    }
    return true;
}

void GlobalsManager::updateServiceReady() {
    m_serviceReady = m_settings.ignoreServiceReady || m_profile.isSetupSuccess();
    // The UI reads the flag under "uri".
    prv_replace(data::Global("serviceReady", {{"uri", m_serviceReady}}));
}

void GlobalsManager::updateUnseenUpdates(data::Global& out) {
    data::Global::Values values;
    for (UnseenFlag const& flag : st_unseenFlags)
        values.emplace_back(flag.member, m_hasSplat ? m_hasSplat(flag.key) : false);
    values.emplace_back("inviteCount", m_splatCount ? m_splatCount(Key::Invites) : 0);
    values.emplace_back("updates", m_splatCount ? m_splatCount(Key::Updates) : 0);
    out = data::Global("unseenUpdates", std::move(values));
    prv_replace(out);
}

}  // namespace tuq::core
