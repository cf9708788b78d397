// Test helper: an X server of its own (Xvfb on a free display, one 720x1280x24 screen) for the
// window of the UI application, with the pointer and keyboard of xdotool and the grab of xwd read
// into an image (the XWD format: a big-endian header, the colour map, then the pixel rows).
#ifndef PAV_LIBPAV_TESTS_LIVE_VIRTUALDISPLAY_H
#define PAV_LIBPAV_TESTS_LIVE_VIRTUALDISPLAY_H

#include "testing/Process.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QtEndian>
#include <QtGui/QImage>

#include <csignal>
#include <string>
#include <vector>

namespace pav::test {

class VirtualDisplay {
public:
    // What the display needs and this machine lacks, empty when nothing.
    static std::string missing() {
        std::string lacking;
        for (char const* program : {"Xvfb", "xdotool", "xwd"})
            if (QStandardPaths::findExecutable(program).isEmpty())
                lacking += std::string(lacking.empty() ? "" : ", ") + program;
        return lacking;
    }

    VirtualDisplay() = default;
    ~VirtualDisplay() { stop(); }
    VirtualDisplay(VirtualDisplay const&) = delete;
    VirtualDisplay& operator=(VirtualDisplay const&) = delete;

    // Starts the server and waits until it names its display; false when it does not within 20 s.
    bool start() {
        std::string const program = QStandardPaths::findExecutable("Xvfb").toStdString();
        m_out = m_folder.filePath("xvfb.out").toStdString();
        m_pid = pav::testing::spawn(program, {"-displayfd", "1", "-screen", "0", "720x1280x24", "-nolisten", "tcp"}, {},
                                    m_out);
        QRegularExpression const number(QStringLiteral("^(\\d+)$"), QRegularExpression::MultilineOption);
        for (int tries = 0; tries < 200 && m_pid > 0; ++tries) {
            QRegularExpressionMatch const match = number.match(QString::fromStdString(pav::testing::readWhole(m_out)));
            if (match.hasMatch()) {
                m_display = ":" + match.captured(1).toStdString();
                return true;
            }
            QThread::msleep(100);
        }
        return false;
    }
    void stop() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        pav::testing::waitExit(m_pid);
        m_pid = -1;
    }

    // ":N", for $DISPLAY.
    std::string const& display() const { return m_display; }
    std::string output() const { return pav::testing::readWhole(m_out); }

    // Moves the pointer to the screen point and clicks the left button there.
    void click(int x, int y) const {
        xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
    }
    void type(std::string const& text) const { xdotool({"type", "--delay", "20", text}); }
    // A key by its X name ("Return").
    void key(std::string const& name) const { xdotool({"key", name}); }

    // The whole screen as xwd grabs it; a null image when it can't be read.
    QImage grab() const {
        return fromXwd(pav::testing::runProgram({"env", "DISPLAY=" + m_display, "xwd", "-root", "-silent"}));
    }

    // A ZPixmap XWD image of 24 or 32 bits per pixel; null for anything else.
    static QImage fromXwd(std::string const& file) {
        auto const* bytes = reinterpret_cast<unsigned char const*>(file.data());
        auto header = [&](int field) { return qFromBigEndian<quint32>(bytes + 4 * field); };
        if (file.size() < 100) return QImage();
        quint32 const headerSize = header(0), format = header(2), width = header(4), height = header(5),
                      byteOrder = header(7), bitsPerPixel = header(11), bytesPerLine = header(12), red = header(14),
                      green = header(15), blue = header(16), colours = header(19);
        std::size_t const pixels = headerSize + 12u * colours;
        if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || file.size() < pixels + bytesPerLine * height)
            return QImage();
        auto channel = [](quint32 value, quint32 mask) {
            if (!mask) return 0u;
            while (!(mask & 1)) {
                mask >>= 1;
                value >>= 1;
            }
            return (value & mask) * 255 / mask;
        };
        QImage image(int(width), int(height), QImage::Format_RGB32);
        int const step = int(bitsPerPixel / 8);
        for (quint32 y = 0; y < height; ++y) {
            unsigned char const* row = bytes + pixels + y * bytesPerLine;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
            for (quint32 x = 0; x < width; ++x) {
                quint32 value = 0;
                for (int b = 0; b < step; ++b) {
                    int const shift = byteOrder == 0 ? 8 * b : 8 * (step - 1 - b);
                    value |= quint32(row[x * step + b]) << shift;
                }
                out[x] = qRgb(int(channel(value, red)), int(channel(value, green)), int(channel(value, blue)));
            }
        }
        return image;
    }

private:
    void xdotool(std::vector<std::string> args) const {
        args.insert(args.begin(), {"env", "DISPLAY=" + m_display, "xdotool"});
        pav::testing::runProgram(std::move(args));
    }

    QTemporaryDir m_folder;
    std::string m_out;
    std::string m_display;
    pid_t m_pid = -1;
};

}  // namespace pav::test

#endif
