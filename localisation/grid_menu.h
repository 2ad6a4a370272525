// Text numbers of the grids' context menu, the channel table's row
// operations and its Find box.
#pragma once

namespace vkt {

// Every grid's context menu.
inline constexpr int kTextMenuCut = 460;          // Cu&t
inline constexpr int kTextMenuCopy = 461;         // &Copy
inline constexpr int kTextMenuPaste = 462;        // &Paste
// The channel table's row operations and Find (menu texts).
inline constexpr int kTextMenuInsertRow = 463;    // &Insert row
inline constexpr int kTextMenuDeleteRows = 464;   // &Delete rows
inline constexpr int kTextMenuMoveUp = 465;       // Move rows &up
inline constexpr int kTextMenuMoveDown = 466;     // Move rows do&wn
inline constexpr int kTextMenuSortRx = 467;       // Sort by receive fre&quency
inline constexpr int kTextMenuSortName = 468;     // Sort by &name
inline constexpr int kTextMenuFind = 469;         // &Find...
inline constexpr int kTextMenuFindNext = 470;     // Find ne&xt
// Why no row was inserted.
inline constexpr int kTextInsertTableFull = 471;  // Channel 240 is in use ...
// Names of the steps.
inline constexpr int kTextInsertRowStep = 472;    // Insert row at channel %1
inline constexpr int kTextDeleteRowsStep = 473;   // Delete channels %1 to %2
inline constexpr int kTextMoveUpStep = 474;       // Move channels %1 to %2 up
inline constexpr int kTextMoveDownStep = 475;     // Move channels %1 to %2 down
inline constexpr int kTextSortRxStep = 476;       // Sort channels by receive frequency
inline constexpr int kTextSortNameStep = 477;     // Sort channels by name
inline constexpr int kTextCutRowsStep = 478;      // Cut channels %1 to %2
// The Find box.
inline constexpr int kTextFindLabel = 479;        // Find:
inline constexpr int kTextFindPlaceholder = 480;  // frequency (MHz) or name
inline constexpr int kTextFindNotFound = 481;     // No channel has the frequency or name "%1".
inline constexpr int kTextFindEmpty = 482;        // Type a frequency (MHz) or a name to find.

} // namespace vkt
