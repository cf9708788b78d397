#include "testing/phone/FaultyDisk.h"

#include "testing/phone/Paused.h"
#include "testing/phone/Phone.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace pav::testing::phone {

void FaultyDisk::attach(Phone& phone) const {
    phone.preload(FAULTYDISK_LIBRARY);
    phone.setServiceVariable("PAV_FAULTY_DISK", controlFile());
}

void FaultyDisk::fail(std::string const& error, std::string const& calls, std::string const& path) {
    m_rules.push_back(error + " " + calls + " " + path);
    prv_write();
}

bool FaultyDisk::fillBetweenTransactions(pid_t writer, std::string const& path) {
    Paused const paused({writer});
    struct stat journal {};
    if (::stat((path + "-journal").c_str(), &journal) == 0 && journal.st_size > 0) return false;
    fill(path);
    return true;
}

void FaultyDisk::clear() {
    m_rules.clear();
    prv_write();
}

// Written aside and renamed: a service never reads half a file.
void FaultyDisk::prv_write() const {
    std::string const next = m_dir.file("rules.next");
    {
        std::ofstream out(next, std::ios::trunc);
        for (std::string const& rule : m_rules) out << rule << "\n";
        if (!out) throw std::runtime_error("can't write " + next);
    }
    if (std::rename(next.c_str(), controlFile().c_str()) != 0) throw std::runtime_error("can't rename " + next);
}

}  // namespace pav::testing::phone
