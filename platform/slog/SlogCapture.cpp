#include "platform/slog/SlogCapture.h"

#include <mutex>

namespace zel::slog {

namespace {
std::mutex st_mutex;
SlogCapture* st_active = nullptr;
}  // namespace

SlogCapture::SlogCapture() {
    std::lock_guard<std::mutex> lock(st_mutex);
    m_previous = st_active;
    st_active = this;
}

SlogCapture::~SlogCapture() {
    std::lock_guard<std::mutex> lock(st_mutex);
    st_active = m_previous;
}

std::vector<Record> SlogCapture::records() const {
    std::lock_guard<std::mutex> lock(st_mutex);
    return m_records;
}

std::vector<std::string> SlogCapture::texts() const {
    std::lock_guard<std::mutex> lock(st_mutex);
    std::vector<std::string> out;
    for (auto const& r : m_records) out.push_back(r.text);
    return out;
}

bool SlogCapture::contains(std::string const& piece) const {
    std::lock_guard<std::mutex> lock(st_mutex);
    for (auto const& r : m_records)
        if (r.text.find(piece) != std::string::npos) return true;
    return false;
}

void SlogCapture::clear() {
    std::lock_guard<std::mutex> lock(st_mutex);
    m_records.clear();
}

bool SlogCapture::offer(int opcode, int severity, std::string const& text) {
    std::lock_guard<std::mutex> lock(st_mutex);
    if (!st_active) return false;
    st_active->m_records.push_back(Record{opcode, severity, text});
    return true;
}

}  // namespace zel::slog
