#pragma once
// Sheets of the sidebar rows: a graphic's eye and padlock in their states, and the row drop
// marks (insertion mark, row outline), light and dark.

#include <QtCore/QDir>

bool renderSidebarRowSheets(const QDir &folder);
