#include "Handler.h"

class Page : public wm::Handler {
    Q_OBJECT
public:
    void tapped() override;
    bool held() const override;
    void dragged(int by) final;

signals:
    void shown() override;
};
