// Usage events noted as one line each: "<kind> <sender> <group> <title>[ <text>]".
#ifndef TUQ_TESTS_RECORDINGEMITTER_H
#define TUQ_TESTS_RECORDINGEMITTER_H

#include "wmgroups/metrics/Emitter.h"

#include <sstream>
#include <string>
#include <vector>

namespace tuq::test {

class RecordingEmitter final : public metrics::Emitter {
public:
    std::vector<std::string> events;

    template <typename... Parts>
    void note(TuqEvent::type kind, Pin const& sender, Parts const&... parts) {
        std::ostringstream line;
        line << kind << " " << sender;
        ((line << " " << parts), ...);
        events.push_back(line.str());
    }
    static std::string text(Text const& value) { return value ? *value : "-"; }

    void emitWipeEvent(WipeReason::type) override {}
    void emitCalendarEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId, std::string const& summary,
                           std::string const& location, Text const& notes) override {
        note(kind, sender, groupId, summary, location, text(notes));
    }
    void emitChatEvent(TuqEvent::type, Pin const&, std::uint32_t, std::string const&, Text const&) override {}
    void emitChatEvent(TuqEvent::type, Pin const&, std::string const&, std::string const&, Text const&) override {}
    void emitContactEvent(TuqEvent::type, Pin const&, std::string const&, Text const&) override {}
    void emitGroupEvent(TuqEvent::type, Pin const&, std::uint32_t, std::string const&, std::string const&) override {}
    void emitGroupEvent(TuqEvent::type, Pin const&, std::string const&, std::string const&,
                        std::string const&) override {}
    void emitInviteEvent(TuqEvent::type, Pin const&, std::string const&, std::string const&, std::string const&,
                         std::string const&) override {}
    void emitListEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId, std::string const& title,
                       Text const& comment) override {
        note(kind, sender, groupId, title, text(comment));
    }
    void emitListEvent(TuqEvent::type kind, Pin const& sender, std::string const& group, std::string const& title,
                       Text const& comment) override {
        note(kind, sender, group, title, text(comment));
    }
    void emitListItemEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId, std::string const& title,
                           std::string const& item, Text const& category, Text const& assignee) override {
        note(kind, sender, groupId, title, item, text(category), text(assignee));
    }
    void emitPictureEvent(TuqEvent::type, Pin const&, std::uint32_t, std::string const&, std::string const&,
                          Text const&) override {}
    void emitPictureEvent(TuqEvent::type, Pin const&, std::string const&, std::string const&, std::string const&,
                          Text const&) override {}
};

}  // namespace tuq::test

#endif
