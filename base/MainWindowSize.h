#pragma once

// The editor's panel, which the main window fits around.
inline constexpr int mainPanelWidth = 979, mainPanelHeight = 489;
