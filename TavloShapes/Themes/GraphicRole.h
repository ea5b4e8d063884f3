#pragma once
// The part a graphic plays in a theme: it picks the theme's base style the graphic follows.
// The numbers are stored in files and stay fixed (they differ from ThemeStyle's order).

enum class GraphicRole : int { Shape = 0, Text = 1, Label = 2, Line = 3, Connection = 4 };

inline constexpr int graphicRoleCount = 5;
