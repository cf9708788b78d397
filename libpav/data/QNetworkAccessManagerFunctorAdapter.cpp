#include "pav/QNetworkAccessManagerFunctorAdapter.h"

#include <QtNetwork/QNetworkAccessManager>

namespace pav {

QNetworkAccessManagerFunctorAdapter::QNetworkAccessManagerFunctorAdapter(QNetworkAccessManager* manager,
                                                                         Function function, QObject* parent)
    : QObject(parent), m_function(std::move(function)) {
    Q_ASSERT(manager != nullptr);
    connect(manager, &QNetworkAccessManager::finished, this, &QNetworkAccessManagerFunctorAdapter::handleFinished);
}

void QNetworkAccessManagerFunctorAdapter::handleFinished(QNetworkReply* reply) {
    if (m_function) m_function(reply);
}

}  // namespace pav
