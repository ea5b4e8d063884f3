#pragma once
// The error domain of the preference layer, and its codes.

namespace VFPreferenceErrors {
inline constexpr const char *Domain = "com.vantaworks.foundation.preferences";
enum Code {
    ColorValueMalformed = 1,
    EnumValueUnknown = 2,
    EnumNameConflict = 3,
};
}
