// What opens a profile page: the user and whether the page may start a chat.
#ifndef PAVUI_VIEWPROFILEPARAMS_H
#define PAVUI_VIEWPROFILEPARAMS_H

#include <QtCore/QString>

namespace pavui {

class ViewProfileParams {
public:
    virtual ~ViewProfileParams() = default;

    QString uri;
    bool canStartChat = true;
};

}  // namespace pavui

#endif
