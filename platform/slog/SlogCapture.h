// Test hook of the system logger stand-in: while a capture lives, records go to it instead of the sink.
#ifndef ZEL_PLATFORM_SLOGCAPTURE_H
#define ZEL_PLATFORM_SLOGCAPTURE_H

#include <string>
#include <vector>

namespace zel::slog {

struct Record {
    int opcode;
    int severity;
    std::string text;
};

class SlogCapture {
public:
    SlogCapture();
    ~SlogCapture();
    SlogCapture(SlogCapture const&) = delete;
    SlogCapture& operator=(SlogCapture const&) = delete;

    std::vector<Record> records() const;
    // Texts of the records, in order.
    std::vector<std::string> texts() const;
    // True when some record's text contains the piece.
    bool contains(std::string const& piece) const;
    void clear();

    // Called by slogf; false when no capture is active.
    static bool offer(int opcode, int severity, std::string const& text);

private:
    SlogCapture* m_previous;
    std::vector<Record> m_records;
};

}  // namespace zel::slog

#endif
