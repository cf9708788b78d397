// The names a phone's messaging core keeps for its contacts and its own user, read from its store
// (Users, UserPins, Contacts and the Profile's user), and the scene check built on them: a PIN drawn where the
// store has that person's name. A person named in the store is named by that name wherever pav
// draws the PIN: a toast, a list row or the front whose texts show the PIN but not the name names
// the person by the PIN alone. A PIN shown as one ("PIN: X", or X after a label "PIN") names no one.
#ifndef PAV_TESTING_PHONE_STOREDNAMES_H
#define PAV_TESTING_PHONE_STOREDNAMES_H

#include <string>
#include <vector>

namespace pav::testing::phone {

class Phone;
class UiScene;

class StoredNames {
public:
    // One PIN and the name the store gives its person: the nickname, else the display name. A
    // display name that is one of the person's PINs is no name.
    struct Entry {
        std::string pin;
        std::string name;
    };

    // Reads the phone's core store (a copy of it while the core runs); valid() false when it cannot
    // be read.
    explicit StoredNames(Phone const& phone);
    // Reads the store of that path.
    static StoredNames ofDatabase(std::string const& database);

    bool valid() const { return m_valid; }
    std::vector<Entry> const& entries() const { return m_entries; }
    // The name the store keeps for the PIN (in any case), empty when none.
    std::string nameOf(std::string const& pin) const;

    // Each place of the scene that names a stored person by the PIN without the name: "toast",
    // "row" or "front", the PIN, the name and what was drawn, one line each.
    std::vector<std::string> pinsDrawnForNames(UiScene const& scene) const;
    // The same for the texts of one place ("toast \"...\"").
    std::vector<std::string> pinsDrawnForNames(std::string const& place, std::vector<std::string> const& texts) const;

private:
    StoredNames() = default;
    void prv_read(std::string const& database);

    bool m_valid = false;
    std::vector<Entry> m_entries;
};

}  // namespace pav::testing::phone

#endif
