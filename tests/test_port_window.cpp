// The windows that help when the radio does not answer: the Port window's
// list of ports (each numbered port with its device, whether it is free,
// and what the system says of it) and the message box that says what was
// seen, in every language.
#include "communication_port.h"
#include "exchange_texts.h"
#include "localisation.h"
#include "message_dialogs.h"
#include "serial_port_qt.h"

#include <QLabel>
#include <QTextLayout>

#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace vkt {
namespace {

// Tests the port window and the failure message box in each of three languages. The fixture opens
// a pseudo-terminal so that its slave path can stand beside a path that does not exist. The port
// map numbers the two paths COM1 and COM2 in the order given, and the window's rows and radio
// buttons are checked against that order. The message test joins the exchange text to each failure
// cause's text and measures the warning label with a word-wrapping layout.
class PortWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The master side stays open until TearDown, so the slave path stays a real device for the
        // whole test.
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(master, 0);
        // The slave path from ptsname can only be opened once grantpt and unlockpt have succeeded,
        // so both are asserted before it is read.
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        pty = QString::fromLocal8Bit(::ptsname(master));
    }
    void TearDown() override
    {
        ::close(master);
        // The language is kept by a shared singleton, so each test sets it back to English for the
        // tests that run after it.
        TAppLang::instance().fSetLangType(TAppLang::English);
    }
    int master = -1;
    QString pty;
};

TEST_F(PortWindowTest, ListsEachPortsDeviceAndState)
{
    const QString missing = QStringLiteral("/dev/vkt410-no-such-device");
    for (std::uint8_t lang : {TAppLang::English, TAppLang::Simplified, TAppLang::Traditional}) {
        SCOPED_TRACE(int(lang));
        TAppLang::instance().fSetLangType(lang);
        QtSerialLine line(PortMap::FromDevices({pty, missing}));
        PortSelection ports;
        ports.AutoSeachPort = false;
        // The callback gives the window the device path of a port number, read from the same map
        // the line uses.
        TCommunicationPort window(ports, line, [&line](int n) { return line.portMap().device(n); });

        QTreeWidget *list = window.PortList;
        EXPECT_EQ(list->headerItem()->text(1), MainText(kTextPortColumnDevice));
        EXPECT_EQ(list->headerItem()->text(5), MainText(kTextPortColumnIds));
        ASSERT_EQ(list->topLevelItemCount(), 2);
        const QTreeWidgetItem *present = list->topLevelItem(0);
        EXPECT_EQ(present->text(0), "COM1");
        EXPECT_EQ(present->text(1), pty);
        EXPECT_EQ(present->text(2), MainText(kTextPortFree));
        EXPECT_TRUE(present->text(5).isEmpty()) << "a pseudo-terminal has no USB numbers";
        const QTreeWidgetItem *absent = list->topLevelItem(1);
        EXPECT_EQ(absent->text(0), "COM2");
        EXPECT_EQ(absent->text(1), missing);
        EXPECT_EQ(absent->text(2), MainText(kTextPortUnavailable));
        EXPECT_NE(window.rbCOM[0]->toolTip().indexOf(pty), -1);
        EXPECT_TRUE(window.rbCOM[0]->isEnabled());
        // Only the port whose device exists can be chosen; the radio button for the missing path
        // stays disabled.
        EXPECT_FALSE(window.rbCOM[1]->isEnabled());
    }
}

// Every "Communication False" with its second line is shown whole: every
// line within the label's width and all of them within its height.
TEST(CommunicationFalseMessage, ShowsTheWholeTextInEveryLanguage)
{
    const FailureCause causes[] = {FailureCause::NoPort,      FailureCause::PortMissing, FailureCause::PortBusy,
                                   FailureCause::PortDenied,  FailureCause::PortRefused, FailureCause::NoAnswer,
                                   FailureCause::NotThisRadio, FailureCause::ContactLost};
    for (std::uint8_t lang : {TAppLang::English, TAppLang::Simplified, TAppLang::Traditional}) {
        TAppLang::instance().fSetLangType(lang);
        for (FailureCause cause : causes) {
            const QString text = Text(TextTable::Exchange, 2) + QLatin1Char('\n') + FailureCauseText(cause);
            TUserWarnDlg box(text);
            const QLabel *label = box.findChild<QLabel *>("WarnDlgText");
            ASSERT_TRUE(label);
            const QRect room = label->contentsRect();
            QTextLayout layout(label->text(), label->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            qreal widest = 0;
            layout.beginLayout();
            // Each line is wrapped at the label's content width. A single word wider than that
            // width still gives a line whose natural width is larger, and the check below catches
            // it.
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(room.width());
                widest = std::max(widest, line.naturalTextWidth());
            }
            layout.endLayout();
            EXPECT_LE(widest, room.width()) << text.toStdString();
            // The height the label needs at its current width must fit the height it was given, so
            // no wrapped line is cut off.
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << text.toStdString();
        }
    }
    // This plain test has no TearDown, so it sets the language back to English itself.
    TAppLang::instance().fSetLangType(TAppLang::English);
}

} // namespace
} // namespace vkt
