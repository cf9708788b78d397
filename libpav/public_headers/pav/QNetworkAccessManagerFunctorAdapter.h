// Hands every finished reply of a network access manager to a function.
#ifndef PAV_QNETWORKACCESSMANAGERFUNCTORADAPTER_H
#define PAV_QNETWORKACCESSMANAGERFUNCTORADAPTER_H

#include <QtCore/QObject>
#include <QtNetwork/QNetworkReply>

#include <boost/function.hpp>

class QNetworkAccessManager;

namespace pav {

class QNetworkAccessManagerFunctorAdapter : public QObject {
    Q_OBJECT
public:
    using Function = boost::function<void(QNetworkReply*)>;
    // The manager is required.
    QNetworkAccessManagerFunctorAdapter(QNetworkAccessManager* manager, Function function, QObject* parent);

public slots:
    void handleFinished(QNetworkReply* reply);

private:
    Function m_function;
};

}  // namespace pav

#endif
