#include "testing/phone/HistoryFiles.h"

#include <sys/stat.h>

#include <jpeglib.h>

#include <boost/filesystem/operations.hpp>

#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

namespace pav::testing::phone {

namespace {

constexpr int st_width = 640;
constexpr int st_height = 480;

// A sky over water in the name's colours, so that each picture looks its own.
void writeJpeg(std::string const& path, std::size_t seed) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("can't write " + path);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = st_width;
    info.image_height = st_height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    jpeg_start_compress(&info, TRUE);
    int const hue[3] = {int(seed % 200), int(seed / 200 % 200), int(seed / 40000 % 200)};
    std::vector<JSAMPLE> row(std::size_t(st_width) * 3);
    while (info.next_scanline < info.image_height) {
        int const y = int(info.next_scanline);
        bool const water = y > st_height / 2;
        for (int x = 0; x < st_width; ++x)
            for (int c = 0; c < 3; ++c)
                row[std::size_t(x) * 3 + std::size_t(c)] =
                    JSAMPLE((hue[c] + (water ? 40 + (x * 7 + y * 3) % 30 : y / 4)) % 256);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    if (std::fclose(file) != 0) throw std::runtime_error("can't write " + path);
}

// A song's tag and its sound.
void writeSong(std::string const& path, std::size_t seed) {
    std::mt19937 random(static_cast<unsigned>(seed));
    std::string bytes("ID3\003\000\000\000\000\000\000", 10);
    std::size_t const size = 20000 + random() % 20000;
    while (bytes.size() < size) bytes += char(' ' + random() % 90);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0)
        throw std::runtime_error("can't write " + path);
}

}  // namespace

std::string writeOutboxFile(std::string const& home, HistoryPlan::Item const& item) {
    std::string const outbox = home + "/tmp/transfer";
    boost::filesystem::create_directories(outbox);
    std::string const path = outbox + "/" + item.fileName;
    if (boost::filesystem::exists(path)) return path;
    std::size_t const seed = std::hash<std::string>()(item.fileName);
    if (item.kind == HistoryPlan::Item::Picture)
        writeJpeg(path, seed);
    else
        writeSong(path, seed);
    // As the core sends shared files: read-only.
    ::chmod(path.c_str(), 0400);
    return path;
}

std::string writeAlbumPicture(std::string const& shared, HistoryPlan::Picture const& picture) {
    std::string const photos = shared + "/photos";
    boost::filesystem::create_directories(photos);
    std::string const path = photos + "/" + picture.fileName;
    if (!boost::filesystem::exists(path)) writeJpeg(path, std::hash<std::string>()(picture.fileName));
    return path;
}

std::string downloadPath(std::string const& shared, std::string const& name) {
    std::string const folder = shared + "/downloads";
    boost::filesystem::create_directories(folder);
    return folder + "/" + name;
}

}  // namespace pav::testing::phone
