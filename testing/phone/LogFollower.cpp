#include "testing/phone/LogFollower.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace pav::testing::phone {

LogFollower::LogFollower(std::string path) : m_path(std::move(path)) {
    holds("");
    m_window.clear();
}

bool LogFollower::holds(std::string const& text) {
    std::ifstream in(m_path, std::ios::binary);
    in.seekg(m_read);
    std::string const more{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    m_read += std::streamoff(more.size());
    // What a text cut by the last read needs of it.
    m_window = m_window.substr(m_window.size() - std::min<std::size_t>(m_window.size(), 4096)) + more;
    return !text.empty() && m_window.find(text) != std::string::npos;
}

}  // namespace pav::testing::phone
