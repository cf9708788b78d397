// Address block: [total length][family 187][1][flags][4-byte id, host order], then items
// [type][length as base-128 number, high group first][value][0], then an end byte 0. An item's
// length counts its value and the zero after it.
#include "platform/wmio/wmio.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::size_t numberSize(std::uint32_t value) {
    std::size_t size = 1;
    while (size < 5 && value >= (std::uint32_t(1) << (7 * size))) ++size;
    return size;
}

void writeNumber(unsigned char*& out, std::uint32_t value) {
    std::size_t size = numberSize(value);
    for (std::size_t i = 0; i < size; ++i) {
        unsigned char group = (value >> (7 * (size - 1 - i))) & 0x7F;
        *out++ = i + 1 < size ? group | 0x80 : group;
    }
}

char const* findItem(unsigned char const* address, std::uint32_t length, std::uint8_t type) {
    if (!address || length < zel::wmio::addressHeaderLength + 1) return nullptr;
    std::size_t end = std::min<std::size_t>(length, address[0]);
    std::size_t position = zel::wmio::addressHeaderLength;
    while (position < end) {
        std::uint8_t itemType = address[position++];
        if (itemType == zel::wmio::itemEnd) return nullptr;
        std::uint64_t value = 0;
        for (;;) {
            if (position >= end) return nullptr;
            unsigned char byte = address[position++];
            value = value << 7 | (byte & 0x7F);
            if (value > 0xFFFFFFFFu) return nullptr;
            if (!(byte & 0x80)) break;
        }
        if (value == 0 || value > end - position) return nullptr;
        char const* text = reinterpret_cast<char const*>(address + position);
        if (itemType == type) return text[value - 1] == 0 ? text : nullptr;
        position += value;
    }
    return nullptr;
}

}  // namespace

unsigned char* make_sockaddr_qmt_x(std::uint32_t* length, char const* cid, std::size_t cidLength, char const* addr,
                                   std::size_t addrLength, char const* qual, std::size_t qualLength) {
    struct Item {
        std::uint8_t type;
        char const* text;
        std::size_t length;
    } const items[] = {{zel::wmio::itemCid, cid, cidLength},
                       {zel::wmio::itemAddr, addr, addrLength},
                       {zel::wmio::itemQual, qual, qualLength}};
    std::size_t total = zel::wmio::addressHeaderLength + 1;
    for (auto const& item : items) {
        if (!item.text) continue;
        if (item.length >= zel::wmio::maxAddressLength) {
            *length = 0;
            return nullptr;
        }
        total += 1 + numberSize(std::uint32_t(item.length + 1)) + item.length + 1;
    }
    if (total > zel::wmio::maxAddressLength) {
        *length = 0;
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::calloc(total, 1));
    if (!block) {
        *length = 0;
        return nullptr;
    }
    block[0] = static_cast<unsigned char>(total);
    block[1] = zel::wmio::familyQmt;
    block[2] = 1;
    unsigned char* out = block + zel::wmio::addressHeaderLength;
    for (auto const& item : items) {
        if (!item.text) continue;
        *out++ = item.type;
        writeNumber(out, std::uint32_t(item.length + 1));
        std::memcpy(out, item.text, item.length);
        out += item.length;
        *out++ = 0;
    }
    *out = zel::wmio::itemEnd;
    *length = std::uint32_t(total);
    return block;
}

void free_sockaddr_qmt(unsigned char* address) { std::free(address); }

char const* sockaddr_qmt_cid(unsigned char const* address, std::uint32_t length) {
    return findItem(address, length, zel::wmio::itemCid);
}
char const* sockaddr_qmt_addr(unsigned char const* address, std::uint32_t length) {
    return findItem(address, length, zel::wmio::itemAddr);
}
char const* sockaddr_qmt_qual(unsigned char const* address, std::uint32_t length) {
    return findItem(address, length, zel::wmio::itemQual);
}
