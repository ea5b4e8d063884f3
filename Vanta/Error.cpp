#include "Error.h"

#include <QtCore/QLoggingCategory>

Q_LOGGING_CATEGORY(lcVantaError, "vanta.error", QtWarningMsg)

Error::Error(QString domain, int code, QString localizedDescription, QString reason)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_description(std::move(localizedDescription))
    , m_reason(std::move(reason))
{
}

void Error::setUnderlyingError(const Error &error)
{
    m_underlying = std::make_shared<const Error>(error);
}

bool Error::hasUnderlyingError(const QString &domain, int code) const
{
    for (const Error *e = this; e; e = e->underlyingError())
        if (e->domain() == domain && e->code() == code)
            return true;
    return false;
}

QString Error::toString() const
{
    QString text = m_description;
    if (!m_reason.isEmpty())
        text += QStringLiteral(" (") + m_reason + QLatin1Char(')');
    text += QStringLiteral(" [") + m_domain + QLatin1Char(' ') + QString::number(m_code) + QLatin1Char(']');
    if (m_underlying)
        text += QStringLiteral("\n  caused by: ") + m_underlying->toString();
    return text;
}

void Error::log(const QString &context) const
{
    qCWarning(lcVantaError).noquote() << context << toString();
}
