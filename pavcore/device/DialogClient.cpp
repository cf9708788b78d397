#include "pavcore/device/DialogClient.h"

#include "pavcore/device/detail/decimal.h"
#include "pavcore/device/detail/replyId.h"

#include "runtime/json/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/Object.h"

#include <unistd.h>
#include <ostream>

namespace pav::device {

namespace {

void addLines(orv::json::Object& object, char const* key, DialogClient::Lines const& lines) {
    orv::json::Array array = object.beginArray(key);
    for (std::string const& line : lines) array.addString(line);
}

void addButtons(orv::json::Object& object, DialogClient::Lines const& labels) {
    orv::json::Array array = object.beginArray("buttons");
    for (std::string const& label : labels) {
        orv::json::Object button = array.beginObject();
        button.addString("label", label);
    }
}

// The "show" text: the kind and its description, written by the kind's own part.
template <typename Describe>
std::string showDat(char const* className, Describe const& describe) {
    std::string dat;
    {
        orv::json::Object object(dat);
        object.addString("className", className);
        orv::json::Object description = object.beginObject("desc_obj");
        describe(description);
    }
    return dat;
}

}  // namespace

DialogClient::DialogClient(orv::io::AsyncLoop& loop, orv::pps::Path const& path)
    : ClientConnection(loop, path, orv::pps::File::Mode::Client, orv::os::Permissions(0640, getuid(), getgid()),
                       orv::pps::ConnectionOptions()) {}

bool DialogClient::prv_write(char const* msg, std::string const& dat, std::uint64_t id) {
    return send(std::make_unique<orv::pps::Attribute>("msg", msg),
                std::make_unique<orv::pps::Attribute>("dat", orv::pps::Attribute::Encoding::json, dat),
                std::make_unique<orv::pps::Attribute>("id", std::to_string(id)));
}

bool DialogClient::showToast(Lines const& message, std::string const& icon, boost::optional<int> const& pid) {
    std::string const dat = showDat("IconToast", [&](orv::json::Object& d) {
        addLines(d, "messageText", message);
        d.addString("icon", icon);
        if (pid) d.add("pid", *pid);
    });
    // A toast has no answer: nothing is recorded.
    if (prv_write("show", dat, ++m_counter)) return true;
    ORV_LOG(2) << *this << ": Failed to send msg=show dat=" << dat;
    return false;
}

boost::optional<std::uint64_t> DialogClient::showAlertDialog(std::string const& title, Lines const& message,
                                                             Lines const& buttons, ResultCallback const& callback,
                                                             int pid, bool messageHasEmoticons) {
    return prv_show(showDat("AlertDialog",
                            [&](orv::json::Object& d) {
                                d.addString("titleText", title);
                                if (messageHasEmoticons) d.addBool("messageHasEmoticons", true);
                                addLines(d, "messageText", message);
                                addButtons(d, buttons);
                                d.add("pid", pid);
                            }),
                    callback);
}

boost::optional<std::uint64_t> DialogClient::showProgressDialog(std::string const& title, Lines const& message,
                                                                std::int16_t progress, std::string const& leftDetails,
                                                                std::string const& rightDetails, Lines const& buttons,
                                                                ResultCallback const& callback, int pid) {
    int const sent = progress >= -1 && progress <= 100 ? progress : -1;
    return prv_show(showDat("ProgressDialog",
                            [&](orv::json::Object& d) {
                                d.addString("titleText", title);
                                addLines(d, "messageText", message);
                                d.add("progress", sent);
                                d.addString("leftDetailsText", leftDetails);
                                d.addString("rightDetailsText", rightDetails);
                                addButtons(d, buttons);
                                d.add("pid", pid);
                            }),
                    callback);
}

boost::optional<std::uint64_t> DialogClient::showListDialog(std::string const& title,
                                                            std::vector<ListItem> const& items, bool multiSelect,
                                                            Lines const& buttons, ResultCallback const& callback,
                                                            int pid) {
    return prv_show(showDat("ListDialog",
                            [&](orv::json::Object& d) {
                                d.addString("titleText", title);
                                {
                                    orv::json::Array texts = d.beginArray("items");
                                    for (ListItem const& item : items) texts.addString(item.text);
                                }
                                {
                                    orv::json::Array selected = d.beginArray("selectedIndices");
                                    for (std::size_t i = 0; i < items.size(); ++i)
                                        if (items[i].selected) selected.add(static_cast<unsigned>(i));
                                }
                                d.addBool("multiSelect", multiSelect);
                                addButtons(d, buttons);
                                d.add("pid", pid);
                            }),
                    callback);
}

boost::optional<std::uint64_t> DialogClient::prv_show(std::string const& dat, ResultCallback const& callback) {
    std::uint64_t const id = ++m_counter;
    if (!m_open.emplace(id, callback).second) {
        ORV_LOG(2) << *this << ": Request already exists with id=" << id << "; failed to invoke dialog";
        return boost::none;
    }
    if (prv_write("show", dat, id)) return id;
    m_open.erase(id);
    ORV_LOG(2) << *this << ": Failed to send msg=show dat=" << dat;
    return boost::none;
}

bool DialogClient::cancel(std::uint64_t request) {
    if (m_open.find(request) == m_open.end()) return true;
    std::string dat;
    {
        orv::json::Object object(dat);
        object.addString("id", std::to_string(request));
    }
    if (!prv_write("cancel", dat, ++m_counter)) {
        ORV_LOG(2) << *this << ": Failed to send msg=cancel dat=" << dat;
        return false;
    }
    m_open.erase(request);
    return true;
}

void DialogClient::onReply(orv::pps::Object const& reply) {
    boost::optional<std::uint64_t> const id = detail::replyId(*this, reply, "show");
    if (!id) return;
    auto found = m_open.find(*id);
    if (found == m_open.end()) return;

    int selectedIndex = -1;
    std::vector<unsigned int> selectedIndices;
    if (orv::pps::Attribute const* dat = reply.get("dat")) {
        try {
            orv::json::parser::Value const value(dat->m_value);
            orv::json::parser::Object const& response = value.asObject().get("resp_obj").asObject();
            selectedIndex = response.get("selectedIndex").asScalar().asInt32();
            auto indices = response.find("selectedIndices");
            if (indices != response.end())
                for (orv::json::parser::Value const& index : indices->value->asArray())
                    selectedIndices.push_back(index.asScalar().asUInt32());
        } catch (orv::json::parser::exception const& e) {
            ORV_LOG(3) << *this << ": Error parsing res::show dat=" << dat->m_value << ": " << e.what();
        }
    }
    // Taken out first: the callback may show or cancel other dialogs.
    ResultCallback callback = std::move(found->second);
    m_open.erase(found);
    if (callback) callback(*id, selectedIndex, selectedIndices);
}

void DialogClient::onDisconnected() {
    std::map<std::uint64_t, ResultCallback> open;
    open.swap(m_open);
    for (auto& entry : open)
        if (entry.second) entry.second(entry.first, -1, {});
}

void DialogClient::print(std::ostream& out) const {
    out << "pav::device::DialogClient[";
    pro_printDetails(out);
    out << "]";
}

}  // namespace pav::device
