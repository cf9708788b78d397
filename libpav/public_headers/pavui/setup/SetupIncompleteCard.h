// The card page shown when another application invokes a card before the first-run setup is done:
// "Continue" starts the full application on its setup, "Exit" gives up. Both finish the card and
// then emit finished().
#ifndef PAVUI_SETUPINCOMPLETECARD_H
#define PAVUI_SETUPINCOMPLETECARD_H

#include <QtCore/QObject>

namespace wm::rillwork {
class Page;
}

namespace pavui {

class SetupIncompleteCard : public QObject {
    Q_OBJECT
public:
    // The page, parent of its card object, for the caller to set as the scene; null when the
    // document does not load.
    static wm::rillwork::Page* create();

signals:
    // The card-done message went out.
    void finished();

public slots:
    void onContinueClicked();
    void onCancelClicked();

private:
    explicit SetupIncompleteCard(wm::rillwork::Page* page);
};

}  // namespace pavui

#endif
