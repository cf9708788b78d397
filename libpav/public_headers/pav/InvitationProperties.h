// One contact invitation target: who (by identity kind and value), the greeting, the security
// question and answer, the nickname and category to give the new contact. A plain value.
#ifndef PAV_INVITATIONPROPERTIES_H
#define PAV_INVITATIONPROPERTIES_H

#include <QtCore/QString>

namespace pav {

class InvitationProperties {
public:
    // The identity kind of pav::UserUri::Kind; 5 marks an invitation composed for another application.
    using Type = int;

    InvitationProperties(Type type, const QString& value, const QString& greeting, int categoryId)
        : m_type(type), m_value(value), m_greeting(greeting), m_categoryId(categoryId) {}
    InvitationProperties(Type type, const QString& value, const QString& greeting, const QString& securityQuestion,
                         const QString& securityAnswer, const QString& nickname, int categoryId)
        : m_type(type),
          m_value(value),
          m_greeting(greeting),
          m_securityQuestion(securityQuestion),
          m_securityAnswer(securityAnswer),
          m_nickname(nickname),
          m_categoryId(categoryId) {}

    Type type() const { return m_type; }
    const QString& value() const { return m_value; }
    const QString& greeting() const { return m_greeting; }
    const QString& securityQuestion() const { return m_securityQuestion; }
    const QString& securityAnswer() const { return m_securityAnswer; }
    const QString& nickname() const { return m_nickname; }
    int categoryId() const { return m_categoryId; }
    // A category id of -1 is none.
    bool hasCategory() const { return m_categoryId != -1; }
    // pav::UserUri::userUri of the kind and value.
    QString userUri() const;

private:
    Type m_type;
    QString m_value;
    QString m_greeting;
    QString m_securityQuestion;
    QString m_securityAnswer;
    QString m_nickname;
    int m_categoryId;
};

}  // namespace pav

#endif
