// A service's refusals of this client's requests ("requestError"), read off the service's pipe for
// the pages: the request's name, why ("StorageFull", "StorageError", "Failed") and the cookie it
// carried; and its cuts ("requestCut"): a text of a request it took was longer than it keeps, and
// only its first characters were kept. A refusal or cut of one of pav's own requests
// (Requests::answeredOwn) is only logged. One per pipe. UI thread only.
#ifndef PAV_REQUESTREFUSALS_H
#define PAV_REQUESTREFUSALS_H

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

class JsonPipe;

class RequestRefusals : public QObject {
    Q_OBJECT
public:
    explicit RequestRefusals(QSharedPointer<JsonPipe> pipe);
    ~RequestRefusals() override;

signals:
    // A request the user made failed; the cookie is empty when it carried none.
    void requestFailed(QString request, QString error, QString cookie);
    // A request the user made was taken, but a text it gave was cut to its first `kept` characters
    // (the fewest kept, when several were cut).
    void requestCut(QString request, int kept, QString cookie);

private:
    QSharedPointer<JsonPipe> m_pipe;
};

}  // namespace pav

#endif
