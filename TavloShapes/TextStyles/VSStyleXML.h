#pragma once
// The XML form of text styles in outline documents. A style is a "style" element of "value"
// elements, each naming its attribute by "key" and holding the value as text, or a colour as a
// "color" element ("r", "g", "b" and "a" from 0 to 1). A document lists its named styles once,
// in a "named-styles" element of "named-style" elements, each with its "id", its "name" and its
// values. A style, a named one too, cascades on named styles through "inherited-style"
// elements naming their "id", nearest first; what none of them sets comes from the cascade the
// reader gives the style. A "style-attribute-registry" element lists named styles the same way.

#include <QtCore/QString>

namespace VSStyleXML {

inline const QString Style = QStringLiteral("style");
inline const QString Value = QStringLiteral("value");
inline const QString Key = QStringLiteral("key");
inline const QString Color = QStringLiteral("color");
inline const QString NamedStyleList = QStringLiteral("named-styles");
inline const QString AttributeRegistry = QStringLiteral("style-attribute-registry");
inline const QString NamedStyle = QStringLiteral("named-style");
inline const QString Identifier = QStringLiteral("id");
inline const QString Name = QStringLiteral("name");
inline const QString InheritedStyle = QStringLiteral("inherited-style");

} // namespace VSStyleXML
