#include "platform/zeld/standin/Responder.h"

#include <cstdlib>

namespace zel::zeld::standin {

Responder::Responder(Poller& poller, pps::Service& service, std::string const& path, Answer answer)
    : m_answer(std::move(answer)), m_object(poller, service, path, [this](ServerObject::Message const& message) {
          std::string const lines = m_answer(message.msg, message.id, message.dat);
          if (!lines.empty()) m_object.send(message.client, lines);
      }) {}

Responder::Answer Responder::dialog() {
    // The user presses nothing (Cancel), unless ZEL_DIALOG_ANSWER names the button index. A progress
    // dialog the user only watches: it stays until its owner cancels it, once the work is done.
    return [](std::string const& msg, std::string const& id, std::string const& dat) -> std::string {
        if (id.empty()) return "";
        if (msg != "show") return "res::" + msg + "\nid::" + id + "\n";
        if (dat.find("\"className\":\"ProgressDialog\"") != std::string::npos) return "";
        char const* chosen = std::getenv("ZEL_DIALOG_ANSWER");
        int const index = chosen && *chosen ? std::atoi(chosen) : -1;
        return "res::show\nid::" + id + "\ndat:json:{\"resp_obj\":{\"selectedIndex\":" + std::to_string(index) +
               ",\"selectedIndices\":[]}}\n";
    };
}

Responder::Answer Responder::navigator() {
    // Every request with an id succeeds.
    return [](std::string const& msg, std::string const& id, std::string const&) -> std::string {
        return id.empty() ? "" : "res::" + msg + "\nid::" + id + "\n";
    };
}

Responder::Answer Responder::notify() {
    // Notifications are taken and never answered.
    return [](std::string const&, std::string const&, std::string const&) { return std::string(); };
}

}  // namespace zel::zeld::standin
