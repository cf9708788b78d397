// Commands of the test oracles (openssl, Debian's python3) run in a private folder.
#ifndef PAV_CRYPTO_TESTS_SHELL_H
#define PAV_CRYPTO_TESTS_SHELL_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>
#include <sys/wait.h>

namespace pav::crypto::test {

class Shell {
public:
    Shell() {
        char tmpl[] = "/tmp/pav-crypto-XXXXXX";
        m_dir = mkdtemp(tmpl) ? tmpl : "";
    }
    ~Shell() {
        if (!m_dir.empty()) std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    bool ok() const { return !m_dir.empty(); }
    std::string path(const std::string& name) const { return m_dir + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Runs the command in the folder; its standard output, and whether it exited with 0.
    bool run(const std::string& command, std::string& output) const {
        output.clear();
        FILE* pipe = popen(("cd '" + m_dir + "' && " + command).c_str(), "r");
        if (!pipe) return false;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        int status = pclose(pipe);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    std::string m_dir;
};

}  // namespace pav::crypto::test

#endif
