#pragma once
// The error domain of the units and scale code, and its codes.

namespace TavloScaleErrors {
inline constexpr const char *Domain = "com.vantaworks.tavloscale";
enum Code {
    InvalidDistance = 1,     ///< not a number with an optional unit
    InvalidExpression = 2,   ///< not an arithmetic expression
    DivisionByZero = 3,
    NumberOutOfRange = 4,    ///< a number or a result too large (or not finite)
    InputTooLong = 5,
    NestingTooDeep = 6,      ///< too many parentheses or signs in a row
    UnitMismatch = 7,        ///< e.g. a length times a length
    InvalidScale = 8,        ///< a scale text that does not read as a scale
    InvalidPropertyList = 9, ///< a stored scale that cannot be read
};
}
