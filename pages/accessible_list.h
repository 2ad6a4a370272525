// Drop-down lists as a screen reader meets them.
#pragma once

namespace vkt {

// From now on a drop-down list (QComboBox) reports its accessible name
// (the label the binder and the grids give it) as its name and its current
// item as its value, on every platform. Qt's own interface on Linux
// reports the current item as the name. Called by the widget kit before it
// makes a list; installing twice does nothing.
void InstallAccessibleLists();

} // namespace vkt
