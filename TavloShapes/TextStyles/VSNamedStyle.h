#pragma once
// A style with a name, kept by a document's style context, that text styles cascade on. Its
// identifier is what documents store in the cascades that use it; the name is what people see.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/TextStyles/VSStyle.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

class VSNamedStyle;
using VSNamedStylePtr = std::shared_ptr<VSNamedStyle>;
using VSNamedStyleList = std::vector<VSNamedStylePtr>;

class TAVLOSHAPES_EXPORT VSNamedStyle : public VSStyle
{
public:
    static VSNamedStylePtr create(const QString &identifier, const QString &name);

    const QString &identifier() const { return m_identifier; }
    const QString &name() const { return m_name; }
    /// Renames the style (an empty name is refused). W when `isExplicitUserAction`.
    void setName(const QString &name, bool isExplicitUserAction = false);
    /// The names of the named styles `style` cascades on, first first (what RTF carries).
    static QStringList namesInCascadeOf(const VSStyle *style);

private:
    VSNamedStyle(QString identifier, QString name) : m_identifier(std::move(identifier)), m_name(std::move(name)) {}
    QString m_identifier;
    QString m_name;
};
