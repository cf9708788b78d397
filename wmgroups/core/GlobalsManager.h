// The named values of list "global": limits, the own URI, whether the service is ready and the
// summary of unseen updates, kept as data::Global values the list requests copy.
#ifndef TUQ_CORE_GLOBALSMANAGER_H
#define TUQ_CORE_GLOBALSMANAGER_H

#include "wmgroups/data/Global.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tuq::core {

struct Profile;

class GlobalsManager {
public:
    struct Settings {
        std::uint32_t maxGroups = 30;
        std::uint32_t maxMembersPerGroup = 30;
        bool ignoreServiceReady = false;
    };
    // Bound to the notification manager: whether a global splat key is present, and its count.
    using HasSplat = std::function<bool(std::string const& key)>;
    using SplatCount = std::function<std::int32_t(std::string const& key)>;

    static constexpr std::int32_t st_maxPictureShareSize = 20480;

    GlobalsManager(Profile& profile, Settings settings, HasSplat hasSplat, SplatCount splatCount);

    void initialize();
    void getAllGlobals(std::vector<data::Global>& out) const;
    // False (logged) at the first name not held; the globals copied before it stay in out.
    bool getGlobals(std::vector<std::string> const& names, std::vector<data::Global>& out) const;
    void updateServiceReady();
    // Fills out as "unseenUpdates" from the splats and keeps a copy.
    void updateUnseenUpdates(data::Global& out);

private:
    void prv_replace(data::Global const& global);

    std::map<std::string, data::Global> m_globals;
    Profile& m_profile;
    Settings m_settings;
    bool m_serviceReady = false;
    HasSplat m_hasSplat;
    SplatCount m_splatCount;
};

}  // namespace tuq::core

#endif
