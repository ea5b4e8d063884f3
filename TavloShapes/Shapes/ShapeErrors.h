#pragma once
// The error domain of shapes, shape libraries and images, and its codes.

namespace ShapeErrors {
inline constexpr const char *Domain = "com.vantaworks.tavloshapes.shapes";
enum Code {
    InvalidPathString = 1,  ///< path data that does not read as a path
    PathTooLarge = 2,       ///< path data with more text or elements than a shape may have
    LibraryUnreadable = 3,  ///< a shape library that cannot be read or is not a property list
    LibraryMalformed = 4,   ///< a library whose entries are not shape dictionaries
    LibraryTooLarge = 5,    ///< a library file or shape count beyond the limits
    ImageUnreadable = 6,    ///< image data that no reader decodes
    ImageTooLarge = 7,      ///< image data or pixel dimensions beyond the limits
};
}
