#pragma once
// The error domain of styled-text reading, and its codes.

namespace TextErrors {
inline constexpr const char *Domain = "com.vantaworks.tavloshapes.text";
enum Code {
    /// The input is larger than a text may be.
    RTFTooLarge = 1,
    /// Groups are nested deeper than a text may nest them.
    RTFTooDeep = 2,
    /// The input ends inside a group or an escape.
    RTFTruncated = 3,
};
}
