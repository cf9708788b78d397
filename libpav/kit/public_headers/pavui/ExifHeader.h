// Numbers of a JPEG's EXIF header in the byte order the header declares, and the orientation entry.
#ifndef PAVUI_EXIFHEADER_H
#define PAVUI_EXIFHEADER_H

#include <QtCore/QByteArray>

#include <cstdint>

namespace pavui {

// Four bytes, most significant first when bigEndian; no alignment needed.
std::uint32_t readExifLong(const unsigned char* bytes, bool bigEndian);
// Two bytes, most significant first when bigEndian.
std::uint16_t readExifShort(const unsigned char* bytes, bool bigEndian);

// Where a JPEG's EXIF segment and its orientation entry lie.
struct ExifHeader {
    // Offset of the APP1 marker and the segment's size with the marker; -1 without EXIF.
    int segment = -1;
    int segmentSize = 0;
    // Offset of the orientation's value (two bytes), -1 without one; value 1 when absent.
    int orientationOffset = -1;
    int orientation = 1;
    bool bigEndian = false;

    // Reads the first EXIF segment of the JPEG; a damaged header reads as none.
    static ExifHeader read(const QByteArray& jpeg);
    // Reads the orientation from the start of a JPEG alone: a JPEG start with an APP0 or APP1
    // marker, the first "Exif" from byte 6 on, and every field within head. Leaves the segment unset.
    static ExifHeader readHead(const QByteArray& head);
    // Clockwise degrees that showing the pixels upright takes (0 for mirrored orientations).
    int uprightDegrees() const;
};

}  // namespace pavui

#endif
