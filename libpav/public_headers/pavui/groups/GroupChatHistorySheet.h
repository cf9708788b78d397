// The sheet that sets how long a group chat's messages stay stored: the chat's setting is the
// selected option, following changes made by other members while the sheet is open; "Done" stores
// the selected option. The options and their values are the document's.
#ifndef PAVUI_GROUPCHATHISTORYSHEET_H
#define PAVUI_GROUPCHATHISTORYSHEET_H

#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {
class GroupConversationManager;
}
namespace wm::rillwork {
class RadioGroup;
class Sheet;
}  // namespace wm::rillwork

namespace pavui {

class GroupChatHistorySheet : public QObject {
    Q_OBJECT
public:
    // Opens the sheet at once.
    GroupChatHistorySheet(QSharedPointer<pav::GroupConversationManager> conversations, QString groupUri,
                          QString conversationUri);
    ~GroupChatHistorySheet() override;

    wm::rillwork::Sheet* sheet() const;

public slots:
    void doneClicked();

private:
    void prv_selectCurrentOption();
    wm::rillwork::RadioGroup* prv_options() const;

    QSharedPointer<pav::GroupConversationManager> m_conversations;
    QString m_groupUri;
    QString m_conversationUri;
    QPointer<wm::rillwork::Sheet> m_sheet;
};

}  // namespace pavui

#endif
