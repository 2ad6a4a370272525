// What the write window says about its two checks: the list of what a
// write will change, and the blocks a verify found different with the
// controls and cells they hold.
#pragma once

#include "exchange.h"
#include "record_compare.h"

#include <QString>

#include <vector>

namespace vkt {

inline constexpr int kTextCompareFirstSwitch = 660; // &Read the radio first and show what will change
inline constexpr int kTextVerifySwitch = 661;       // V&erify after writing
inline constexpr int kTextVerifying = 662;          // Verifying what was written...
inline constexpr int kTextWriteListTitle = 663;     // What the write will change
inline constexpr int kTextInTheRadio = 664;         // In the radio
inline constexpr int kTextAfterTheWrite = 665;      // After the write
inline constexpr int kTextWriteWillChange = 666;    // The write will change %1 ...
inline constexpr int kTextWriteChangesNothing = 667; // The radio already holds ...
inline constexpr int kTextWriteButton = 668;        // &Write
inline constexpr int kTextDontWriteButton = 669;    // &Cancel
inline constexpr int kTextWriteCancelled = 670;     // The write was cancelled ...
inline constexpr int kTextVerifyFailed = 671;       // The verify failed: %1 ...
inline constexpr int kTextVerifyBlock = 672;        // Block %1 (%2 bytes): %3
inline constexpr int kTextVerifyBlockUnshown = 673; // Block %1 (%2 bytes): bytes no setting shows
inline constexpr int kTextBandLimitsHeld = 674;     // the band limits
inline constexpr int kTextAndMore = 675;            // %1 and %2 more
inline constexpr int kTextWriteVerifyTimes = 676;   // Write %1 s, verify %2 s.
inline constexpr int kTextVerifyReadFailed = 677;   // The write went through, but reading it back ...
inline constexpr int kTextReadBeforeWrite = 678;    // Reading the radio to show what the write will change...

// The controls and cells whose shown text the record bytes of the image
// block [address, address + length) are read into, in page order.
std::vector<ControlRef> ControlsOfImageBlock(const CodeplugImage &image, std::uint16_t address, std::size_t length);

// The lines that tell which blocks a verify found different and what each
// holds, by label in the active language; `sent` is the image written.
QString VerifyFailureText(const std::vector<BlockRef> &mismatches, const CodeplugImage &sent);

} // namespace vkt
