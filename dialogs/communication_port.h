// The communication-port window: the fixed port COM1..COM30 or the
// automatic search, and a list of the ports with what the system says of
// their devices (system name, USB description, manufacturer, vendor and
// product numbers).
#pragma once

#include "exchange.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace vkt {

class TCommunicationPort : public QDialog {
public:
    // `deviceOf` names the device behind a port number (shown as a hint).
    TCommunicationPort(PortSelection &ports, SerialLine &line, std::function<QString(int)> deviceOf = {},
                       QWidget *parent = nullptr);

    QGroupBox *gbCOM;
    std::array<QRadioButton *, kMaxPortNumber> rbCOM{};
    QTreeWidget *PortList; // one row per numbered port
    QCheckBox *cAutoSeachPort;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

private:
    void enableFoundPorts(bool enable);
    // Fills PortList and the buttons' hints from the devices behind the ports.
    void listPorts(const std::function<QString(int)> &deviceOf);
    void cAutoSeachPortClick();
    void OKBtnClick();

    PortSelection &ports_;
    SerialLine &line_;
};

} // namespace vkt
