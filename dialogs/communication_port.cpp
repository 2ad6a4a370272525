/*
 * Lets the user pick a fixed serial port number or turn on the automatic port search, and writes
 * the choice straight into the shared PortSelection. The constructor lays out one radio button per
 * port number in rows of five and scans the line to learn which ports exist. While the search is
 * off, it enables only the buttons of the ports it found. The optional deviceOf callback fills a
 * table, and each button's hint, with what DescribePort reports for the device behind each port. A
 * click on the search box takes effect at once, but the chosen port is stored only when OK is
 * pressed.
 */
#include "communication_port.h"

#include "exchange_texts.h"
#include "localisation.h"
#include "serial_port_qt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QHeaderView>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vkt {

TCommunicationPort::TCommunicationPort(PortSelection &ports, SerialLine &line, std::function<QString(int)> deviceOf,
                                       QWidget *parent)
    : QDialog(parent), ports_(ports), line_(line)
{
    setObjectName("TCommunicationPort");
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    gbCOM = new QGroupBox(this);
    gbCOM->setObjectName("gbCOM");
    auto *grid = new QGridLayout(gbCOM);
    auto *group = new QButtonGroup(this);
    // Port n goes to grid row (n-1)/5, column (n-1)%5, so COM7 lands in row 1, column 1. Its id in
    // the button group is n itself, and rbCOM holds it at index n-1.
    for (int n = 1; n <= kMaxPortNumber; ++n) {
        auto *b = new QRadioButton(QStringLiteral("COM%1").arg(n), gbCOM);
        b->setObjectName(QStringLiteral("rbCOM%1").arg(n));
        group->addButton(b, n);
        grid->addWidget(b, (n - 1) / 5, (n - 1) % 5);
        rbCOM[std::size_t(n - 1)] = b;
    }
    PortList = new QTreeWidget(this);
    PortList->setObjectName("PortList");
    PortList->setRootIsDecorated(false);
    PortList->setSelectionMode(QAbstractItemView::NoSelection);
    // A handful of rows without scrolling; the list is rarely longer.
    PortList->setMaximumHeight(150);
    PortList->setHeaderLabels({MainText(kTextPortColumnPort), MainText(kTextPortColumnDevice),
                               MainText(kTextPortColumnState), MainText(kTextPortColumnDescription),
                               MainText(kTextPortColumnManufacturer), MainText(kTextPortColumnIds)});
    cAutoSeachPort = new QCheckBox(Text(TextTable::Port, 2), this);
    cAutoSeachPort->setObjectName("cAutoSeachPort");
    OKBtn = new QPushButton(Text(TextTable::Port, 0), this);
    OKBtn->setObjectName("OKBtn");
    CancelBtn = new QPushButton(Text(TextTable::Port, 1), this);
    CancelBtn->setObjectName("CancelBtn");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbCOM);
    layout->addWidget(PortList);
    layout->addWidget(cAutoSeachPort);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(OKBtn);
    row->addWidget(CancelBtn);
    layout->addLayout(row);

    // Opening: the box shows the search flag, the buttons of the present
    // ports are enabled only for a fixed port, and a port that is no longer
    // present is replaced by COM1 at once.
    cAutoSeachPort->setChecked(ports_.AutoSeachPort);
    // Every button starts disabled and only found ports are enabled below, so a port the scan did
    // not see cannot be picked.
    for (QRadioButton *b : rbCOM)
        b->setEnabled(false);
    // ScanPorts refreshes FoundPorts and FoundPortCount, which the presence test and
    // enableFoundPorts read, so it must run before them.
    ScanPorts(line_, ports_);
    bool present = false;
    for (int i = 0; i < ports_.FoundPortCount; ++i)
        present = present || ports_.FoundPorts[std::size_t(i)] == ports_.Port;
    // A stored port that the scan did not find, including the case where no port was found at all,
    // is changed to 1 in ports_ itself, before any OK.
    if (!present)
        ports_.Port = 1;
    if (!ports_.AutoSeachPort)
        enableFoundPorts(true);
    // The range check keeps an out-of-range stored port from indexing past rbCOM; such a port
    // leaves every button unchecked.
    if (ports_.Port >= 1 && ports_.Port <= kMaxPortNumber)
        rbCOM[std::size_t(ports_.Port - 1)]->setChecked(true);
    // An empty deviceOf, the default, leaves the table with no rows.
    if (deviceOf)
        listPorts(deviceOf);

    connect(cAutoSeachPort, &QCheckBox::clicked, this, &TCommunicationPort::cAutoSeachPortClick);
    connect(OKBtn, &QPushButton::clicked, this, &TCommunicationPort::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Ports whose device name is empty are skipped. For each other port, the state column says free
// when the scan found it and unavailable when it did not.
void TCommunicationPort::listPorts(const std::function<QString(int)> &deviceOf)
{
    for (int n = 1; n <= kMaxPortNumber; ++n) {
        const QString device = deviceOf(n);
        if (device.isEmpty())
            continue;
        bool found = false;
        for (int i = 0; i < ports_.FoundPortCount; ++i)
            found = found || ports_.FoundPorts[std::size_t(i)] == n;
        const PortDetails d = DescribePort(device);
        // Shows the device alone when DescribePort's location equals it, and "device (location)"
        // otherwise.
        const QString system = d.location == device ? device : QStringLiteral("%1 (%2)").arg(device, d.location);
        auto *row = new QTreeWidgetItem(PortList, {QStringLiteral("COM%1").arg(n), system,
                                                    MainText(found ? kTextPortFree : kTextPortUnavailable),
                                                    d.description, d.manufacturer, d.ids()});
        // The port number is kept in the row's user data, so a row can be matched to its port
        // without parsing the COM text.
        row->setData(0, Qt::UserRole, n);
        // The same facts as a hint on the port's button.
        QStringList hint{system};
        // Empty description, manufacturer or id parts are left out, so the hint has one line per
        // known fact.
        for (const QString &part : {d.description, d.manufacturer, d.ids()})
            if (!part.isEmpty())
                hint << part;
        rbCOM[std::size_t(n - 1)]->setToolTip(hint.join(QLatin1Char('\n')));
    }
    // Column widths follow the contents, and are set once all rows are in.
    PortList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void TCommunicationPort::enableFoundPorts(bool enable)
{
    // Found entries outside 1..kMaxPortNumber are skipped rather than indexing past rbCOM.
    for (int i = 0; i < ports_.FoundPortCount; ++i) {
        const int n = ports_.FoundPorts[std::size_t(i)];
        if (n >= 1 && n <= kMaxPortNumber)
            rbCOM[std::size_t(n - 1)]->setEnabled(enable);
    }
}

void TCommunicationPort::cAutoSeachPortClick()
{
    // The change stands even if the window is then cancelled.
    ports_.AutoSeachPort = cAutoSeachPort->isChecked();
    // Rescans before enabling, so the buttons match the ports present now. The checked button is
    // left as it was.
    ScanPorts(line_, ports_);
    if (ports_.AutoSeachPort) {
        for (QRadioButton *b : rbCOM)
            b->setEnabled(false);
    } else {
        enableFoundPorts(true);
    }
}

void TCommunicationPort::OKBtnClick()
{
    // Stores the number of the last checked button. The group is exclusive, so at most one is
    // checked; with none checked, Port keeps its value. A disabled button can still be checked, so
    // the selection is stored even when the search is on.
    for (int n = 1; n <= kMaxPortNumber; ++n)
        if (rbCOM[std::size_t(n - 1)]->isChecked())
            ports_.Port = n;
    accept();
}

} // namespace vkt
