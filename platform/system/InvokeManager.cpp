#include "platform/system/InvokeManager.h"

#include "platform/system/NfcShareManager.h"
#include "platform/system/SystemToast.h"

#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTimer>

namespace wm::system {

namespace {

// $ZEL_STARTUP_MODE: 0 launch (also when unset or not a mode), 1 invoked application, 2 viewer, 3 card.
int prv_environmentStartupMode() {
    bool ok = false;
    int const mode = qEnvironmentVariableIntValue("ZEL_STARTUP_MODE", &ok);
    if (!ok || mode < ApplicationStartupMode::LaunchApplication || mode > ApplicationStartupMode::InvokeCard)
        return ApplicationStartupMode::LaunchApplication;
    return mode;
}

// Whether the application's package declares the target: one "Invoke-Target: ID" line each in its
// manifest ($HOME/../app/META-INF/MANIFEST.MF), as the platform learns it when the package installs.
bool prv_ownTarget(QString const& target) {
    QFile manifest(qEnvironmentVariable("HOME") + QStringLiteral("/../app/META-INF/MANIFEST.MF"));
    if (target.isEmpty() || !manifest.open(QIODevice::ReadOnly)) return false;
    for (QByteArray const& line : manifest.readAll().split('\n'))
        if (line.trimmed() == "Invoke-Target: " + target.toUtf8()) return true;
    return false;
}

struct Records {
    int startupMode = prv_environmentStartupMode();
    QHash<QString, int> errors;
    QHash<QString, InvokeManager::Card> cards;
    QList<InvokeRequest> invocations;
    QList<CardDoneMessage> cardsDone;
    int cardReady = 0;
    bool readyCheck = false;
    // The application's own cards invoked and not done yet.
    int ownCards = 0;
    QList<InvokeManager*> managers;
};

Records& prv_records() {
    static Records st_records;
    return st_records;
}

}  // namespace

void registerMetaTypes() {
    static bool const st_done = [] {
        qRegisterMetaType<InvokeRequest>("wm::system::InvokeRequest");
        qRegisterMetaType<CardDoneMessage>("wm::system::CardDoneMessage");
        qRegisterMetaType<SystemUiResult::Type>("wm::system::SystemUiResult::Type");
        qRegisterMetaType<SystemUiPosition::Type>("wm::system::SystemUiPosition::Type");
        qRegisterMetaType<SystemUiModality::Type>("wm::system::SystemUiModality::Type");
        qRegisterMetaType<NfcShareSuccess::Type>();
        qRegisterMetaType<NfcShareError::Type>();
        return true;
    }();
    Q_UNUSED(st_done);
}

InvokeManager::InvokeManager(QObject* parent) : QObject(parent) {
    registerMetaTypes();
    prv_records().managers.append(this);
}

InvokeManager::~InvokeManager() { prv_records().managers.removeAll(this); }

int InvokeManager::startupMode() const { return prv_records().startupMode; }

InvokeReply* InvokeManager::invoke(InvokeRequest const& request) {
    Records& records = prv_records();
    records.invocations.append(request);
    auto* reply = new InvokeReply;
    int error = records.errors.value(request.target(), InvokeReplyError::None);
    QTimer::singleShot(0, reply, [reply, error] {
        reply->m_error = error;
        reply->m_finished = true;
        emit reply->finished();
    });
    // The card opens after the caller's own turn, as another application's would.
    if (InvokeManager::Card const card = records.cards.value(request.target())) {
        QTimer::singleShot(0, [card, request] { card(request); });
    } else if (prv_ownTarget(request.target())) {
        // The application's own card runs in this process: it is invoked, and pooled once done.
        QTimer::singleShot(0, [request] {
            ++prv_records().ownCards;
            deliverInvocation(request);
        });
    }
    return reply;
}

void InvokeManager::requestCardReadyCheck(bool check) { prv_records().readyCheck = check; }
void InvokeManager::cardReady() { ++prv_records().cardReady; }
void InvokeManager::sendCardDone(CardDoneMessage const& message) {
    Records& records = prv_records();
    records.cardsDone.append(message);
    if (records.ownCards == 0) return;
    --records.ownCards;
    QTimer::singleShot(0, [message] { poolCard(message); });
}

void InvokeManager::setStartupMode(int mode) { prv_records().startupMode = mode; }
void InvokeManager::setReplyError(QString const& target, int error) { prv_records().errors.insert(target, error); }
QList<InvokeRequest> InvokeManager::invocations() { return prv_records().invocations; }
QList<CardDoneMessage> InvokeManager::cardsDone() { return prv_records().cardsDone; }
int InvokeManager::cardReadyCount() { return prv_records().cardReady; }
bool InvokeManager::cardReadyCheckRequested() { return prv_records().readyCheck; }

namespace {

// The managers alive now, each skipped once a slot run before has deleted it (a card ending).
template <typename Emit>
void prv_eachManager(QList<InvokeManager*> const& managers, Emit emitOne) {
    QList<QPointer<InvokeManager>> guarded;
    for (InvokeManager* manager : managers) guarded.append(manager);
    for (QPointer<InvokeManager> const& manager : guarded)
        if (manager) emitOne(manager.data());
}

}  // namespace

void InvokeManager::deliverInvocation(InvokeRequest const& request) {
    prv_eachManager(prv_records().managers, [&](InvokeManager* manager) { emit manager->invoked(request); });
}

void InvokeManager::poolCard(CardDoneMessage const& message) {
    prv_eachManager(prv_records().managers, [&](InvokeManager* manager) { emit manager->cardPooled(message); });
}

void InvokeManager::childDone(CardDoneMessage const& message) {
    prv_eachManager(prv_records().managers, [&](InvokeManager* manager) { emit manager->childCardDone(message); });
}

void InvokeManager::checkCardReady() {
    prv_eachManager(prv_records().managers, [&](InvokeManager* manager) { emit manager->cardReadyCheck(); });
}

void InvokeManager::serve(QString const& target, Card card) {
    if (card)
        prv_records().cards.insert(target, std::move(card));
    else
        prv_records().cards.remove(target);
}

void InvokeManager::reset() {
    Records& records = prv_records();
    QList<InvokeManager*> managers = records.managers;
    QHash<QString, Card> cards = records.cards;
    records = Records();
    records.managers = managers;
    // The stand-ins' cards are the process's applications, not a test's script.
    records.cards = cards;
}

}  // namespace wm::system
