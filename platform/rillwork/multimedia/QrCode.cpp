#include "platform/rillwork/multimedia/QrCode.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace wm::rillwork::multimedia {

namespace {

// By level (L, M, Q, H), then version 1 to 10: error correction codewords per block and blocks.
constexpr int st_ecPerBlock[4][QrCode::maxVersion] = {
    {7, 10, 15, 20, 26, 18, 20, 24, 30, 18},
    {10, 16, 26, 18, 24, 16, 18, 22, 22, 26},
    {13, 22, 18, 26, 18, 24, 18, 22, 20, 24},
    {17, 28, 22, 16, 22, 28, 26, 26, 24, 28},
};
constexpr int st_blocks[4][QrCode::maxVersion] = {
    {1, 1, 1, 1, 1, 2, 2, 2, 2, 4},
    {1, 1, 1, 2, 2, 4, 4, 4, 5, 5},
    {1, 1, 2, 2, 4, 4, 6, 6, 8, 8},
    {1, 1, 2, 4, 4, 4, 5, 6, 8, 8},
};
// The two bits of each level in the format information: L 01, M 00, Q 11, H 10.
constexpr int st_levelBits[4] = {1, 0, 3, 2};

int prv_level(int level) { return level >= 0 && level < 4 ? level : 1; }

// Codewords of the version, data and error correction together: its modules less the patterns'.
int prv_totalCodewords(int version) {
    int modules = (16 * version + 128) * version + 64;
    if (version >= 2) {
        int const alignments = version / 7 + 2;
        modules -= (25 * alignments - 10) * alignments - 55;
        if (version >= 7) modules -= 36;
    }
    return modules / 8;
}

int prv_dataCodewords(int version, int level) {
    return prv_totalCodewords(version) - st_ecPerBlock[level][version - 1] * st_blocks[level][version - 1];
}

int prv_countBits(int version) { return version < 10 ? 8 : 16; }

// GF(256) with the standard's polynomial 0x11d.
int prv_multiply(int x, int y) {
    int z = 0;
    for (int i = 7; i >= 0; --i) {
        z = (z << 1) ^ ((z >> 7) * 0x11d);
        z ^= ((y >> i) & 1) * x;
    }
    return z & 0xff;
}

// The alignment patterns' centre coordinates along one side.
QVector<int> prv_alignments(int version) {
    if (version < 2) return {};
    int const count = version / 7 + 2;
    int const size = 17 + 4 * version;
    int const step = (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    QVector<int> positions(count);
    positions[0] = 6;
    for (int i = count - 1, at = size - 7; i >= 1; --i, at -= step) positions[i] = at;
    return positions;
}

bool prv_masked(int mask, int x, int y) {
    switch (mask) {
    case 0: return (x + y) % 2 == 0;
    case 1: return y % 2 == 0;
    case 2: return x % 3 == 0;
    case 3: return (x + y) % 3 == 0;
    case 4: return (x / 3 + y / 2) % 2 == 0;
    case 5: return x * y % 2 + x * y % 3 == 0;
    case 6: return (x * y % 2 + x * y % 3) % 2 == 0;
    default: return ((x + y) % 2 + x * y % 3) % 2 == 0;
    }
}

// The data codewords: mode, count, bytes, terminator and pad codewords.
QByteArray prv_dataCodewords(QByteArray const& data, int version, int level) {
    QVector<bool> bits;
    auto const append = [&bits](int value, int count) {
        for (int i = count - 1; i >= 0; --i) bits.append(((value >> i) & 1) != 0);
    };
    append(0x4, 4);  // byte mode
    append(data.size(), prv_countBits(version));
    for (char const byte : data) append(static_cast<unsigned char>(byte), 8);
    int const capacity = prv_dataCodewords(version, level) * 8;
    append(0, std::min(4, capacity - bits.size()));
    append(0, (8 - bits.size() % 8) % 8);
    QByteArray codewords;
    for (int i = 0; i < bits.size(); i += 8) {
        int byte = 0;
        for (int j = 0; j < 8; ++j) byte = byte << 1 | (bits[i + j] ? 1 : 0);
        codewords.append(char(byte));
    }
    for (bool even = true; codewords.size() * 8 < capacity; even = !even) codewords.append(char(even ? 0xec : 0x11));
    return codewords;
}

// The blocks with their error correction, interleaved: data codewords column by column, then the
// error correction codewords so.
QByteArray prv_interleaved(QByteArray const& data, int version, int level) {
    int const blocks = st_blocks[level][version - 1];
    int const ecLength = st_ecPerBlock[level][version - 1];
    int const total = prv_totalCodewords(version);
    int const shortBlocks = blocks - total % blocks;
    int const shortLength = total / blocks;
    QVector<QByteArray> dataOf, ecOf;
    for (int i = 0, at = 0; i < blocks; ++i) {
        int const length = shortLength - ecLength + (i < shortBlocks ? 0 : 1);
        dataOf.append(data.mid(at, length));
        ecOf.append(QrCode::errorCorrection(dataOf.last(), ecLength));
        at += length;
    }
    QByteArray out;
    for (int i = 0; i <= shortLength - ecLength; ++i)
        for (QByteArray const& block : dataOf)
            if (i < block.size()) out.append(block[i]);
    for (int i = 0; i < ecLength; ++i)
        for (QByteArray const& block : ecOf) out.append(block[i]);
    return out;
}

}  // namespace

QByteArray QrCode::errorCorrection(QByteArray const& data, int length) {
    // The generator's coefficients below its leading 1, highest first: (x - a^0)...(x - a^(length-1)).
    QVector<int> generator(length, 0);
    generator[length - 1] = 1;
    for (int i = 0, root = 1; i < length; ++i, root = prv_multiply(root, 2)) {
        for (int j = 0; j < length; ++j) {
            generator[j] = prv_multiply(generator[j], root);
            if (j + 1 < length) generator[j] ^= generator[j + 1];
        }
    }
    QVector<int> remainder(length, 0);
    for (char const byte : data) {
        int const factor = static_cast<unsigned char>(byte) ^ remainder[0];
        remainder.removeFirst();
        remainder.append(0);
        for (int i = 0; i < length; ++i) remainder[i] ^= prv_multiply(generator[i], factor);
    }
    QByteArray out;
    for (int value : remainder) out.append(char(value));
    return out;
}

int QrCode::formatBits(int level, int mask) {
    int const data = st_levelBits[prv_level(level)] << 3 | (mask & 7);
    int remainder = data;
    for (int i = 0; i < 10; ++i) remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
    return (data << 10 | remainder) ^ 0x5412;
}

int QrCode::versionBits(int version) {
    int remainder = version;
    for (int i = 0; i < 12; ++i) remainder = (remainder << 1) ^ ((remainder >> 11) * 0x1f25);
    return version << 12 | remainder;
}

int QrCode::byteCapacity(int version, int level) {
    if (version < 1 || version > maxVersion) return 0;
    return (prv_dataCodewords(version, prv_level(level)) * 8 - 4 - prv_countBits(version)) / 8;
}

QrCode QrCode::encode(QByteArray const& data, int level, int mask) {
    level = prv_level(level);
    int version = 1;
    while (version <= maxVersion && data.size() > byteCapacity(version, level)) ++version;
    if (version > maxVersion) return QrCode(0);
    QrCode symbol(17 + 4 * version);
    symbol.prv_drawFunctionPatterns(level, 0);
    symbol.prv_placeCodewords(prv_interleaved(prv_dataCodewords(data, version, level), version, level));
    if (mask < 0 || mask > 7) {
        int best = INT_MAX;
        for (int candidate = 0; candidate < 8; ++candidate) {
            symbol.prv_applyMask(candidate);
            symbol.prv_drawFormat(level, candidate);
            if (int const penalty = symbol.prv_penalty(); penalty < best) {
                best = penalty;
                mask = candidate;
            }
            // The mask is its own undoing.
            symbol.prv_applyMask(candidate);
        }
    }
    symbol.prv_applyMask(mask);
    symbol.prv_drawFormat(level, mask);
    symbol.m_mask = mask;
    return symbol;
}

bool QrCode::dark(int x, int y) const {
    return x >= 0 && y >= 0 && x < m_size && y < m_size && m_modules[y * m_size + x];
}

void QrCode::prv_set(int x, int y, bool dark, bool function) {
    if (x < 0 || y < 0 || x >= m_size || y >= m_size) return;
    m_modules[y * m_size + x] = dark;
    if (function) m_function[y * m_size + x] = true;
}

void QrCode::prv_drawFunctionPatterns(int level, int mask) {
    for (int i = 0; i < m_size; ++i) {
        prv_set(6, i, i % 2 == 0);
        prv_set(i, 6, i % 2 == 0);
    }
    prv_drawFinder(3, 3);
    prv_drawFinder(m_size - 4, 3);
    prv_drawFinder(3, m_size - 4);
    QVector<int> const centres = prv_alignments(version());
    int const last = centres.size() - 1;
    for (int i = 0; i <= last; ++i)
        for (int j = 0; j <= last; ++j)
            // Not over the finders.
            if (!((i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0)))
                prv_drawAlignment(centres[i], centres[j]);
    // Reserved now, written once the mask is chosen.
    prv_drawFormat(level, mask);
    if (version() >= 7) {
        int const bits = versionBits(version());
        for (int i = 0; i < 18; ++i) {
            bool const bit = ((bits >> i) & 1) != 0;
            int const a = m_size - 11 + i % 3;
            int const b = i / 3;
            prv_set(a, b, bit);
            prv_set(b, a, bit);
        }
    }
}

// With its separator: the rings at distance 2 and 4 from the centre are light.
void QrCode::prv_drawFinder(int x, int y) {
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            int const ring = std::max(std::abs(dx), std::abs(dy));
            prv_set(x + dx, y + dy, ring != 2 && ring != 4);
        }
}

