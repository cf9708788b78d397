#include "wmgroups/utils/file.h"

#include "runtime/log/SlogHelper.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace tuq::utils::file {

namespace {
char const st_tag[] = "TUQ::utils::file";
}

std::ostream& operator<<(std::ostream& out, QuotedPath const& value) {
    out << '"';
    for (char c : value.path) {
        if (c == '"' || c == '&') out << '&';
        out << c;
    }
    return out << '"';
}

bool deleteFile(std::string const& path) {
    if (std::remove(path.c_str()) == 0) {
        ORV_LOG(6) << st_tag << "::deleteFile Deleted file=" << QuotedPath{path};
        return true;
    }
    int const error = errno;
    if (error == ENOENT) {
        ORV_LOG(2) << st_tag << "::deleteFile Cannot delete file=" << QuotedPath{path};
    } else {
        ORV_LOG(2) << st_tag << "::deleteFile Cannot delete file=" << QuotedPath{path} << ". " << std::strerror(error);
    }
    return false;
}

bool writeToFile(std::string const& path, std::vector<std::uint8_t> const& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        ORV_LOG(5) << st_tag << "::writeToFile cannot open " << QuotedPath{path};
        return false;
    }
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ORV_LOG(6) << st_tag << "::writeToFile Written file=" << QuotedPath{path} << " size=" << bytes.size();
    return !out.fail();
}

bool readFromFile(std::string const& path, std::vector<std::uint8_t>& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        ORV_LOG(5) << st_tag << "::readFromFile cannot open " << QuotedPath{path};
        return false;
    }
    std::streamoff const size = in.tellg();
    if (size < 0) {
        ORV_LOG(5) << st_tag << "::readFromFile file=" << QuotedPath{path} << " cannot get size";
        return false;
    }
    if (size == 0) {
        ORV_LOG(5) << st_tag << "::readFromFile file=" << QuotedPath{path} << " has zero size!";
        return true;
    }
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(out.data()), size);
    if (!in) {
        ORV_LOG(2) << st_tag << "::readFromFile cannot read file=" << QuotedPath{path};
        return false;
    }
    ORV_LOG(6) << st_tag << "::readFromFile Read file=" << QuotedPath{path} << " size=" << size;
    return true;
}

}  // namespace tuq::utils::file
