// The QR code symbols a QrCodeView draws: the standard's published pieces (error correction
// codewords, format and version bits, capacities), and whole symbols read back by a decoder of
// this file's own, written from the standard apart from the encoder, at every level and mask.
#include "platform/rillwork/multimedia/QrCode.h"

#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <cstdlib>
#include <vector>

using wm::rillwork::multimedia::QrCode;

namespace {

// ---- the decoder

// GF(256) by log and antilog tables, polynomial 0x11d.
struct Field {
    std::array<int, 512> exp{};
    std::array<int, 256> log{};
    Field() {
        for (int i = 0, x = 1; i < 255; ++i) {
            exp[i] = x;
            log[x] = i;
            x <<= 1;
            if (x & 0x100) x ^= 0x11d;
        }
        for (int i = 255; i < 512; ++i) exp[i] = exp[i - 255];
    }
    int times(int a, int b) const { return a == 0 || b == 0 ? 0 : exp[log[a] + log[b]]; }
};

// The standard's data codewords by version (1 to 10) and level (L, M, Q, H), and its blocks.
constexpr int st_data[10][4] = {{19, 16, 13, 9},      {34, 28, 22, 16},    {55, 44, 34, 26},   {80, 64, 48, 36},
                                {108, 86, 62, 46},    {136, 108, 76, 60},  {156, 124, 88, 66}, {194, 154, 110, 86},
                                {232, 182, 132, 100}, {274, 216, 154, 122}};
constexpr int st_blockCount[10][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 2, 2}, {1, 2, 2, 4}, {1, 2, 4, 4},
                                      {2, 4, 4, 4}, {2, 4, 6, 5}, {2, 4, 6, 6}, {2, 5, 8, 8}, {4, 5, 8, 8}};
// The total codewords of each version.
constexpr int st_total[10] = {26, 44, 70, 100, 134, 172, 196, 242, 292, 346};
constexpr int st_alignment[10][3] = {{0, 0, 0},  {6, 18, 0},  {6, 22, 0},  {6, 26, 0},  {6, 30, 0},
                                     {6, 34, 0}, {6, 22, 38}, {6, 24, 42}, {6, 26, 46}, {6, 28, 50}};

struct Decoded {
    QString error;  // empty: read
    int level = -1;
    int mask = -1;
    QByteArray data;
};

class Reader {
public:
    explicit Reader(QrCode const& code) : m_code(code), m_size(code.size()) {}

