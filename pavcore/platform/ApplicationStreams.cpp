// Pictures between the core and an application as "stream" messages: the incoming streams the
// core asked for (at most five, 32768 bytes each) and the pictures it sends.
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/protocol/Stream.h"
#include "pavcore/platform/Application.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"

namespace pav::platform {

bool Application::Stream::append(std::string const& base64) { return orv::string::base64::decode(m_data, base64); }

std::string Application::prv_nextStreamId() {
    ++m_streamCounter;
    return data::Uri(data::Uri::Type::CoreStream, static_cast<long long>(m_streamCounter)).text();
}

bool Application::prv_beginStream(std::unique_ptr<Stream> stream) {
    auto const existing = m_streams.find(stream->id());
    if (existing != m_streams.end()) {
        ORV_LOG(2) << *this << ": Unable to begin " << stream->print() << " because the stream ID is already in use by "
                   << existing->second->print() << ". Canceling both streams";
        prv_removeStream(existing, true);
        return false;
    }
    if (m_streams.size() >= maxStreams) {
        auto const first = m_streams.begin();
        ORV_LOG(3) << *this << ": Maximum number of streams=" << maxStreams << " reached. Canceling "
                   << first->second->print() << ", allowing " << stream->print() << " to begin";
        prv_removeStream(first, true);
    }
    std::string const id = stream->id();
    m_streams.emplace(id, std::move(stream));
    return true;
}

void Application::prv_removeStream(std::map<std::string, std::unique_ptr<Stream>>::iterator stream, bool cancel) {
    // Out of the map before its own code runs: what cancel or complete does can't reach it again.
    std::unique_ptr<Stream> const held = std::move(stream->second);
    m_streams.erase(stream);
    if (cancel)
        held->cancel();
    else
        held->complete();
}

void Application::prv_handleStream(std::string const& id, std::string const& base64, bool last) {
    auto const stream = m_streams.find(id);
    if (stream == m_streams.end()) {
        ORV_LOG(2) << *this << ": Dropping Stream : "
                   << "streamId = " << id << ", "
                   << "as it is not being requested";
        return;
    }
    if (!stream->second->append(base64)) {
        // The piece's bytes stay out of the log: its size tells enough.
        ORV_LOG(2) << *this << ":" << stream->second->print() << " failed to decode base64Value=<" << base64.size()
                   << " bytes>";
        prv_removeStream(stream, true);
        return;
    }
    if (stream->second->data().size() > stream->second->maxSize()) {
        ORV_LOG(2) << *this << ":" << stream->second->print() << " exceeded stream limit size of "
                   << stream->second->maxSize() << " bytes. Canceling";
        prv_removeStream(stream, true);
        return;
    }
    if (last) prv_removeStream(stream, false);
}

void Application::prv_sendStream(std::string const& streamId, std::string const& bytes) {
    bool const sent = protocol::Stream::send(
        streamId, bytes.data(), bytes.size(), [this](std::string const& text) { m_vazozizur.send(m_clientId, text); },
        true);
    if (!sent) {
        ORV_LOG(3) << *this << ": Couldn't generate stream. Sending streamError for streamId=" << streamId;
        m_vazozizur.sendStreamError(m_clientId, streamId);
    }
}

}  // namespace pav::platform
