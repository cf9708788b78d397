// The UI application of a phone as a process: started in the phone's environment as its sandbox
// gives it (Sandbox::uiVariables: its home, sysroot and zeld; its temporary folder beside the home;
// the e-mail address of a phone whose e-mail service is linked), headless with its driver on, and
// driven only through the driver's PPS objects (platform/rillwork/driver/UiDriver.h).
#ifndef PAV_TESTING_PHONE_UIAPP_H
#define PAV_TESTING_PHONE_UIAPP_H

#include "testing/phone/Phone.h"

#include <csignal>
#include <string>
#include <vector>

namespace pav::testing::phone {

class UiApp {
public:
    struct Answer {
        std::string result;
        // The scene's JSON text.
        std::string scene;
    };

    // program: the built application; checkout: where its QML documents and the platform's icons
    // come from; translations: the folder of its compiled translations.
    UiApp(Phone& phone, std::string program, std::string checkout, std::string translations);
    // One still running is killed.
    ~UiApp();
    UiApp(UiApp const&) = delete;
    UiApp& operator=(UiApp const&) = delete;

    // more: further environment entries ("NAME=VALUE"), e.g. a display for its window.
    pid_t start(std::vector<std::string> const& more = {});
    // Waits until the driver answered its first scene; false when the program ended first.
    bool awaitStart();
    bool running() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // Sends the command ("cmd::tab Chats", more attribute lines may follow) and waits for its
    // answer; false when none came within timeoutMs.
    bool command(std::string const& lines, Answer* answer = nullptr, int timeoutMs = 30000);
    // The command as a person gives it, once what it acts on is drawn where a finger reaches it:
    // while the driver answers that it is not yet (no such row, action, list or field, drawn
    // without a size, disabled, under a toast or a sheet), it is given again, for at most
    // waitMs (a budget for a hang); false when the driver did not answer.
    bool press(std::string const& lines, Answer* answer, int waitMs = st_drawnWithinMs);
    // What a page a user opens takes at most to draw what is on it, on a loaded machine.
    static constexpr int st_drawnWithinMs = 60000;
    // Sends the signal and waits: the exit status (a signal's death is 1000 + the signal).
    int stop(int signal = SIGTERM);
    // Whether the program ended by itself by now; exitStatus() then gives its status.
    bool ended();
    // The status of the run that ended (as stop's), -1 while none did.
    int exitStatus() const { return m_exitStatus; }

    // The phone's shared folder as the application finds it, below the phone's sysroot: its voice
    // notes, contact cards and appointments go there.
    std::string sharedFolder() const;
    std::string logPath() const;
    // The application's log and output (sanitizer reports among them).
    std::string log() const;
    std::string output() const;

private:
    std::string prv_scene() const;

    Phone& m_phone;
    std::string m_program;
    std::string m_checkout;
    std::string m_translations;
    pid_t m_pid = -1;
    int m_exitStatus = -1;
    int m_nextId = 0;
};

// Whether the driver's answer says that what the command acts on is not drawn where a finger
// reaches it yet, as a page that is still being laid out leaves it.
bool notDrawnYet(std::string const& result);
// The value of the attribute line "name::value" (or "name:type:value") in a PPS object's text.
std::string ppsAttribute(std::string const& text, std::string const& name);
// One command to the driver of the pav on the zeld of that runtime folder (a phone of the kit's, or
// of scripts/run), with the command's own id; false when no answer came in time.
bool driverCommand(std::string const& folder, std::string const& id, std::string const& lines, UiApp::Answer* answer,
                   int timeoutMs = 30000);

}  // namespace pav::testing::phone

#endif
