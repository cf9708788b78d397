// The decision of the setup manager: from where the pipes, the core's globals, the network and the
// identity account stand, which setup screen to show and what to do on the way. Each input is
// read only when the decision needs it, so that a monitor running the decision follows exactly
// what it read.
#ifndef PAVUI_SETUPPROCEDURE_H
#define PAVUI_SETUPPROCEDURE_H

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pavui {

class SetupProcedure {
public:
    // The identity states of the core's "wmidState".
    enum Identity { Verified = 0, Known = 1, Unknown = 2, NotSet = 3 };
    enum Screen {
        None,
        Loading,
        Error,
        UpgradeNeeded,
        WmidError,
        WmidVerificationInProgress,
        Complete,
        InProgress,
        RestoreOptions,
        SwitchDevices
    };

    class Inputs {
    public:
        virtual ~Inputs() = default;
        // Both pipes open and no "goAway" from the core.
        virtual bool pipesUp() = 0;
        // What the core waits for before it serves the UI ("storageFull", "storageError"), or "".
        virtual QString coreWaitsFor() = 0;
        // Some global is still asked for, the identity state is not set or the setup state is NotSet.
        virtual bool globalsPending() = 0;
        virtual bool setupComplete() = 0;
        // pav::SetupStateType.
        virtual int setupState() = 0;
        virtual int identity() = 0;
        virtual bool networkConnected() = 0;
        virtual QString setupError() = 0;
        virtual bool wmidConnectionFailed() = 0;
        virtual bool wmidAuthenticationFailed() = 0;
        // Token and account id both known.
        virtual bool credentialsKnown() = 0;
        virtual QString localPin() = 0;
        virtual QStringList profilePins() = 0;
        virtual bool groupsReady() = 0;
        virtual bool contactsLoading() = 0;
    };

    struct Outcome {
        Screen screen = None;
        QString errorKey;
        // The option setupAndRestoreComplete: -1 unchanged, 0 cleared, 1 set.
        int setOption = -1;
        bool pipeError = false;
        bool sendCredentials = false;
        // The option is set and the core's setup succeeded: a dialog left open goes back to where
        // the setup ended.
        bool setupDone = false;
        QStringList logs;
    };

    static Outcome decide(Inputs& inputs);
};

}  // namespace pavui

#endif
