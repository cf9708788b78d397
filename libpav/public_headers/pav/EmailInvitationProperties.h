// What the user entered for one invitation by e-mail; the request manager sends one
// "contactEmailInvitation" per record. It holds a security answer: keep it out of every log.
#ifndef PAV_EMAILINVITATIONPROPERTIES_H
#define PAV_EMAILINVITATIONPROPERTIES_H

#include <QtCore/QString>

namespace pav {

class EmailInvitationProperties {
public:
    // categoryId -1: no category.
    EmailInvitationProperties(int accountId, const QString& localAddress, const QString& remoteAddress,
                              const QString& subject, const QString& greeting, const QString& securityQuestion,
                              const QString& securityAnswer, int categoryId)
        : m_accountId(accountId),
          m_localAddress(localAddress),
          m_remoteAddress(remoteAddress),
          m_subject(subject),
          m_greeting(greeting),
          m_securityQuestion(securityQuestion),
          m_securityAnswer(securityAnswer),
          m_categoryId(categoryId) {}

    int accountId() const { return m_accountId; }
    QString localAddress() const { return m_localAddress; }
    QString remoteAddress() const { return m_remoteAddress; }
    QString subject() const { return m_subject; }
    QString greeting() const { return m_greeting; }
    QString securityQuestion() const { return m_securityQuestion; }
    QString securityAnswer() const { return m_securityAnswer; }
    int categoryId() const { return m_categoryId; }
    bool hasCategoryId() const { return m_categoryId != -1; }

private:
    int m_accountId;
    QString m_localAddress;
    QString m_remoteAddress;
    QString m_subject;
    QString m_greeting;
    QString m_securityQuestion;
    QString m_securityAnswer;
    int m_categoryId;
};

}  // namespace pav

#endif
