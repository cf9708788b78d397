// The error lines (severity 3 or below) of work tried again and again while it waits (a store with
// no room): each text goes out at its own severity the first time and as a debug line after, so that
// a wait says its errors once however many tries it takes. The lines of the try in hand pass it
// while a Try lives; clear() when the wait is over, so that the next one says them again.
#ifndef ORV_LOG_SAIDONCE_H
#define ORV_LOG_SAIDONCE_H

#include <cstddef>
#include <set>
#include <string>

namespace orv::log {

class SaidOnce {
public:
    class Try {
    public:
        explicit Try(SaidOnce& said);
        ~Try();
        Try(Try const&) = delete;
        Try& operator=(Try const&) = delete;

    private:
        SaidOnce* m_outer;
    };

    SaidOnce() = default;
    SaidOnce(SaidOnce const&) = delete;
    SaidOnce& operator=(SaidOnce const&) = delete;
    ~SaidOnce();

    void clear() { m_texts.clear(); }
    // The severity a record goes out at: its own, or the debug line's for an error said before in
    // the try's wait.
    static int severityOf(int severity, char const* text, std::size_t length);

    // Texts past this many are said each time: a wait's own errors are a few.
    static constexpr std::size_t st_mostKept = 64;
    static constexpr int st_repeatSeverity = 6;

private:
    std::set<std::string> m_texts;
    // Each thread's own: a try covers the lines of the thread that makes it.
    static thread_local SaidOnce* st_trying;
};

}  // namespace orv::log

#endif
