#pragma once
// The error domain of styled-text and text-style reading, and its codes.

namespace TextErrors {
inline constexpr const char *Domain = "com.vantaworks.tavloshapes.text";
enum Code {
    /// The input is larger than a text may be.
    RTFTooLarge = 1,
    /// Groups are nested deeper than a text may nest them.
    RTFTooDeep = 2,
    /// The input ends inside a group or an escape.
    RTFTruncated = 3,
    /// Text styles cascade on each other in a loop.
    StylesLoop = 4,
    /// Text styles cascade deeper than a lookup goes.
    StylesTooDeep = 5,
    /// More text styles, or a longer cascade, than a document may hold.
    StylesTooMany = 6,
};
}
