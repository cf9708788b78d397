#include "platform/img/ExifDataHelper.h"

#include "platform/utility/writeAll.h"

#include <fcntl.h>
#include <libexif/exif-content.h>
#include <libexif/exif-utils.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace zel::img {

namespace {

unsigned char const st_soi = 0xD8, st_sos = 0xDA, st_app0 = 0xE0, st_app1 = 0xE1;
char const st_exifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
std::size_t const st_maxSegmentData = 0xFFFF - 2;

bool isExifSegment(std::string const& jpeg, std::size_t dataStart, std::size_t dataLength) {
    return dataLength >= sizeof st_exifHeader &&
           jpeg.compare(dataStart, sizeof st_exifHeader, st_exifHeader, sizeof st_exifHeader) == 0;
}

}  // namespace

ExifDataHelper ExifDataHelper::fromFile(std::string const& path) {
    return ExifDataHelper(exif_data_new_from_file(path.c_str()));
}

ExifDataHelper::~ExifDataHelper() {
    if (m_data) exif_data_unref(m_data);
}

ExifDataHelper& ExifDataHelper::operator=(ExifDataHelper&& other) noexcept {
    if (this != &other) {
        if (m_data) exif_data_unref(m_data);
        m_data = other.m_data;
        other.m_data = nullptr;
    }
    return *this;
}

unsigned ExifDataHelper::removeThumbnail() {
    if (!m_data || !m_data->data || !m_data->size) return 0;
    unsigned const size = m_data->size;
    std::free(m_data->data);
    m_data->data = nullptr;
    m_data->size = 0;
    return size;
}

boost::optional<unsigned> ExifDataHelper::orientation() const {
    if (!m_data) return boost::none;
    ExifEntry* entry = exif_content_get_entry(m_data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->size < 2 || !entry->data) return boost::none;
    return unsigned(exif_get_short(entry->data, exif_data_get_byte_order(m_data)));
}

bool ExifDataHelper::setOrientation(unsigned value) {
    if (!orientation()) return false;
    ExifEntry* entry = exif_content_get_entry(m_data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, exif_data_get_byte_order(m_data), ExifShort(value));
    return true;
}

bool ExifDataHelper::splice(std::string const& jpeg, std::string const& block, std::string& out) {
    if (block.size() > st_maxSegmentData || jpeg.size() < 2 || static_cast<unsigned char>(jpeg[0]) != 0xFF ||
        static_cast<unsigned char>(jpeg[1]) != st_soi)
        return false;
    std::string app1 = "\xFF\xE1";
    app1 += char((block.size() + 2) >> 8);
    app1 += char((block.size() + 2) & 0xFF);
    app1 += block;

    std::string head = jpeg.substr(0, 2);
    std::string rest;
    bool placed = false;
    std::size_t at = 2;
    for (;;) {
        if (at + 2 > jpeg.size() || static_cast<unsigned char>(jpeg[at]) != 0xFF) return false;
        unsigned char marker = static_cast<unsigned char>(jpeg[at + 1]);
        // Fill bytes before a marker.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == st_sos) break;
        if (at + 4 > jpeg.size()) return false;
        std::size_t length =
            (std::size_t(static_cast<unsigned char>(jpeg[at + 2])) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
        if (length < 2 || at + 2 + length > jpeg.size()) return false;
        std::string segment = jpeg.substr(at, 2 + length);
        if (marker != st_app0 && !placed) {
            head += app1;
            placed = true;
        }
        if (!(marker == st_app1 && isExifSegment(jpeg, at + 4, length - 2))) (placed ? rest : head) += segment;
        at += 2 + length;
    }
    if (!placed) head += app1;
    out = head + rest + jpeg.substr(at);
    return true;
}

std::string ExifDataHelper::block() const {
    if (!m_data) return std::string();
    unsigned char* saved = nullptr;
    unsigned size = 0;
    exif_data_save_data(m_data, &saved, &size);
    std::unique_ptr<unsigned char, void (*)(void*)> owned(saved, &std::free);
    return saved ? std::string(reinterpret_cast<char const*>(saved), size) : std::string();
}

bool ExifDataHelper::saveInto(std::string const& jpegPath) const {
    std::string const encoded = block();
    if (encoded.empty()) return false;
    std::string jpeg;
    {
        std::ifstream in(jpegPath, std::ios::binary);
        if (!in) return false;
        jpeg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return false;
    }
    std::string spliced;
    if (!splice(jpeg, encoded, spliced)) return false;

    struct stat st;
    if (::stat(jpegPath.c_str(), &st) != 0) return false;
    // A hidden file beside the target.
    std::size_t const slash = jpegPath.rfind('/');
    std::size_t const name = slash == std::string::npos ? 0 : slash + 1;
    std::string work = jpegPath.substr(0, name) + "." + jpegPath.substr(name) + ".exif-XXXXXX";
    int fd = ::mkostemp(work.data(), O_CLOEXEC);
    if (fd == -1) return false;
    bool ok = wm::utility::writeAll(fd, spliced) && ::fchmod(fd, st.st_mode & 07777) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(work.c_str(), jpegPath.c_str()) == 0;
    if (!ok) ::unlink(work.c_str());
    return ok;
}

}  // namespace zel::img
