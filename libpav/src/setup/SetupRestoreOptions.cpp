#include "pavui/setup/SetupRestoreOptions.h"

#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/UiServices.h"
#include "pavui/WMIDManager.h"
#include "pavui/setup/RestoreFromEmailSheet.h"
#include "pavui/setup/SetupLearnMoreDialog.h"
#include "pavui/setup/SetupWithoutRestoreDialog.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/sysroot/sysroot.h"
#include "platform/wm/PpsObject.h"

namespace pavui {

namespace {

const char st_backupPrefix[] = "Wintermoss_Vazozizur";

QString& prv_backupDirectory() {
    static QString st_directory = QString::fromStdString(zel::sysroot::path("/var/javadevicemigration/databases"));
    return st_directory;
}

}  // namespace

QString SetupRestoreOptions::backupDirectory() { return prv_backupDirectory(); }

void SetupRestoreOptions::setBackupDirectory(const QString& path) { prv_backupDirectory() = path; }

QString SetupRestoreOptions::findBackupFile(const QDir& directory) {
    if (!directory.exists()) return QString();
    const QFileInfoList files = directory.entryInfoList(QStringList{QStringLiteral("*.json")}, QDir::Files, QDir::Time);
    for (const QFileInfo& file : files)
        if (file.fileName().startsWith(QLatin1String(st_backupPrefix), Qt::CaseSensitive))
            return file.absoluteFilePath();
    return QString();
}

SetupRestoreOptions::SetupRestoreOptions(const QSharedPointer<AllServices>& services,
                                         const QSharedPointer<ActivityContext>& context, ExitOperation exitOperation,
                                         QObject* parent)
    : SetupScreen(QStringLiteral("SetupRestoreOptions"), parent),
      m_services(services),
      m_activityContext(context),
      m_migrationObject(new wm::PpsObject(QStringLiteral("/pps/services/javadevicemigration/databaseevents"))),
      m_backupDirectory(backupDirectory()),
      m_exitOperation(std::move(exitOperation)) {
    if (wm::rillwork::Container* root = control()) {
        if (auto* desktop = root->findChild<wm::rillwork::Control*>(QStringLiteral("Desktop"))) {
            auto* tap = new wm::rillwork::TapHandler(desktop);
            desktop->addGestureHandler(tap);
            connect(tap, &wm::rillwork::TapHandler::tapped, this, &SetupRestoreOptions::handleRestoreFromDesktopTapped);
        }
        if (auto* learnMore = root->findChild<wm::rillwork::Control*>(QStringLiteral("LearnMore"))) {
            auto* tap = new wm::rillwork::TapHandler(learnMore);
            learnMore->addGestureHandler(tap);
            connect(tap, &wm::rillwork::TapHandler::tapped, this, &SetupRestoreOptions::handleLearnMoreTapped);
        }
    }
    pro_connectButton("Desktop", this, &SetupRestoreOptions::handleRestoreDesktopClicked);
    pro_connectButton("Email", this, &SetupRestoreOptions::handleRestoreEmailClicked);
    pro_connectButton("Continue", this, &SetupRestoreOptions::handleContinueClicked);
    pro_connectButton("Exit", this, &SetupRestoreOptions::handleExitApplication);
    if (m_migrationObject->open(wm::PpsOpenMode::Subscribe)) {
        connect(m_migrationObject.data(), &wm::PpsObject::readyRead, this,
                &SetupRestoreOptions::handleMigrationFinished);
    } else {
        PAV_LOG(pav::LogFilter::Warning) << "Failed to open device migration pps service";
    }
    if (findBackupFile(m_backupDirectory).isEmpty()) prv_setDesktopEnabled(false);
    pro_monitor([this] {
        const QString name = m_services->uiServices()->wmidManager()->username().get();
        if (wm::rillwork::Container* root = control())
            if (auto* email = root->findChild<wm::rillwork::Label*>(QStringLiteral("email"))) email->setText(name);
    });
}

SetupRestoreOptions::~SetupRestoreOptions() {
    // Each closes as it goes, which forgets all three: take them first.
    const QList<QPointer<QObject>> open{m_emailSheet.data(), m_withoutRestoreDialog.data(), m_learnMoreDialog.data()};
    for (const QPointer<QObject>& dialog : open) delete dialog.data();
}

void SetupRestoreOptions::prv_setDesktopEnabled(bool enabled) {
    wm::rillwork::Container* root = control();
    if (!root) return;
    if (QObject* desktop = root->findChild<QObject*>(QStringLiteral("Desktop")))
        desktop->setProperty("enabled", enabled);
    // The words under the button say whether there is a file to restore from.
    root->setProperty("backupFileFound", enabled);
}

bool SetupRestoreOptions::prv_desktopEnabled() const {
    wm::rillwork::Container* root = control();
    QObject* desktop = root ? root->findChild<QObject*>(QStringLiteral("Desktop")) : nullptr;
    return desktop && desktop->property("enabled").toBool();
}

void SetupRestoreOptions::handleMigrationFinished() {
    PAV_USER_EVENT("handleMigrationFinished");
    const QByteArray text = m_migrationObject->read();
    if (text.contains(st_backupPrefix) && !findBackupFile(m_backupDirectory).isEmpty()) prv_setDesktopEnabled(true);
}

void SetupRestoreOptions::handleRestoreDesktopClicked() {
    PAV_USER_EVENT("restoreDesktopClicked");
    const QString file = findBackupFile(m_backupDirectory);
    if (!file.isEmpty()) m_services->pavServices()->globalsManager()->setupRestoreFromFile(file);
}

void SetupRestoreOptions::handleRestoreFromDesktopTapped(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("restoreFromDesktopTouched");
    if (prv_desktopEnabled() || !m_activityContext) return;
    m_activityContext->showSystemToast(
        tr("No backup file was found. First use the device switch feature of Wintermoss Link on your computer, "
           "or of a Wintermoss smartphone running Wintermoss OS 7.0 or later."),
        QUrl(), wm::system::SystemUiPosition::MiddleCenter, QString());
}

void SetupRestoreOptions::hideToast() {
    if (wm::rillwork::Container* root = control())
        if (QObject* toast = root->findChild<QObject*>(QStringLiteral("backupFileToast")))
            toast->setProperty("visible", false);
}

void SetupRestoreOptions::handleRestoreEmailClicked() {
    PAV_USER_EVENT("restoreEmailClicked");
    if (!m_emailSheet)
        m_emailSheet = new RestoreFromEmailSheet(m_services, {this, &SetupRestoreOptions::handleSheetClosed});
}

void SetupRestoreOptions::handleContinueClicked() {
    PAV_USER_EVENT("continueClicked");
    if (!m_withoutRestoreDialog)
        m_withoutRestoreDialog =
            new SetupWithoutRestoreDialog(m_services, {this, &SetupRestoreOptions::handleSheetClosed});
}

void SetupRestoreOptions::handleLearnMoreTapped(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("learnMoreTouched");
    if (!m_learnMoreDialog)
        m_learnMoreDialog = new SetupLearnMoreDialog({this, &SetupRestoreOptions::handleSheetClosed});
}

void SetupRestoreOptions::handleSheetClosed() {
    PAV_USER_EVENT("handleSheetClosed");
    m_emailSheet.clear();
    m_withoutRestoreDialog.clear();
    m_learnMoreDialog.clear();
}

void SetupRestoreOptions::handleExitApplication() { pro_exit("exitApplication", m_exitOperation); }

}  // namespace pavui
