#include "pavui/setup/SetupProcedure.h"

#include "pav/SetupStateType.h"

namespace pavui {

namespace {

using Outcome = SetupProcedure::Outcome;

Outcome prv_show(Outcome outcome, SetupProcedure::Screen screen, const char* log = nullptr,
                 const QString& errorKey = QString()) {
    outcome.screen = screen;
    outcome.errorKey = errorKey;
    if (log) outcome.logs << QString::fromLatin1(log);
    return outcome;
}

Outcome prv_verified(SetupProcedure::Inputs& in, Outcome out) {
    switch (in.setupState()) {
    case pav::SetupStateType::Success: {
        const bool groupsReady = in.groupsReady();
        if (groupsReady && !in.contactsLoading()) {
            out.setOption = 1;
            return prv_show(out, SetupProcedure::Complete, "Setup Complete");
        }
        return prv_show(out, SetupProcedure::None,
                        groupsReady ? "Loading contact list" : "Core ready, waiting for groups");
    }
    case pav::SetupStateType::Ongoing: return prv_show(out, SetupProcedure::InProgress, "Setup In Progress");
    case pav::SetupStateType::NotRequested: {
        const QString pin = in.localPin();
        if (pin.isEmpty()) return out;
        const QStringList pins = in.profilePins();
        if (pins.isEmpty()) return prv_show(out, SetupProcedure::RestoreOptions, "Setup Restore");
        if (pins.contains(pin)) return prv_show(out, SetupProcedure::None, "Core will automatically Setup Skip");
        return prv_show(out, SetupProcedure::SwitchDevices, "Setup Device Switch");
    }
    default: return out;
    }
}

}  // namespace

SetupProcedure::Outcome SetupProcedure::decide(Inputs& in) {
    Outcome out;
    if (!in.pipesUp()) {
        out.pipeError = true;
        // A core waiting for room for its store is no lost connection: the user reads why she waits.
        const QString waitsFor = in.coreWaitsFor();
        if (waitsFor == QLatin1String("storageFull"))
            return prv_show(out, Error, nullptr, QStringLiteral("StorageFull"));
        if (waitsFor == QLatin1String("storageError"))
            return prv_show(out, Error, nullptr, QStringLiteral("StorageError"));
        return prv_show(out, Error, nullptr, QStringLiteral("AttemptingReconnect"));
    }
    if (in.globalsPending()) return prv_show(out, in.setupComplete() ? None : Loading);
    if (in.setupComplete()) {
        if (in.setupState() == pav::SetupStateType::Success) {
            out.setupDone = true;
            return out;
        }
        out.logs << QStringLiteral("Setup is triggered by core again. Setup Complete flag is cleared");
        out.setOption = 0;
    }
    if (!in.networkConnected()) return prv_show(out, Error, nullptr, QStringLiteral("NoConnection"));
    const QString error = in.setupError();
    if (error == QLatin1String("UpgradeRequired")) return prv_show(out, UpgradeNeeded, "Setup Upgrade Required");
    if (!error.isEmpty()) return prv_show(out, Error, "Setup Error", error);
    if (in.setupState() == pav::SetupStateType::Disabled)
        return prv_show(out, Error, "Setup Disabled", QStringLiteral("Disabled"));
    switch (in.identity()) {
    case Unknown:
        out.logs << QStringLiteral("WMID credentials Unknown.");
        out.sendCredentials = in.credentialsKnown();
        if (in.wmidConnectionFailed()) return prv_show(out, WmidError, "WMID Connection Error");
        if (in.wmidAuthenticationFailed())
            return prv_show(out, WmidError, "WMID_USER_COULD_NOT_BE_AUTHENTICATED Error");
        return prv_show(out, Loading);
    case Known: return prv_show(out, WmidVerificationInProgress, "WMID credentials Known, being verified.");
    default: return prv_verified(in, out);
    }
}

}  // namespace pavui
