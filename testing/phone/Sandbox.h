// A phone's sandbox: the one definition of a phone, that the phone kit's phones (Phone, UiApp) and
// scripts/run's phones (through the phonesandbox command, testing/tools/phonesandbox.cpp) are made
// from. Below its top folder:
//   home/          the programs' $HOME; home/data holds the groups service's data
//   app/native/    each service's configuration file, found as $HOME/../app/native/NAME.cfg
//   app/META-INF/  the package's manifest
//   root/          the sysroot ($ZEL_SYSROOT) with the platform's fixed files: etc/os.version,
//                  base/, apps/gid2app/, the user's shared folder accounts/1000/shared/, the
//                  address book var/pim/contacts.json (when it has one), the certificates the
//                  platform trusts etc/ssl/certs/ (when it trusts the web services') and, for pav,
//                  its translations and the platform's icons
//   tmp/           pav's temporary folder ($TMPDIR), where the groups service takes shared pictures
//   log/           the programs' logs
// and the variables each program of the phone starts with: zeld, the services and pav. What one
// phone has and another has not (an address book, an identity account, a country, the servers it
// trusts) is an option below; a test's phone leaves the options it does not need off.
#ifndef PAV_TESTING_PHONE_SANDBOX_H
#define PAV_TESTING_PHONE_SANDBOX_H

#include "platform/sysroot/sysroot.h"

#include <string>
#include <utility>
#include <vector>

namespace pav::testing::phone {

class Sandbox {
public:
    struct Options {
        std::string pin = "2a3b4c5d";
        // The folder that links the phones' e-mail services; empty: no link.
        std::string emailLink;
        // The address of the phone's e-mail account on the link; empty: its PIN's at example.org.
        std::string emailAddress;
        // zeld's runtime folder (its sockets), which every program of the phone reaches it by.
        std::string runtime;
        // The test server's socket that zeld attaches to; empty: none named (a kit's server names
        // its own to the test's processes).
        std::string server;
        // The server certificate (DER) the core trusts in its key negotiation; empty: none.
        std::string serverCertificate;
        // The hashed CA folder the groups service trusts the picture cloud by; empty: none.
        std::string cloudAuthority;
        // The port of the web services' stand-in on 127.0.0.1 that the core's channels,
        // promoted-content and profile clients reach over https; 0: none.
        int webServices = 0;
        // The hashed CA folder the phone's platform trusts (its etc/ssl/certs/), so that the core
        // checks the web services' certificate, and the pictures they name download; empty: none.
        std::string webAuthority;
        // The web services' push folder: the phone's runtime folder is linked there by its PIN, so
        // that what they push reaches its push agent; empty: none.
        std::string pushFolder;
        // The country and the model the platform tells; empty: none.
        std::string country;
        std::string model;
        // The identity account the phone's identity service holds: pav's answers are its token and
        // the account's properties (account "eco-NAME", user "NAME@example.com", named "NAME Zel"),
        // the core's the promoted-content and channels tokens, then the phone's PIN. Empty: the
        // identity service answers nothing.
        std::string identity;
        // A few people in the phone's address book, which the contact picker lists.
        bool addressBook = false;
        // pav's documents and the platform's icons come from this checkout, its translations from
        // this build folder; empty: no pav.
        std::string checkout;
        std::string translations;
    };

    Sandbox(std::string top, Options options);

    Options const& options() const { return m_options; }
    std::string const& pin() const { return m_options.pin; }
    void setPin(std::string pin) { m_options.pin = std::move(pin); }
    void setRuntime(std::string runtime) { m_options.runtime = std::move(runtime); }
    std::string emailAddress() const;
    // The address a phone of that PIN has on the link unless told another.
    static std::string emailAddressOf(std::string const& pin) { return pin + "@example.org"; }

    std::string const& top() const { return m_top; }
    std::string home() const { return m_top + "/home"; }
    std::string root() const { return m_top + "/root"; }
    std::string temporary() const { return m_top + "/tmp"; }
    std::string logs() const { return m_top + "/log"; }
    // "pavcore" or "wmgroups".
    std::string configPath(std::string const& service) const;
    std::string manifestPath() const { return m_top + "/app/META-INF/MANIFEST.MF"; }
    // The user's shared folder as pav and the core find it: voice notes, cards, photos.
    std::string sharedFolder() const { return root() + "/accounts/1000/shared"; }
    std::string addressBookPath() const { return root() + "/var/pim/contacts.json"; }

    // Makes the folders and files. A configuration file that exists (a run's sandbox kept from an
    // earlier run) keeps its other lines; the ones this definition writes are written anew.
    void layOut();
    // pav's part: its translations where its package holds them, the platform's icons.
    void layOutUi(std::string const& checkout, std::string const& translations);
    // The core trusts the server certificate in that file; the groups service the picture cloud's
    // CA folder.
    void trustServer(std::string const& certificate);
    void trustCloud(std::string const& authority);
    // The core reaches the web services' stand-in on that port over https, the platform trusting
    // the CA folder (empty: none, and then the core does not check their certificate).
    void reachWebServices(int port, std::string const& authority);
    // The promoted-content service's shared secret that a phone reaching the web services has.
    static std::string hypeSharedSecret() { return "run-hype-shared"; }
    // Where the platform keeps the certificates it trusts.
    std::string trustedCertificates() const { return root() + zel::sysroot::trustedCertificates; }
    // The lines this definition writes in a new configuration file of the service, "key = value"
    // each (what any phone's service needs here, then what the options add).
    std::string configLines(std::string const& service) const;

    // The group received files are given: the phone's ("1000_shared") does not exist here, the
    // user's own stands in.
    static std::string receiveGroup();

    // "NAME=VALUE" each, for the program's environment.
    std::vector<std::string> zeldVariables() const;
    std::vector<std::string> serviceVariables() const;
    std::vector<std::string> uiVariables() const;

    // What the phone's platform publishes besides zeld's own, once zeld runs (object path, frame):
    // the radios (Wi-Fi on, no cellular radio), a usable network, the installer's empty catalogue.
    static std::vector<std::pair<std::string, std::string>> platformObjects();

private:
    struct Setting {
        std::string key;
        std::vector<std::string> values;
    };
    std::vector<Setting> prv_settings(std::string const& service) const;
    // Writes the settings into the service's file, in place of the lines of their keys.
    void prv_configure(std::string const& service, std::vector<Setting> const& settings) const;
    // The platform's trusted certificates: the web services' CA folder, or none.
    void prv_trustWebAuthority() const;

    std::string m_top;
    Options m_options;
};

// "KEY = VALUE\n".
std::string configLine(std::string const& key, std::string const& value);

}  // namespace pav::testing::phone

#endif