    Decoded read() {
        Decoded out;
        if (m_size < 21 || (m_size - 17) % 4 != 0) return fail("size " + QString::number(m_size));
        m_version = (m_size - 17) / 4;
        for (auto const& [x, y] : {std::pair{3, 3}, std::pair{m_size - 4, 3}, std::pair{3, m_size - 4}})
            if (!finderAt(x, y)) return fail(QStringLiteral("no finder at %1,%2").arg(x).arg(y));
        if (!dark(8, m_size - 8)) return fail("no dark module");
        int first = 0, second = 0;
        // Format bits, 14 first, from both copies.
        for (int i = 0; i < 15; ++i) {
            int const x1 = i < 6 ? 8 : i == 6 ? 8 : i == 7 ? 8 : i == 8 ? 7 : 14 - i;
            int const y1 = i < 6 ? i : i == 6 ? 7 : i == 7 ? 8 : 8;
            first |= dark(x1, y1) << i;
            second |= (i < 8 ? dark(m_size - 1 - i, 8) : dark(8, m_size - 15 + i)) << i;
        }
        if (first != second) return fail("format copies differ");
        int const format = first ^ 0x5412;
        if (remainder(format, 15, 0x537, 11) != 0) return fail("format bits are no BCH codeword");
        static int const st_levels[4] = {1, 0, 3, 2};  // bits 00 M, 01 L, 10 H, 11 Q
        out.level = st_levels[format >> 13];
        out.mask = (format >> 10) & 7;
        if (m_version >= 7) {
            int one = 0, other = 0;
            for (int i = 0; i < 18; ++i) {
                one |= dark(m_size - 11 + i % 3, i / 3) << i;
                other |= dark(i / 3, m_size - 11 + i % 3) << i;
            }
            if (one != other || remainder(one, 18, 0x1f25, 13) != 0 || one >> 12 != m_version)
                return fail("version bits");
        }
        std::vector<int> const codewords = readCodewords(out.mask);
        int const level = out.level;
        int const blocks = st_blockCount[m_version - 1][level];
        int const dataTotal = st_data[m_version - 1][level];
        int const ec = (st_total[m_version - 1] - dataTotal) / blocks;
        int const longBlocks = dataTotal % blocks;
        std::vector<std::vector<int>> dataOf(blocks), ecOf(blocks);
        std::size_t at = 0;
        for (int i = 0; i <= dataTotal / blocks; ++i)
            for (int b = 0; b < blocks; ++b)
                if (i < dataTotal / blocks + (b >= blocks - longBlocks ? 1 : 0)) dataOf[b].push_back(codewords[at++]);
        for (int i = 0; i < ec; ++i)
            for (int b = 0; b < blocks; ++b) ecOf[b].push_back(codewords[at++]);
        std::vector<int> data;
        for (int b = 0; b < blocks; ++b) {
            std::vector<int> whole = dataOf[b];
            whole.insert(whole.end(), ecOf[b].begin(), ecOf[b].end());
            // A codeword of the code has the generator's roots a^0 ... a^(ec-1).
            for (int root = 0; root < ec; ++root) {
                int value = 0;
                for (int c : whole) value = m_field.times(value, m_field.exp[root]) ^ c;
                if (value != 0) return fail(QStringLiteral("block %1 fails at root %2").arg(b).arg(root));
            }
            data.insert(data.end(), dataOf[b].begin(), dataOf[b].end());
        }
        std::size_t bit = 0;
        auto const take = [&](int count) {
            int value = 0;
            for (int i = 0; i < count; ++i, ++bit) value = value << 1 | ((data[bit / 8] >> (7 - bit % 8)) & 1);
            return value;
        };
        if (take(4) != 4) return fail("not byte mode");
        int const count = take(m_version < 10 ? 8 : 16);
        if (int(bit) + count * 8 > int(data.size()) * 8) return fail("count beyond the data");
        for (int i = 0; i < count; ++i) out.data.append(char(take(8)));
        // A terminator, zeros to the byte, then the pad codewords in turn.
        for (int i = 0; i < 4 && bit < data.size() * 8; ++i)
            if (take(1) != 0) return fail("no terminator");
        while (bit % 8 != 0)
            if (take(1) != 0) return fail("bits after the terminator");
        for (bool even = true; bit < data.size() * 8; even = !even)
            if (take(8) != (even ? 0xec : 0x11)) return fail("pad codewords");
        return out;
    }

private:
    Decoded fail(QString const& why) {
        Decoded out;
        out.error = why;
        return out;
    }
    int dark(int x, int y) const { return m_code.dark(x, y) ? 1 : 0; }
    bool finderAt(int cx, int cy) const {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                int const x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= m_size || y >= m_size) continue;
                int const ring = std::max(std::abs(dx), std::abs(dy));
                if (dark(x, y) != (ring == 0 || ring == 1 || ring == 3)) return false;
            }
        return true;
    }
    // The remainder of the bits (a polynomial, bit i for x^i) divided by the generator of that degree.
    static int remainder(int bits, int length, int generator, int generatorLength) {
        for (int i = length - 1; i >= generatorLength - 1; --i)
            if (bits >> i & 1) bits ^= generator << (i - generatorLength + 1);
        return bits;
    }
    bool function(int x, int y) const {
        int const s = m_size;
        if ((x < 9 && y < 9) || (x >= s - 8 && y < 9) || (x < 9 && y >= s - 8)) return true;
        if (x == 6 || y == 6) return true;
        if (m_version >= 7 && ((x >= s - 11 && x < s - 8 && y < 6) || (y >= s - 11 && y < s - 8 && x < 6))) return true;
        for (int cy : st_alignment[m_version - 1])
            for (int cx : st_alignment[m_version - 1]) {
                if (cx == 0 || cy == 0) continue;
                bool const onFinder =
                    (cx == 6 && cy == 6) || (cx == 6 && cy > 6 && cy == s - 7) || (cy == 6 && cx > 6 && cx == s - 7);
                if (!onFinder && std::abs(x - cx) <= 2 && std::abs(y - cy) <= 2) return true;
            }
        return false;
    }
    static bool masked(int mask, int row, int column) {
        int const i = row, j = column;
        switch (mask) {
        case 0: return (i + j) % 2 == 0;
        case 1: return i % 2 == 0;
        case 2: return j % 3 == 0;
        case 3: return (i + j) % 3 == 0;
        case 4: return (i / 2 + j / 3) % 2 == 0;
        case 5: return (i * j) % 2 + (i * j) % 3 == 0;
        case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
        default: return ((i * j) % 3 + (i + j) % 2) % 2 == 0;
        }
    }
    std::vector<int> readCodewords(int mask) const {
        std::vector<int> codewords;
        int value = 0, bits = 0;
        bool up = true;
        for (int right = m_size - 1; right > 0; right -= 2, up = !up) {
            if (right == 6) --right;
            for (int k = 0; k < m_size; ++k) {
                int const y = up ? m_size - 1 - k : k;
                for (int x : {right, right - 1}) {
                    if (function(x, y)) continue;
                    value = value << 1 | (dark(x, y) ^ (masked(mask, y, x) ? 1 : 0));
                    if (++bits == 8) {
                        codewords.push_back(value);
                        value = bits = 0;
                    }
                }
            }
        }
        return codewords;
    }

    QrCode const& m_code;
    int const m_size;
    int m_version = 0;
    Field const m_field;
};