void QrCode::prv_drawAlignment(int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) prv_set(x + dx, y + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
}

void QrCode::prv_drawFormat(int level, int mask) {
    int const bits = formatBits(level, mask);
    auto const bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
    // Around the top left finder.
    for (int i = 0; i <= 5; ++i) prv_set(8, i, bit(i));
    prv_set(8, 7, bit(6));
    prv_set(8, 8, bit(7));
    prv_set(7, 8, bit(8));
    for (int i = 9; i < 15; ++i) prv_set(14 - i, 8, bit(i));
    // Beside the other two, with the dark module.
    for (int i = 0; i < 8; ++i) prv_set(m_size - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i) prv_set(8, m_size - 15 + i, bit(i));
    prv_set(8, m_size - 8, true);
}

// Two columns at a time from the right, up and down in turn, past the vertical timing pattern.
void QrCode::prv_placeCodewords(QByteArray const& codewords) {
    int const bits = codewords.size() * 8;
    int i = 0;
    for (int right = m_size - 1; right >= 1; right -= 2) {
        if (right == 6) right = 5;
        bool const upward = ((right + 1) & 2) == 0;
        for (int step = 0; step < m_size; ++step)
            for (int j = 0; j < 2; ++j) {
                int const x = right - j;
                int const y = upward ? m_size - 1 - step : step;
                if (m_function[y * m_size + x] || i >= bits) continue;
                prv_set(x, y, ((static_cast<unsigned char>(codewords[i >> 3]) >> (7 - (i & 7))) & 1) != 0, false);
                ++i;
            }
    }
}

