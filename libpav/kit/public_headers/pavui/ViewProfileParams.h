// What opening a profile page needs: the user URI, a second text (the channel id of a channel
// profile), and two flags; plus the callback that opens one from a page.
#ifndef PAVUI_VIEWPROFILEPARAMS_H
#define PAVUI_VIEWPROFILEPARAMS_H

#include "pavui/PageContext.h"

#include <QtCore/QString>

#include <functional>

namespace pavui {

class ViewProfileParams {
public:
    explicit ViewProfileParams(QString userUri = QString(), bool firstFlag = true, QString secondText = QString(),
                               bool secondFlag = false)
        : m_userUri(std::move(userUri)),
          m_secondText(std::move(secondText)),
          m_firstFlag(firstFlag),
          m_secondFlag(secondFlag) {}

    const QString& userUri() const { return m_userUri; }
    const QString& secondText() const { return m_secondText; }
    bool firstFlag() const { return m_firstFlag; }
    bool secondFlag() const { return m_secondFlag; }

private:
    QString m_userUri;
    QString m_secondText;
    bool m_firstFlag;
    bool m_secondFlag;
};

using OpenProfileCallback = std::function<void(const PageContext&, const ViewProfileParams&)>;

}  // namespace pavui

#endif
