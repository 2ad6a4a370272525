/*
 * Turns an exchange's failure cause or activity into text. FailureCauseTextNumber maps each cause
 * to a text number, and the two text functions look that number up in the active language or in a
 * given one. ActivityText finds its number by offset from kTextActivityFirst.
 */
#include "exchange_texts.h"

#include "localisation.h"

#include <QtGlobal>

namespace vkt {

int FailureCauseTextNumber(FailureCause cause)
{
    switch (cause) {
    case FailureCause::None: return 0;
    case FailureCause::NoPort: return kTextCauseNoPort;
    case FailureCause::PortMissing: return kTextCausePortMissing;
    case FailureCause::PortBusy: return kTextCausePortBusy;
    // A Linux build picks its own text for a refused port; other platforms get the general one.
    case FailureCause::PortDenied:
#ifdef Q_OS_LINUX
        // Serial devices belong to the group dialout there.
        return kTextCauseDeniedLinux;
#else
        return kTextCauseDenied;
#endif
    case FailureCause::PortRefused: return kTextCausePortRefused;
    case FailureCause::NoAnswer: return kTextCauseNoAnswer;
    case FailureCause::NotThisRadio: return kTextCauseNotThisRadio;
    case FailureCause::ContactLost: return kTextCauseContactLost;
    }
    // Reached only for a value outside the listed causes, which then gets no text, as None does.
    return 0;
}

QString FailureCauseText(FailureCause cause)
{
    const int number = FailureCauseTextNumber(cause);
    // Number 0 gives an empty text rather than a lookup.
    return number ? MainText(number) : QString();
}

QString FailureCauseTextIn(FailureCause cause, std::uint8_t langType)
{
    const int number = FailureCauseTextNumber(cause);
    return number ? TextIn(TextTable::Main, number, langType) : QString();
}

QString ActivityText(ExchangeActivity activity)
{
    // For example, Connecting gives 603 + 0 = 603, and the activity after it gives 604.
    if (activity == ExchangeActivity::Idle)
        return {};
    // The activities after Idle have their texts in the same order.
    return MainText(kTextActivityFirst + int(activity) - int(ExchangeActivity::Connecting));
}

} // namespace vkt
