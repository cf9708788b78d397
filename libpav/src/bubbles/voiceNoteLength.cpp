#include "pavui/bubbles/voiceNoteLength.h"

#include <QtCore/QFile>
#include <QtCore/QTime>

#include <algorithm>
#include <array>

namespace pavui {

namespace {

const int st_frameMs = 20;
// The recorder stops a note at two minutes and keeps as its length the last one it showed below
// them, while the file runs a frame or two on: a note reads no longer than that.
const int st_longestShownMs = 2 * 60 * 1000 - 1;

// By frame type (bits 3 to 6 of a frame's first byte): the bytes of speech that follow it; -1 for
// the types no frame may have. "No data" frames (15, and the wide band's lost speech, 14) carry none.
struct Band {
    const char* magic;
    std::array<int, 16> speechBytes;
};

const Band st_bands[] = {
    {"#!AMR-WB\n", {17, 23, 32, 36, 40, 46, 50, 58, 60, 5, -1, -1, -1, -1, 0, 0}},
    {"#!AMR\n", {12, 13, 15, 17, 19, 20, 26, 31, 5, -1, -1, -1, -1, -1, -1, 0}},
};

}  // namespace

int amrDurationMs(const QByteArray& data) {
    for (const Band& band : st_bands) {
        const QByteArray magic(band.magic);
        if (!data.startsWith(magic)) continue;
        int frames = 0;
        for (int at = magic.size(); at < data.size();) {
            const int speech = band.speechBytes[(static_cast<unsigned char>(data.at(at)) >> 3) & 0x0f];
            if (speech < 0 || at + 1 + speech > data.size()) break;
            at += 1 + speech;
            ++frames;
        }
        return frames * st_frameMs;
    }
    return -1;
}

QString voiceNoteLength(const QString& path) {
    QFile file(path);
    // A minute of the widest frames is about 150 KB; notes are short.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return QString();
    const int ms = amrDurationMs(file.read(16 * 1024 * 1024));
    return ms < 0 ? QString() : voiceNoteTime(std::min(ms, st_longestShownMs));
}

QString voiceNoteTime(int ms) { return QTime(0, 0).addMSecs(ms).toString(QStringLiteral("mm:ss")); }

}  // namespace pavui
