#include "Handler.h"

class Spare : public QObject, public Handler {
    Q_OBJECT
signals:
    void spare() final;
};
