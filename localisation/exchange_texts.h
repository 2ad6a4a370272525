// What the exchange window and the command line say about an exchange:
// the cause of a "Communication False", the port and the activity.
#pragma once

#include "exchange.h"

#include <QString>

#include <cstdint>

namespace vkt {

inline constexpr int kTextCauseNoPort = 590;        // No serial port could be opened ...
inline constexpr int kTextCausePortMissing = 591;   // The port's device does not exist ...
inline constexpr int kTextCausePortBusy = 592;      // The port is held by another program ...
inline constexpr int kTextCauseDeniedLinux = 593;   // ... add your user to the dialout group ...
inline constexpr int kTextCauseDenied = 594;        // ... ask the computer's administrator ...
inline constexpr int kTextCausePortRefused = 595;   // The port opened but refused the line settings ...
inline constexpr int kTextCauseNoAnswer = 596;      // The port opened, but nothing answered ...
inline constexpr int kTextCauseNotThisRadio = 597;  // Something answered ... not this radio ...
inline constexpr int kTextCauseContactLost = 598;   // The radio answered, then stopped answering ...

inline constexpr int kTextExchangePort = 600;       // Port: %1
inline constexpr int kTextExchangeSearch = 601;     // Port: searching every port in turn
inline constexpr int kTextExchangeReady = 602;      // Press Start to begin.
inline constexpr int kTextActivityFirst = 603;      // Connecting ... (then one per ExchangeActivity)
inline constexpr int kTextReadStopped = 612;        // The read was stopped and the port released ...

inline constexpr int kTextPortColumnPort = 613;     // Port
inline constexpr int kTextPortColumnDevice = 614;   // Device
inline constexpr int kTextPortColumnDescription = 615;
inline constexpr int kTextPortColumnManufacturer = 616;
inline constexpr int kTextPortColumnIds = 617;      // USB vendor:product
inline constexpr int kTextPortFree = 618;           // free
inline constexpr int kTextPortUnavailable = 619;    // busy or absent
inline constexpr int kTextPortColumnState = 620;    // State

// The text number of the second line under "Communication False", 0 for
// FailureCause::None.
int FailureCauseTextNumber(FailureCause cause);
// That line in the active language, and in a given language type.
QString FailureCauseText(FailureCause cause);
QString FailureCauseTextIn(FailureCause cause, std::uint8_t langType);

// What the exchange is doing ("Reading channels..."), empty when idle.
QString ActivityText(ExchangeActivity activity);

} // namespace vkt
