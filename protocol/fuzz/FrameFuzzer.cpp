// libFuzzer target: any bytes as a received ORV_IM frame, then every message of its body read by
// its class, and the bytes read directly as each message and record class.
#include <cstddef>
#include <cstdint>

#include "check.h"
#include "protocol/bits/TleReader.h"
#include "protocol/bits/exceptions.h"
#include "protocol/bits/integers.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/PacketInfo.h"
#include "protocol/orv_im/SubMessageEnvelope.h"
#include "readers.h"
#include "runtime/log/SlogHelper.h"

namespace {

using namespace orv;

void readSubMessage(std::string const& data) {
    if (data.size() < 4) {
        return;
    }
    char const* position = data.data();
    std::uint32_t type = bits::extractUint32(position, data.data() + data.size(), bits::ByteOrder::BigEndian);
    for (std::size_t i = 0; i < fuzz::subMessageReaderCount; ++i) {
        if (fuzz::subMessageReaders[i].typeCode == type) {
            fuzz::subMessageReaders[i].check(data.data(), data.data() + data.size());
        }
    }
}

// Dispatches each TLE of the body on its type, as the server link does.
void readBody(char const* position, char const* end) {
    while (position != end) {
        char const* start = position;
        try {
            bits::TleReader tle(position, end);
            position = tle.payloadEnd;
        } catch (bits::exception const&) {
            return;
        }
        auto type = static_cast<std::uint8_t>(*start);
        for (std::size_t i = 0; i < fuzz::messageReaderCount; ++i) {
            if (fuzz::messageReaders[i].typeCode == type) {
                fuzz::messageReaders[i].check(start, position);
            }
        }
        if (type == orv_im::SubMessageEnvelope::st_typeCode) {
            char const* at = start;
            try {
                orv_im::SubMessageEnvelope envelope(at, position);
                readSubMessage(envelope.data());
            } catch (orv_im::invalid_message const&) {
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The decoder's log lines would only slow the run down.
    orv::log::detail::setThreshold(-1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto begin = reinterpret_cast<char const*>(data);
    char const* end = begin + size;
    try {
        orv_im::Deserializer frame(begin, end);
        if (frame.payloadBegin() < begin || frame.payloadEnd() > end || frame.payloadBegin() > frame.payloadEnd()) {
            fuzz::broken("body outside the frame", "Deserializer");
        }
        if (frame.header()) {
            std::string header;
            frame.header()->serialize(header);
            fuzz::check<orv_im::PacketHeader>(header.data(), header.data() + header.size());
        }
        readBody(frame.payloadBegin(), frame.payloadEnd());
    } catch (orv_im::invalid_message const&) {
    }
    for (std::size_t i = 0; i < fuzz::messageReaderCount; ++i) {
        fuzz::messageReaders[i].check(begin, end);
    }
    for (std::size_t i = 0; i < fuzz::recordReaderCount; ++i) {
        fuzz::recordReaders[i](begin, end);
    }
    readSubMessage(std::string(begin, end));
    return 0;
}