QByteArray bytes(std::vector<int> const& values) {
    QByteArray out;
    for (int v : values) out.append(char(v));
    return out;
}

// ---- the tests

// The standard's example of "01234567" at 1-M, and the well-known "HELLO WORLD" at 1-M.
TEST(QrCodeTest, ErrorCorrectionCodewordsAreThePublishedOnes) {
    struct Case {
        std::vector<int> data, ec;
    } const cases[] = {
        {{16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17},
         {165, 36, 212, 193, 237, 54, 199, 135, 44, 85}},
        {{32, 91, 11, 120, 209, 114, 220, 77, 67, 64, 236, 17, 236, 17, 236, 17},
         {196, 35, 39, 119, 235, 215, 231, 226, 93, 23}},
    };
    for (Case const& c : cases) EXPECT_EQ(QrCode::errorCorrection(bytes(c.data), 10), bytes(c.ec));
}

TEST(QrCodeTest, FormatAndVersionBitsAreTheStandardsTables) {
    struct Format {
        int level, mask;
        char const* bits;
    } const formats[] = {
        {0, 0, "111011111000100"}, {0, 7, "110100101110110"}, {1, 0, "101010000010010"}, {1, 5, "100000011001110"},
        {2, 0, "011010101011111"}, {3, 0, "001011010001001"}, {3, 7, "000100000111011"},
    };
    for (Format const& f : formats)
        EXPECT_EQ(QrCode::formatBits(f.level, f.mask), QString(f.bits).toInt(nullptr, 2)) << f.level << " " << f.mask;
    EXPECT_EQ(QrCode::versionBits(7), 0x07c94);
    EXPECT_EQ(QrCode::versionBits(8), 0x085bc);
    EXPECT_EQ(QrCode::versionBits(9), 0x09a99);
    EXPECT_EQ(QrCode::versionBits(10), 0x0a4d3);
}

TEST(QrCodeTest, ByteCapacitiesAreTheStandardsTable) {
    int const capacities[10][4] = {{17, 14, 11, 7},     {32, 26, 20, 14},    {53, 42, 32, 24},   {78, 62, 46, 34},
                                   {106, 84, 60, 44},   {134, 106, 74, 58},  {154, 122, 86, 64}, {192, 152, 108, 84},
                                   {230, 180, 130, 98}, {271, 213, 151, 119}};
    for (int version = 1; version <= 10; ++version)
        for (int level = 0; level < 4; ++level)
            EXPECT_EQ(QrCode::byteCapacity(version, level), capacities[version - 1][level]) << version << " " << level;
}

// Each symbol is the smallest that holds its bytes, and reads back as them at every level and mask.
TEST(QrCodeTest, SymbolsReadBackAtEveryLevelAndMask) {
    struct Case {
        QByteArray data;
        int level;
        int version;
    } const cases[] = {
        {"", 1, 1},
        {"pav:2a3b4c5d1a2b3c4d2a3b4c5d", 1, 3},
        {"pav:2a3b4c5d1a2b3c4d2a3b4c5d", 0, 2},
        {"pav:2a3b4c5d1a2b3c4d2a3b4c5d", 3, 4},
        {QByteArray(14, 'x'), 1, 1},
        {QByteArray(15, 'x'), 1, 2},
        {QByteArray(122, '\xe9'), 1, 7},
        {QByteArray(180, 'q'), 1, 9},
        {QByteArray(151, 'z'), 2, 10},
        {QByteArray(271, '\0'), 0, 10},
    };
    for (Case const& c : cases) {
        for (int mask = -1; mask < 8; ++mask) {
            QrCode const code = QrCode::encode(c.data, c.level, mask);
            ASSERT_EQ(code.version(), c.version) << c.data.size();
            EXPECT_EQ(code.size(), 17 + 4 * c.version);
            Decoded const read = Reader(code).read();
            ASSERT_EQ(read.error.toStdString(), "") << c.data.size() << " level " << c.level << " mask " << mask;
            EXPECT_EQ(read.data, c.data);
            EXPECT_EQ(read.level, c.level);
            EXPECT_EQ(read.mask, mask < 0 ? code.mask() : mask);
        }
    }
}

TEST(QrCodeTest, DataBeyondVersionTenGivesNoSymbol) {
    EXPECT_TRUE(QrCode::encode(QByteArray(272, 'a'), 0).isNull());
    EXPECT_TRUE(QrCode::encode(QByteArray(214, 'a'), 1).isNull());
    EXPECT_FALSE(QrCode::encode(QByteArray(213, 'a'), 1).isNull());
    // An unknown level is M.
    EXPECT_EQ(Reader(QrCode::encode("abc", 9)).read().level, 1);
}

}  // namespace
