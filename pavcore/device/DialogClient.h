// Toasts and dialogs shown by the system dialog service on behalf of other applications, with the
// user's answer passed to a callback per dialog.
#ifndef PAV_DEVICE_DIALOGCLIENT_H
#define PAV_DEVICE_DIALOGCLIENT_H

#include "runtime/pps/ClientConnection.h"

#include <boost/optional.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pav::device {

class DialogClient : public orv::pps::ClientConnection {
public:
    // (request number, selected button index or -1 when there is none, selected list items).
    // -1 is also what a dialog gets whose service went away: callers treat it as Cancel.
    using ResultCallback = std::function<void(std::uint64_t, int, std::vector<unsigned int> const&)>;
    using Lines = std::vector<std::string>;

    struct ListItem {
        std::string text;
        bool selected;
    };

    // Does not connect; the owner calls connect().
    DialogClient(orv::io::AsyncLoop& loop, orv::pps::Path const& path);

    bool showToast(Lines const& message, std::string const& icon, boost::optional<int> const& pid = boost::none);
    // The request number of the dialog shown, or none when nothing was shown.
    boost::optional<std::uint64_t> showAlertDialog(std::string const& title, Lines const& message, Lines const& buttons,
                                                   ResultCallback const& callback, int pid, bool messageHasEmoticons);
    // A progress outside -1..100 is sent as -1.
    boost::optional<std::uint64_t> showProgressDialog(std::string const& title, Lines const& message,
                                                      std::int16_t progress, std::string const& leftDetails,
                                                      std::string const& rightDetails, Lines const& buttons,
                                                      ResultCallback const& callback, int pid);
    boost::optional<std::uint64_t> showListDialog(std::string const& title, std::vector<ListItem> const& items,
                                                  bool multiSelect, Lines const& buttons,
                                                  ResultCallback const& callback, int pid);
    // Withdraws an open dialog without calling its callback; false only when the write failed.
    bool cancel(std::uint64_t request);

    void print(std::ostream& out) const override;

protected:
    void onDisconnected() override;
    void onReply(orv::pps::Object const& reply) override;

private:
    boost::optional<std::uint64_t> prv_show(std::string const& dat, ResultCallback const& callback);
    bool prv_write(char const* msg, std::string const& dat, std::uint64_t id);

    std::uint64_t m_counter = 0;
    std::map<std::uint64_t, ResultCallback> m_open;
};

}  // namespace pav::device

#endif
