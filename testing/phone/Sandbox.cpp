#include "testing/phone/Sandbox.h"

#include "platform/sysroot/sysroot.h"
#include "platform/wmio/peer.h"

#include <unistd.h>

#include <boost/filesystem/operations.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pav::testing::phone {

namespace {

namespace fs = boost::filesystem;

// pav's own cards are among the package's invocation targets.
std::string const st_manifest =
    "Manifest-Version: 1.0\nPackage-Version: 1.4.0.27\n"
    "Invoke-Target: com.orv.pav.previewer\nInvoke-Target: com.orv.pav.picker\nInvoke-Target: com.orv.pav.composer\n";
std::string const st_osVersion = "10.3.2.1\n";

// The people of an address book (what the contact picker offers, a card is sent of): name,
// company, telephone number, e-mail address.
struct Person {
    char const* name;
    char const* company;
    char const* telephone;
    char const* email;
};
Person const st_people[] = {
    {"Ada Lake", "Harbour Ltd", "+1 555 0142", "ada.lake@example.net"},
    {"Ben Moss", "", "+1 555 0157", ""},
    {"Cleo Reed", "Reed & Sons", "", "cleo@example.com"},
};
// The address book's attribute kinds (platform/pim/contacts/Contact.h).
int const st_telephoneKind = 1;
int const st_emailKind = 4;

std::string jsonText(std::string const& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string addressBook() {
    std::string out = "[";
    int id = 0;
    for (Person const& person : st_people) {
        std::string attributes;
        for (auto const& [kind, value] :
             {std::pair<int, char const*>{st_telephoneKind, person.telephone}, {st_emailKind, person.email}}) {
            if (!*value) continue;
            if (!attributes.empty()) attributes += ", ";
            attributes +=
                "{\"kind\": " + std::to_string(kind) + ", \"subKind\": 0, \"value\": " + jsonText(value) + "}";
        }
        out += id ? ",\n " : "\n ";
        out += "{\"id\": " + std::to_string(++id) + ", \"displayName\": " + jsonText(person.name) +
               ", \"company\": " + jsonText(person.company) + ", \"attributes\": [" + attributes + "]}";
    }
    return out + "\n]\n";
}

void write(std::string const& path, std::string const& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error("can't write " + path);
}

std::string read(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The key of a configuration line, "" for a comment or a line without one.
std::string keyOf(std::string const& line) {
    std::size_t const from = line.find_first_not_of(" \t");
    std::size_t const equals = line.find('=');
    if (from == std::string::npos || line[from] == '#' || equals == std::string::npos || equals < from) return "";
    std::size_t const to = line.find_last_not_of(" \t", equals - 1);
    return to == std::string::npos || to < from ? "" : line.substr(from, to - from + 1);
}

// A link that points where it should, made anew when it pointed elsewhere.
void pointLink(std::string const& target, std::string const& path) {
    fs::create_directories(fs::path(path).parent_path());
    boost::system::error_code ignored;
    if (fs::is_symlink(path) && fs::read_symlink(path) == target) return;
    fs::remove(path, ignored);
    fs::create_directory_symlink(target, path);
}

}  // namespace

std::string configLine(std::string const& key, std::string const& value) { return key + " = " + value + "\n"; }

Sandbox::Sandbox(std::string top, Options options) : m_top(std::move(top)), m_options(std::move(options)) {}

std::string Sandbox::emailAddress() const {
    return m_options.emailAddress.empty() ? emailAddressOf(m_options.pin) : m_options.emailAddress;
}

std::string Sandbox::receiveGroup() { return std::to_string(::getegid()); }

std::string Sandbox::configPath(std::string const& service) const { return m_top + "/app/native/" + service + ".cfg"; }

std::vector<Sandbox::Setting> Sandbox::prv_settings(std::string const& service) const {
    Options const& o = m_options;
    // Over https, as the phones reach the web services; checked when the platform trusts their CA.
    std::string const web = "https://127.0.0.1:" + std::to_string(o.webServices);
    std::string const checked = o.webAuthority.empty() ? "false" : "true";
    auto const given = [](std::string const& value) {
        return value.empty() ? std::vector<std::string>() : std::vector<std::string>{value};
    };
    auto const served = [&](std::string const& value) { return given(o.webServices ? value : ""); };
    // Each key with its values; a key without values is written in no new line (and its old lines go).
    std::vector<Setting> const core{
        {"fileTransfer.receive.group", {receiveGroup()}},
        {"keynego.serverCertificate", given(o.serverCertificate)},
        {"channels.urlPrefix", served(web + "/pavchannels/")},
        {"channels.verifyCertificate", served(checked)},
        {"channels.hypeUrlPrefix", served(web)},
        {"channels.hypeSharedSecret", served(hypeSharedSecret())},
        {"bus.urlPrefix", served(web + "/pavuser/resources/")},
        {"bus.verifyCertificate", served(checked)},
    };
    std::vector<Setting> const groups{
        {"data.dir", {"$HOME/data"}},
        // It trusts that CA alone: the picture cloud's certificates stay checked.
        {"veridia.caPath", given(o.cloudAuthority)},
    };
    if (service == "pavcore") return core;
    if (service == "wmgroups") return groups;
    throw std::logic_error("no service " + service);
}

std::string Sandbox::configLines(std::string const& service) const {
    std::string lines;
    for (Setting const& setting : prv_settings(service))
        for (std::string const& value : setting.values) lines += configLine(setting.key, value);
    return lines;
}

void Sandbox::prv_configure(std::string const& service, std::vector<Setting> const& settings) const {
    std::string const path = configPath(service);
    std::string kept = fs::exists(path) ? read(path) : "# " + service + " configuration: key = value\n";
    std::istringstream lines(kept);
    kept.clear();
    for (std::string line; std::getline(lines, line);) {
        std::string const key = keyOf(line);
        bool replaced = false;
        for (Setting const& setting : settings) replaced = replaced || (!key.empty() && key == setting.key);
        if (!replaced) kept += line + "\n";
    }
    for (Setting const& setting : settings)
        for (std::string const& value : setting.values) kept += configLine(setting.key, value);
    write(path, kept);
}

void Sandbox::layOut() {
    for (std::string const& folder :
         {home() + "/data", m_top + "/app/native", m_top + "/app/META-INF", root() + "/base", root() + "/etc",
          root() + "/apps/gid2app", sharedFolder(), temporary(), logs()})
        fs::create_directories(folder);
    write(root() + "/etc/os.version", st_osVersion);
    write(manifestPath(), st_manifest);
    for (char const* service : {"pavcore", "wmgroups"}) prv_configure(service, prv_settings(service));
    if (m_options.addressBook) write(addressBookPath(), addressBook());
    if (!m_options.checkout.empty()) layOutUi(m_options.checkout, m_options.translations);
    if (!m_options.pushFolder.empty() && !m_options.runtime.empty())
        pointLink(m_options.runtime, m_options.pushFolder + "/" + m_options.pin);
    prv_trustWebAuthority();
}

void Sandbox::prv_trustWebAuthority() const {
    boost::system::error_code ignored;
    if (m_options.webAuthority.empty())
        fs::remove(trustedCertificates(), ignored);
    else
        pointLink(fs::absolute(m_options.webAuthority).string(), trustedCertificates());
}

void Sandbox::layOutUi(std::string const& checkout, std::string const& translations) {
    m_options.checkout = checkout;
    m_options.translations = translations;
    // The phone's package holds the translations where the program looks for them.
    pointLink(fs::absolute(translations).string(), root() + "/" + zel::sysroot::translationFolder);
    // The platform's own icons, which pages name as file:///usr/share/icons/..., as a phone has them.
    pointLink(fs::absolute(checkout + "/platform/sysroot/usr/share/icons").string(), root() + "/usr/share/icons");
}

void Sandbox::trustServer(std::string const& certificate) {
    m_options.serverCertificate = certificate;
    prv_configure("pavcore", {{"keynego.serverCertificate", {certificate}}});
}

void Sandbox::reachWebServices(int port, std::string const& authority) {
    m_options.webServices = port;
    m_options.webAuthority = authority;
    std::vector<Setting> web;
    for (Setting const& setting : prv_settings("pavcore"))
        if (setting.key.compare(0, 9, "channels.") == 0 || setting.key.compare(0, 4, "bus.") == 0)
            web.push_back(setting);
    prv_configure("pavcore", web);
    prv_trustWebAuthority();
}

void Sandbox::trustCloud(std::string const& authority) {
    m_options.cloudAuthority = authority;
    prv_configure("wmgroups", {{"veridia.caPath", {authority}}});
}

std::vector<std::string> Sandbox::zeldVariables() const {
    Options const& o = m_options;
    std::vector<std::string> out{std::string(zel::wmio::peer::pinEnvironmentName) + "=" + o.pin};
    // Its e-mail service mails the other phones of the link from the phone's address.
    if (!o.emailLink.empty()) {
        out.push_back("ZEL_EMAIL_LINK=" + o.emailLink);
        out.push_back("ZEL_EMAIL_ADDRESS=" + emailAddress());
    }
    for (auto const& [name, value] : {std::pair<char const*, std::string>{"ZEL_COUNTRY", o.country},
                                      {"ZEL_DEVICE_MODEL", o.model},
                                      {"ZEL_RUNTIME_DIR", o.runtime},
                                      {zel::wmio::peer::environmentName, o.server}})
        if (!value.empty()) out.push_back(std::string(name) + "=" + value);
    return out;
}

std::vector<std::string> Sandbox::serviceVariables() const {
    std::vector<std::string> out{"HOME=" + home(), std::string(zel::sysroot::environmentName) + "=" + root(), "LANG=C"};
    if (!m_options.runtime.empty()) out.push_back("ZEL_RUNTIME_DIR=" + m_options.runtime);
    // The core asks for the promoted-content token, then the channels token, then an account's PINs.
    if (!m_options.identity.empty())
        out.push_back(
            "ZEL_WMID_OUTCOMES=token-secret:run-hype-token:run-hype-secret;"
            "token-secret:run-token:run-secret;pins:" +
            m_options.pin);
    return out;
}

std::vector<std::string> Sandbox::uiVariables() const {
    Options const& o = m_options;
    std::vector<std::string> out{"HOME=" + home(), std::string(zel::sysroot::environmentName) + "=" + root(), "LANG=C",
                                 "PAV_UI_DRIVER=1", "PAV_ASSET_DIR=" + o.checkout + "/libpav/assets",
                                 "TMPDIR=" + temporary(),
                                 // The device's PIN, as zeld publishes it.
                                 std::string(zel::wmio::peer::pinEnvironmentName) + "=" + o.pin};
    if (!o.runtime.empty()) out.push_back("ZEL_RUNTIME_DIR=" + o.runtime);
    // The device's e-mail account is the address the phone's linked e-mail service has.
    if (!o.emailLink.empty()) out.push_back("ZEL_EMAIL_ADDRESS=" + emailAddress());
    // pav asks for its token, then the identity account's properties.
    if (!o.identity.empty())
        out.push_back("ZEL_WMID_OUTCOMES=token-secret:run-pav-token:run-pav-secret;properties:eco-" + o.identity + "," +
                      o.identity + "@example.com," + o.identity + ",Zel");
    if (o.addressBook) out.push_back("ZEL_DEVICE_CONTACTS=" + addressBookPath());
    return out;
}

std::vector<std::pair<std::string, std::string>> Sandbox::platformObjects() {
    return {{"/pps/services/wifi/status_public", "wifi_power::on\n"},
            {"/pps/services/networking/status_public", "ip_ok::yes\n"},
            // Made empty: it holds nothing but the applications' records (a line that removes an
            // attribute it does not have).
            {"/pps/system/installer/appdetails/.all", "-none\n"}};
}

}  // namespace pav::testing::phone