void QrCode::prv_applyMask(int mask) {
    for (int y = 0; y < m_size; ++y)
        for (int x = 0; x < m_size; ++x)
            if (!m_function[y * m_size + x] && prv_masked(mask, x, y))
                m_modules[y * m_size + x] = !m_modules[y * m_size + x];
}

// The standard's penalty of a masked symbol: long runs, 2 by 2 blocks, finder-like patterns and an
// uneven share of dark modules.
int QrCode::prv_penalty() const {
    int penalty = 0;
    for (int across = 0; across < 2; ++across)
        for (int line = 0; line < m_size; ++line) {
            auto const at = [&](int i) { return across ? dark(i, line) : dark(line, i); };
            for (int i = 0, run = 0; i < m_size; ++i) {
                run = i > 0 && at(i) == at(i - 1) ? run + 1 : 1;
                if (run == 5) penalty += 3;
                if (run > 5) penalty += 1;
            }
            static bool const st_pattern[11] = {true, false, true, true, true, false, true, false, false, false, false};
            for (int i = 0; i + 11 <= m_size; ++i) {
                bool forward = true, backward = true;
                for (int k = 0; k < 11; ++k) {
                    forward = forward && at(i + k) == st_pattern[k];
                    backward = backward && at(i + k) == st_pattern[10 - k];
                }
                penalty += (forward ? 40 : 0) + (backward ? 40 : 0);
            }
        }
    int darkCount = 0;
    for (int y = 0; y < m_size; ++y)
        for (int x = 0; x < m_size; ++x) {
            darkCount += dark(x, y) ? 1 : 0;
            if (x + 1 < m_size && y + 1 < m_size && dark(x, y) == dark(x + 1, y) && dark(x, y) == dark(x, y + 1) &&
                dark(x, y) == dark(x + 1, y + 1))
                penalty += 3;
        }
    int const total = m_size * m_size;
    penalty += ((std::abs(darkCount * 20 - total * 10) + total - 1) / total - 1) * 10;
    return penalty;
}

}  // namespace wm::rillwork::multimedia
