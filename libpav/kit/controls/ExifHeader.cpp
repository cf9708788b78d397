#include "pavui/ExifHeader.h"

namespace pavui {

namespace {

const std::uint16_t st_orientationTag = 274;
const int st_entrySize = 12;

const unsigned char* bytesAt(const QByteArray& data, int offset) {
    return reinterpret_cast<const unsigned char*>(data.constData()) + offset;
}

// Fills the orientation of the TIFF header that starts at tiff and ends at end.
void readOrientation(const QByteArray& jpeg, int tiff, int end, ExifHeader& header) {
    if (end - tiff < 8) return;
    const QByteArray order = jpeg.mid(tiff, 2);
    if (order != "MM" && order != "II") return;
    header.bigEndian = order == "MM";
    const std::uint32_t directory = readExifLong(bytesAt(jpeg, tiff + 4), header.bigEndian);
    if (directory > std::uint32_t(end - tiff - 2)) return;
    const int first = tiff + int(directory) + 2;
    const int count = readExifShort(bytesAt(jpeg, first - 2), header.bigEndian);
    for (int i = 0; i < count && first + (i + 1) * st_entrySize <= end; ++i) {
        const int entry = first + i * st_entrySize;
        if (readExifShort(bytesAt(jpeg, entry), header.bigEndian) != st_orientationTag) continue;
        header.orientationOffset = entry + 8;
        header.orientation = readExifShort(bytesAt(jpeg, entry + 8), header.bigEndian);
        return;
    }
}

}  // namespace

std::uint32_t readExifLong(const unsigned char* bytes, bool bigEndian) {
    if (bigEndian)
        return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
               std::uint32_t(bytes[3]);
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

std::uint16_t readExifShort(const unsigned char* bytes, bool bigEndian) {
    if (bigEndian) return std::uint16_t(bytes[0] << 8 | bytes[1]);
    return std::uint16_t(bytes[0] | bytes[1] << 8);
}

ExifHeader ExifHeader::read(const QByteArray& jpeg) {
    ExifHeader header;
    if (!jpeg.startsWith("\xFF\xD8")) return header;
    // Markers with a length up to the start of the scan.
    for (int at = 2; at + 4 <= jpeg.size();) {
        const unsigned char* marker = bytesAt(jpeg, at);
        if (marker[0] != 0xFF || marker[1] == 0xDA || marker[1] == 0xD9) break;
        const int size = 2 + readExifShort(marker + 2, true);
        if (size < 4 || at + size > jpeg.size()) break;
        if (marker[1] == 0xE1 && jpeg.mid(at + 4, 6) == QByteArray("Exif\0\0", 6)) {
            header.segment = at;
            header.segmentSize = size;
            readOrientation(jpeg, at + 10, at + size, header);
            return header;
        }
        at += size;
    }
    return header;
}

ExifHeader ExifHeader::readHead(const QByteArray& head) {
    ExifHeader header;
    if (head.size() < 4 || !head.startsWith("\xFF\xD8\xFF")) return header;
    const unsigned char app = bytesAt(head, 3)[0];
    if (app != 0xE0 && app != 0xE1) return header;
    const int exif = head.indexOf("Exif", 6);
    // The TIFF header follows the two bytes after "Exif".
    if (exif >= 0) readOrientation(head, exif + 6, head.size(), header);
    return header;
}

int ExifHeader::uprightDegrees() const {
    switch (orientation) {
    case 3: return 180;
    case 6: return 90;
    case 8: return 270;
    default: return 0;
    }
}

}  // namespace pavui
