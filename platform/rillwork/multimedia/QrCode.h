// A QR code symbol (ISO/IEC 18004, model 2) of bytes in byte mode, versions 1 to 10: what a
// QrCodeView draws. The error correction levels are QrCodeErrorCorrection's (0 L, 1 M, 2 Q, 3 H).
#ifndef WM_RILLWORK_MULTIMEDIA_QRCODE_H
#define WM_RILLWORK_MULTIMEDIA_QRCODE_H

#include <QByteArray>
#include <QVector>

namespace wm::rillwork::multimedia {

class QrCode {
public:
    static constexpr int maxVersion = 10;

    // The smallest symbol that holds the data at the level (an unknown level is M), with the mask
    // of least penalty or the mask given (0 to 7); a null symbol when version 10 cannot hold it.
    static QrCode encode(QByteArray const& data, int level, int mask = -1);

    bool isNull() const { return m_size == 0; }
    int version() const { return m_size == 0 ? 0 : (m_size - 17) / 4; }
    // Modules per side.
    int size() const { return m_size; }
    int mask() const { return m_mask; }
    // Column x, row y from the top left; outside the symbol is light.
    bool dark(int x, int y) const;

    // The pieces the standard defines, each on its own:
    // the error correction codewords of one block (Reed-Solomon over GF(256), x^8+x^4+x^3+x^2+1);
    static QByteArray errorCorrection(QByteArray const& data, int length);
    // the 15 format bits of the level and mask, masked, bit 14 first;
    static int formatBits(int level, int mask);
    // the 18 version bits (versions 7 and up), bit 17 first;
    static int versionBits(int version);
    // how many bytes the version holds at the level.
    static int byteCapacity(int version, int level);

private:
    QrCode(int size) : m_size(size), m_modules(size * size, false), m_function(size * size, false) {}

    void prv_set(int x, int y, bool dark, bool function = true);
    void prv_drawFunctionPatterns(int level, int mask);
    void prv_drawFinder(int x, int y);
    void prv_drawAlignment(int x, int y);
    void prv_drawFormat(int level, int mask);
    void prv_placeCodewords(QByteArray const& codewords);
    void prv_applyMask(int mask);
    int prv_penalty() const;

    int m_size = 0;
    int m_mask = 0;
    QVector<bool> m_modules;
    // Modules of the finder, timing, alignment, format and version patterns: no data, no mask.
    QVector<bool> m_function;
};

}  // namespace wm::rillwork::multimedia

#endif
