// Stores a new value of one shared profile field (location or time zone) reported by the phone and,
// when the user shares them, tells the UI and every contact. The two updaters differ only in their
// field and their log texts.
#ifndef PAV_CORE_PROFILEFIELDUPDATER_H
#define PAV_CORE_PROFILEFIELDUPDATER_H

#include "pavcore/core/core/StatusUpdateSender.h"
#include "pavcore/core/data/Profile.h"

#include <string>

namespace pav::db {
class MasterDb;
}

namespace pav::core {

class UiVazozizur;

class ProfileFieldUpdater {
public:
    struct Field {
        char const* className;
        // The profile's field and the update's member for it.
        std::string data::Profile::*value;
        boost::optional<std::string> data::Profile::Update::*update;
        char const* failed;
        char const* changed;
        char const* noAddresses;
    };

    ProfileFieldUpdater(ProfileFieldUpdater const&) = delete;
    ProfileFieldUpdater& operator=(ProfileFieldUpdater const&) = delete;

    // One reported value; an unchanged one does nothing. Failures are logged, never thrown.
    void update(std::string const& value);

protected:
    ProfileFieldUpdater(Field const& field, db::MasterDb& database, UiVazozizur& ui, StatusUpdateSender sender,
                        data::Profile& profile);
    ~ProfileFieldUpdater() = default;

private:
    Field const& m_field;
    db::MasterDb& m_database;
    UiVazozizur& m_ui;
    StatusUpdateSender m_sender;
    data::Profile& m_profile;
};

}  // namespace pav::core

#endif
