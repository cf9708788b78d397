#include "pavui/setup/SetupError.h"

#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/UiServices.h"
#include "pavui/WMIDManager.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"

namespace pavui {

namespace {

// One row per key; a key in no row gets the generic texts. Null title: the usual heading.
struct ErrorRow {
    const char* key;
    const char* title;
    const char* error;
    const char* description;
    bool retry;
};

const char* const st_pavError = QT_TRANSLATE_NOOP("pavui::SetupError", "PAV Error");
const char* const st_serverError = QT_TRANSLATE_NOOP("pavui::SetupError", "Temporary Server Error");
const char* const st_serverErrorText =
    QT_TRANSLATE_NOOP("pavui::SetupError", "A temporary server error has occurred. Please try again.");

const ErrorRow st_rows[] = {
    {"FileNotValid", nullptr, QT_TRANSLATE_NOOP("pavui::SetupError", "File Not Valid"),
     QT_TRANSLATE_NOOP("pavui::SetupError",
                       "The backup file is not valid. Exit PAV setup and use the device switch feature of "
                       "Wintermoss Link on your computer to make a new one."),
     true},
    {"EmailNotValid", nullptr, QT_TRANSLATE_NOOP("pavui::SetupError", "Email Not Valid"),
     QT_TRANSLATE_NOOP("pavui::SetupError",
                       "There is no PAV account associated with this email address. Select another email address "
                       "and try again."),
     true},
    {"TemporaryServerError", nullptr, st_serverError, st_serverErrorText, false},
    {"VerifyDeviceTime", nullptr, QT_TRANSLATE_NOOP("pavui::SetupError", "Incorrect device time"),
     QT_TRANSLATE_NOOP("pavui::SetupError", "Please ensure the device time is correctly set and try again."), false},
    {"NoWintermossData", nullptr, QT_TRANSLATE_NOOP("pavui::SetupError", "No Wintermoss Data"),
     QT_TRANSLATE_NOOP("pavui::SetupError", "PAV is unable to connect to the server. Please try again later."), false},
    {"WmidMismatch", nullptr,
     QT_TRANSLATE_NOOP("pavui::SetupError",
                       "Your Wintermoss ID %1 doesn't match the one associated with the backup file."),
     QT_TRANSLATE_NOOP("pavui::SetupError",
                       "You can choose another restore option, or delete your device data and sign in with the "
                       "Wintermoss ID that's associated with the backup file."),
     false},
    {"PermanentServerError", nullptr, st_serverError, st_serverErrorText, false},
    {"NoConnection", nullptr, QT_TRANSLATE_NOOP("pavui::SetupError", "No Connection Found"),
     QT_TRANSLATE_NOOP("pavui::SetupError",
                       "Your connection to the wireless network is turned off\x1e. Restore your connections and try "
                       "again."),
     false},
    {"AttemptingReconnect", st_pavError,
     QT_TRANSLATE_NOOP("pavui::SetupError",
                       "PAV has lost its connection.  Please wait while server attempts to reconnect."),
     "", false},
    {"StorageFull", st_pavError, QT_TRANSLATE_NOOP("pavui::SetupError", "The phone's storage is full"),
     QT_TRANSLATE_NOOP("pavui::SetupError",
                       "PAV waits for room on the phone and starts by itself once there is some. Free some space."),
     false},
    {"StorageError", st_pavError, QT_TRANSLATE_NOOP("pavui::SetupError", "The phone's storage fails"),
     QT_TRANSLATE_NOOP("pavui::SetupError",
                       "PAV waits until the phone's storage can be written and starts by itself then."),
     false},
    {"RestartRequired", nullptr,
     QT_TRANSLATE_NOOP("pavui::SetupError",
                       "A problem has occurred in PAV.  Please restart your device and try again."),
     "", false},
    {"Disabled", st_pavError, QT_TRANSLATE_NOOP("pavui::SetupError", "Unable to Connect"),
     QT_TRANSLATE_NOOP("pavui::SetupError",
                       "You need a data plan to use PAV. Please contact your service provider for details."),
     false},
};

const ErrorRow st_generic = {
    nullptr, nullptr, QT_TRANSLATE_NOOP("pavui::SetupError", "A problem has occurred in PAV. Please try again later."),
    "", false};

const ErrorRow& prv_row(const QString& key) {
    for (const ErrorRow& row : st_rows)
        if (key == QLatin1String(row.key)) return row;
    return st_generic;
}

}  // namespace

SetupError::SetupError(const QSharedPointer<AllServices>& services, const QString& errorKey,
                       ExitOperation exitOperation, QObject* parent)
    : SetupScreen(QStringLiteral("SetupError"), parent),
      m_services(services),
      m_errorKey(errorKey),
      m_exitOperation(std::move(exitOperation)) {
    pro_connectButton("exit", this, &SetupError::handleExitApplication);
    pro_connectButton("retry", this, &SetupError::handleRetrySetup);
    pro_monitor([this] { prv_update(); });
}

void SetupError::setErrorKey(const QString& errorKey) {
    m_errorKey = errorKey;
    prv_update();
}

void SetupError::prv_update() {
    wm::rillwork::Container* root = control();
    if (!root) return;
    const auto label = [root](const char* name) { return root->findChild<wm::rillwork::Label*>(name); };
    const auto setText = [&label](const char* name, const QString& text) {
        if (wm::rillwork::Label* found = label(name)) found->setText(text);
    };
    const ErrorRow& row = prv_row(m_errorKey);
    // Read on every run, so that the mismatch text follows the name whichever key came first.
    const QString username = m_services->uiServices()->wmidManager()->username().get();
    setText("title", tr(row.title ? row.title : "Unable to Complete Setup"));
    QString error = tr(row.error);
    if (row.key && qstrcmp(row.key, "WmidMismatch") == 0) error = error.arg(username);
    setText("error", error);
    setText("errorDescription", *row.description ? tr(row.description) : QString());
    if (QObject* retry = root->findChild<QObject*>(QStringLiteral("retry"))) retry->setProperty("visible", row.retry);
    LocaleManager::trackLocale();
}

void SetupError::handleRetrySetup() {
    PAV_USER_EVENT("handleRetrySetup");
    m_services->pavServices()->globalsManager()->clearSetupError();
}

void SetupError::handleExitApplication() { pro_exit("handleExitApplication", m_exitOperation); }

}  // namespace pavui
