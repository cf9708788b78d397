#ifndef ORV_OS_UNLINKER_H
#define ORV_OS_UNLINKER_H

#include <string>

namespace orv::os {

// Removes a file when destroyed, unless released.
class Unlinker {
public:
    explicit Unlinker(std::string const& path, bool reportMissing = false)
        : m_path(path), m_reportMissing(reportMissing) {}
    ~Unlinker();
    Unlinker(Unlinker const&) = delete;
    Unlinker& operator=(Unlinker const&) = delete;

    void release() { m_path.clear(); }

private:
    std::string m_path;
    bool m_reportMissing;
};

}  // namespace orv::os

#endif
