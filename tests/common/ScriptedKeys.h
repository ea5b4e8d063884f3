#pragma once
// A user at the password prompt of an encrypted document, for tests.

#include <Vanta/Error.h>
#include <Vanta/VFCMSKeySource.h>

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace EncryptedDocuments {

/// A user at the password prompt: gives the passwords in order, then cancels (or, when
/// `interactive` is false, may not be asked). Notes the count of every request.
class ScriptedKeys : public VFCMSKeySource
{
public:
    explicit ScriptedKeys(QList<QByteArray> answers, bool interactive = true)
        : m_answers(std::move(answers)), m_interactive(interactive)
    {
    }
    std::optional<VFPassword> promptForPassword(int count, const QString &, Error *error) override
    {
        counts << count;
        if (m_answers.isEmpty()) {
            setError(error, Error(VantaErrors::Domain, VantaErrors::UserCancelled, QStringLiteral("cancelled")));
            return std::nullopt;
        }
        return VFPassword(m_answers.takeFirst());
    }
    bool isUserInteractionAllowed() const override { return m_interactive; }

    QList<int> counts;

private:
    QList<QByteArray> m_answers;
    bool m_interactive;
};

} // namespace EncryptedDocuments
