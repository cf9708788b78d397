// The setup screen of a first setup on an account without data: restore from the backup file that
// a device migration left ("Desktop"), restore through an e-mail address ("Email"), go on without
// restoring ("Continue"), read more ("LearnMore") or leave ("Exit"). Nothing here waits for the
// core: the setup manager moves on when the core's globals change.
#ifndef PAVUI_SETUPRESTOREOPTIONS_H
#define PAVUI_SETUPRESTOREOPTIONS_H

#include "pavui/setup/RestoreFromEmailSheet.h"
#include "pavui/setup/SetupLearnMoreDialog.h"
#include "pavui/setup/SetupScreen.h"
#include "pavui/setup/SetupWithoutRestoreDialog.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>

namespace wm {
class PpsObject;
}
namespace wm::rillwork {
class TapEvent;
}

namespace pavui {

class ActivityContext;
class AllServices;
class RestoreFromEmailSheet;
class SetupLearnMoreDialog;
class SetupWithoutRestoreDialog;

class SetupRestoreOptions : public SetupScreen {
    Q_OBJECT
public:
    SetupRestoreOptions(const QSharedPointer<AllServices>& services, const QSharedPointer<ActivityContext>& context,
                        ExitOperation exitOperation, QObject* parent = nullptr);
    ~SetupRestoreOptions() override;

    // Where backup files are looked for; the phone's migration folder unless set (tests).
    static QString backupDirectory();
    static void setBackupDirectory(const QString& path);
    // The newest "*.json" file of the folder whose name starts with the backup prefix; empty when none.
    static QString findBackupFile(const QDir& directory);

public slots:
    void handleLearnMoreTapped(wm::rillwork::TapEvent* event);
    void handleRestoreDesktopClicked();
    void handleRestoreEmailClicked();
    void handleContinueClicked();
    void handleExitApplication();
    void handleRestoreFromDesktopTapped(wm::rillwork::TapEvent* event);
    void hideToast();
    void handleMigrationFinished();
    void handleSheetClosed();

private:
    void prv_setDesktopEnabled(bool enabled);
    bool prv_desktopEnabled() const;

    QSharedPointer<AllServices> m_services;
    QSharedPointer<ActivityContext> m_activityContext;
    // Each deletes itself (later) when its dialog closes.
    QPointer<RestoreFromEmailSheet> m_emailSheet;
    QPointer<SetupWithoutRestoreDialog> m_withoutRestoreDialog;
    QPointer<SetupLearnMoreDialog> m_learnMoreDialog;
    QSharedPointer<wm::PpsObject> m_migrationObject;
    QDir m_backupDirectory;
    ExitOperation m_exitOperation;
};

}  // namespace pavui

#endif
