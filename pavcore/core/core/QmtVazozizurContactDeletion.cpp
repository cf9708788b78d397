// The DeleteContactBlob as it arrives: the current form, or the two bytes that old clients send.
#include "pavcore/core/core/QmtVazozizur.h"

#include "protocol/bits/exceptions.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/DeleteContactBlob.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <cstdio>
#include <exception>
#include <ostream>
#include <set>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
// The legacy form: its type and a zero length, nothing else.
char const st_legacyForm[] = {0x14, 0x00};
// An unreadable payload is logged by at most this many bytes.
std::size_t const st_maxLoggedBytes = 64;
}  // namespace

void QmtVazozizur::prv_receiveDeleteContactBlobTle(char const*& position, char const* end,
                                                   orv::qmt::Endpoint const& from,
                                                   orv::orv_im::Deserializer const& frame) {
    namespace im = orv::orv_im;
    char const* const begin = position;
    boost::optional<im::DeleteContactBlob> message;
    std::exception_ptr failure;
    try {
        message.emplace(position, end);
    } catch (im::exception const&) {
        failure = std::current_exception();
    } catch (orv::bits::exception const&) {
        failure = std::current_exception();
    }
    if (message) {
        boost::optional<std::int64_t> registrationId;
        if (frame.sourceAddress()) registrationId = frame.sourceAddress()->registrationId();
        im::Address const source(registrationId, std::set<orv::pin::Pin>{orv::pin::Pin(prv_sourcePin(from))});
        ORV_LOG(prv_orvImLogLevel()) << st_className << ": Received from " << source.text() << ":\n" << *message;
        prv_receiveDeleteContactBlob(*message, source);
        return;
    }
    position = begin;
    if (end - begin >= 2 && begin[0] == st_legacyForm[0] && begin[1] == st_legacyForm[1]) {
        position += 2;
        im::Address const source(boost::none, std::set<orv::pin::Pin>{orv::pin::Pin(prv_sourcePin(from))});
        ORV_LOG(6) << st_className << ": Received a legacy DeleteContactBlob from " << source.text();
        // Without an encrypted PIN only senders before the PIN check are removed.
        prv_receiveDeleteContactBlob(im::DeleteContactBlob(boost::none), source);
        return;
    }
    std::string hex;
    char digits[3];
    for (char const* byte = begin; byte < end && static_cast<std::size_t>(byte - begin) < st_maxLoggedBytes; ++byte) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(*byte));
        hex += digits;
    }
    if (static_cast<std::size_t>(end - begin) > st_maxLoggedBytes) hex += "...";
    ORV_LOG(4) << st_className << ": DeleteContactBlob could not be parsed as modern or legacy form: " << hex;
    std::rethrow_exception(failure);
}

}  // namespace pav::core
