// Two test CAs made with the openssl command, and a server certificate for 127.0.0.1 signed by the
// first. caDir() and otherCaDir() are hashed CA directories for libcurl's CA path.
#ifndef PAV_TESTING_TESTCA_H
#define PAV_TESTING_TESTCA_H

#include "testing/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace pav::testing {

class TestCa {
public:
    TestCa() {
        std::string d = "'" + m_dir.str() + "'";
        std::string quiet = " >/dev/null 2>&1";
        std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        for (char const* name : {"ca", "other"}) {
            std::string dir = d + "/" + name;
            run("mkdir " + dir);
            run("openssl req -x509" + ec + " -keyout " + dir + "/ca.key -out " + dir +
                "/ca.pem -days 2 -subj '/CN=Test CA " + name +
                "' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign" + quiet);
        }
        run("openssl req" + ec + " -keyout " + d + "/server.key -out " + d + "/server.csr -subj /CN=127.0.0.1" + quiet);
        run("printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > " + d + "/server.ext");
        run("openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca/ca.pem -CAkey " + d +
            "/ca/ca.key -CAcreateserial -out " + d + "/server.pem -days 2 -extfile " + d + "/server.ext" + quiet);
        // The CA keys stay out of the directories libcurl reads.
        for (char const* name : {"ca", "other"}) {
            std::string dir = d + "/" + name;
            run("mv " + dir + "/ca.key " + d + "/" + name + ".key");
            run("openssl rehash " + dir + quiet);
        }
    }
    TestCa(TestCa const&) = delete;
    TestCa& operator=(TestCa const&) = delete;

    std::string caDir() const { return m_dir.file("ca"); }
    std::string otherCaDir() const { return m_dir.file("other"); }
    std::string certificate() const { return m_dir.file("server.pem"); }
    std::string key() const { return m_dir.file("server.key"); }

private:
    static void run(std::string const& command) {
        if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    }

    TempDir m_dir;
};

}  // namespace pav::testing

#endif
