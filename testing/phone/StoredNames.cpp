#include "testing/phone/StoredNames.h"

#include "testing/Process.h"
#include "testing/phone/Phone.h"
#include "testing/phone/StoreCopy.h"
#include "testing/phone/UiScene.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace pav::testing::phone {

namespace {

// Fields end in the unit separator and records in the record separator: names may hold "|" or
// line ends.
char const st_field = '\x1f';
char const st_record = '\x1e';

// Every PIN of a contact or of the own user (the profile's user), with the nickname and the
// display name its person has.
char const* const st_sql =
    "select P.Pin || char(31) || U.Nickname || char(31) || U.DisplayName || char(30) from UserPins P "
    "join Users U on U.UserId = P.UserId "
    "where U.UserId in (select UserId from Contacts union select UserId from Profile);";

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::vector<std::string> split(std::string const& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (auto at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A character that joins the PIN to a longer word, an e-mail address or a path.
bool joins(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::string("@._/-").find(c) != std::string::npos;
}

// The PIN stands in the text as a word of its own, in any case.
bool drawsPin(std::string const& text, std::string const& pin) {
    std::string const haystack = lower(text);
    std::string const needle = lower(pin);
    for (auto at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) {
        bool const before = at == 0 || !joins(haystack[at - 1]);
        auto const end = at + needle.size();
        bool const after = end == haystack.size() || !joins(haystack[end]);
        if (before && after) return true;
    }
    return false;
}

// The text shows the PIN as a PIN, not as a name: "PIN: X", or X right after a label "PIN".
bool labelledPin(std::vector<std::string> const& texts, std::size_t i, std::string const& pin) {
    std::string const text = lower(texts[i]);
    if (text == "pin: " + lower(pin)) return true;
    return text == lower(pin) && i > 0 && lower(texts[i - 1]) == "pin";
}

std::string joined(std::vector<std::string> const& texts) {
    std::string out;
    for (std::string const& text : texts) out += (out.empty() ? "" : " | ") + text;
    return out;
}

}  // namespace

StoredNames::StoredNames(Phone const& phone) { prv_read(phone.coreDatabase()); }

StoredNames StoredNames::ofDatabase(std::string const& database) {
    StoredNames names;
    names.prv_read(database);
    return names;
}

void StoredNames::prv_read(std::string const& database) {
    std::string out;
    try {
        // The core keeps its store locked as it runs: a copy is read.
        StoreCopy const copy(database);
        out = runProgram({"sqlite3", copy.path(), st_sql});
    } catch (std::exception const&) {
        return;
    }
    for (std::string record : split(out, st_record)) {
        record.erase(0, record.find_first_not_of('\n'));
        if (record.empty()) continue;
        std::vector<std::string> const fields = split(record, st_field);
        if (fields.size() != 3) return;
        Entry entry{fields[0], fields[1]};
        if (entry.name.empty()) entry.name = fields[2];
        m_entries.push_back(entry);
    }
    // A display name that is the PIN is no name.
    for (Entry& entry : m_entries)
        if (lower(entry.name) == lower(entry.pin)) entry.name.clear();
    m_valid = true;
}

std::string StoredNames::nameOf(std::string const& pin) const {
    for (Entry const& entry : m_entries)
        if (lower(entry.pin) == lower(pin)) return entry.name;
    return std::string();
}

std::vector<std::string> StoredNames::pinsDrawnForNames(std::string const& place,
                                                        std::vector<std::string> const& texts) const {
    std::vector<std::string> faults;
    for (Entry const& entry : m_entries) {
        if (entry.name.empty()) continue;
        bool pin = false;
        bool name = false;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            pin = pin || (drawsPin(texts[i], entry.pin) && !labelledPin(texts, i, entry.pin));
            name = name || texts[i].find(entry.name) != std::string::npos;
        }
        if (pin && !name)
            faults.push_back(place + " draws the PIN " + entry.pin + " where the store names it \"" + entry.name +
                             "\": " + joined(texts));
    }
    return faults;
}

std::vector<std::string> StoredNames::pinsDrawnForNames(UiScene const& scene) const {
    std::vector<std::string> faults;
    auto add = [&faults](std::vector<std::string> const& more) {
        faults.insert(faults.end(), more.begin(), more.end());
    };
    for (std::string const& toast : scene.toasts()) add(pinsDrawnForNames("toast", {toast}));
    for (std::vector<std::string> const& row : scene.rows()) add(pinsDrawnForNames("row", row));
    add(pinsDrawnForNames("front", scene.texts()));
    return faults;
}

}  // namespace pav::testing::phone
