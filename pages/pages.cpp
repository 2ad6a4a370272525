/*
 * Builds the options page: two VFO groups, a two-column block of function lists, a grid of
 * switches, the auto-connect group and the power-on display group, all placed in one grid inside a
 * scroll area. Every bound control is created and later looked up by name through the FieldBinder,
 * which also loads, stores, retranslates and reports which project changes touch the page; most of
 * the page's own methods forward to it. The two signal-system lists are connected so that a change
 * is stored as soon as it happens. The scrambling lists are shown or hidden from a flag in the
 * session's data.
 */
#include "pages.h"

#include "app_session.h"
#include "codecs.h"
#include "gbk_text.h"
#include "localisation.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vkt {

// ---- options page --------------------------------------------------------

namespace {

// Main-table texts of the page's own captions.
constexpr int kTextOptionsCaption = 35;    // "Optional Features"
constexpr int kTextFrequencyTitle = 36;    // "Frequency Mode Information"
constexpr int kTextLogo = 168;             // "LOGO"

// Returns a named group box owned by parent; no title is set here.
QGroupBox *Group(QWidget *parent, const char *name)
{
    auto *g = new QGroupBox(parent);
    g->setObjectName(name);
    return g;
}

// The fixed width of 28 keeps the "..." button narrow instead of letting the layout stretch it
// across its cell.
QPushButton *MoreButton(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(name);
    b->setFixedWidth(28);
    return b;
}

// The letter is a Latin-1 literal in bold; retranslate does not change it.
QLabel *VfoTitle(QWidget *parent, const char *name, const char *text)
{
    auto *l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// Order matters here: control() finds only what the binder has already made, so the switch,
// password and logo lookups come after the calls that add those controls.
OptionsPage::OptionsPage(AppSession &session, QWidget *parent)
    : EditorPage(session, parent), fields_(new FieldBinder(session, this))
{
    setObjectName("OptionsPage");
    FieldBinder &f = *fields_;
    // Each group gets its own grid, with a vertical spacing of 3 to keep the long columns of lists
    // compact.
    auto grid = [](QGroupBox *box) {
        auto *g = new QGridLayout(box);
        g->setVerticalSpacing(3);
        return g;
    };

    // The two VFO groups, each headed by its letter.
    auto vfo = [&](const char *name, QLabel *&title, const char *titleName, const char *letter,
                   std::initializer_list<std::string_view> rows) {
        QGroupBox *box = Group(this, name);
        title = VfoTitle(box, titleName, letter);
        QGridLayout *g = grid(box);
        // The letter spans two columns of row 0, centred above the rows the binder adds.
        g->addWidget(title, 0, 0, 1, 2, Qt::AlignHCenter);
        f.addRows(g, rows, 0, 1);
        return box;
    };
    // Group A's step list is named cbStep, without the _A suffix that B's cbStep_B carries; the
    // binder finds controls by these exact names.
    GroupBox1 = vfo("GroupBox1", sTitle_A, "sTitle_A", "A",
                    {"eFr_Freq_A", "cbFr_SubaudioDe_A", "cbFr_SubaudioEn_A", "cbFr_Power_A", "cbFr_Bandwidth_A",
                     "cbFr_BUS_A", "cbFr_OffsetDir_A", "eFr_Offset_A", "cbScrFreq_A", "cbFr_SignalSys_A",
                     "cbFr_SignalNo_A", "cbStep", "cbMODE_A"});
    GroupBox2 = vfo("GroupBox2", sTitle_B, "sTitle_B", "B",
                    {"eFr_Freq_B", "cbFr_SubaudioDe_B", "cbFr_SubaudioEn_B", "cbFr_Power_B", "cbFr_Bandwidth_B",
                     "cbFr_BUS_B", "cbFr_OffsetDir_B", "eFr_Offset_B", "cbScrFreq_B", "cbFr_SignalSys_B",
                     "cbFr_SignalNo_B", "cbStep_B", "cbMODE_B"});

    // Functions, in two columns.
    GroupBox3 = Group(this, "GroupBox3");
    QGridLayout *fn = grid(GroupBox3);
    f.addRows(fn, {"cbSQL", "cbVOX", "cbVOX_DELAY", "cbTOT", "cbTOA", "cbDoubleWatch", "cbMEM", "cb1750Hz",
                   "cbSCAN", "cbPriScan", "cbBackLight", "cbKeyLock"});
    // The extra argument 2 places the second list in the same grid beside the first, giving the
    // two columns.
    f.addRows(fn, {"cbCAL", "cbROG", "cbAPO", "cbSaving", "cbWaitColor", "cbTxColor", "cbRxColor", "cbAlarmBeep",
                   "cbLanguage", "cbAlarmMode", "cbAlarmCode", "cbRxAlarm"},
              2);
    fn->setColumnMinimumWidth(1, 90);
    fn->setHorizontalSpacing(8);

    // Switches, three to a row; two of them with a control beside.
    GroupBox4 = Group(this, "GroupBox4");
    QGridLayout *sw = grid(GroupBox4);
    Button1 = MoreButton(GroupBox4, "Button1");
    static constexpr std::string_view kSwitches[] = {"cBeep", "cNAM", "cAutoOffset", "cFMR", "cWhisper",
                                                     "cScreensaver", "cPasswordFun", "cMenuOnOff", "cLanguageLock"};
    // Switch i goes to row i / 3, column i % 3; for example cFMR (i = 3) lands in row 1, column 0.
    // The bound 9 must match the entries of kSwitches.
    for (int i = 0; i < 9; ++i) {
        auto *cell = new QHBoxLayout;
        cell->addWidget(f.add(kSwitches[i], GroupBox4));
        // The companion controls are attached by matching the name, so renaming an entry in
        // kSwitches drops its companion from the layout.
        if (kSwitches[i] == "cAutoOffset")
            cell->addWidget(Button1);
        if (kSwitches[i] == "cPasswordFun")
            cell->addWidget(f.add("ePasswordEdit", GroupBox4));
        // The stretch keeps each cell's widgets packed to the left.
        cell->addStretch();
        sw->addLayout(cell, i / 3, i % 3);
    }
    // The password field exists only once the loop has added it, so this lookup must follow the
    // loop.
    control("ePasswordEdit")->setFixedWidth(70);
    // The "..." button of the offset table follows its check box in the
    // tab order, as it does on the screen.
    QWidget::setTabOrder(control("cAutoOffset"), Button1);

    gbAutoConnect = Group(this, "gbAutoConnect");
    f.addRows(grid(gbAutoConnect),
              {"cAutoConnect", "cbAutoConnect_Pos", "cbMasterTxPeriod", "cbSlaveTimeout", "cbSlaveAlarmPeriod"});

    // The power-on display.
    gbLogo = Group(this, "gbLogo");
    QGridLayout *logo = grid(gbLogo);
    f.addRows(logo, {"rLogo_off", "rWelcome_chs", "rWelcome_eng", "rWelcome_define", "eLogo"});
    bOpenMsgDefind = MoreButton(gbLogo, "bOpenMsgDefind");
    logo->addWidget(bOpenMsgDefind, 3, 2, Qt::AlignLeft);
    static constexpr std::string_view kLogoButtons[] = {"rLogo_off", "rWelcome_chs", "rWelcome_eng",
                                                        "rWelcome_define"};
    // The cast is static, so each name in kLogoButtons must be bound to a radio button.
    for (std::size_t i = 0; i < logoButtons.size(); ++i)
        logoButtons[i] = static_cast<QRadioButton *>(control(kLogoButtons[i]));

    // Controls that hold their values but are never shown.
    for (std::string_view hidden :
         {"cbSquelchMode", "cbBackLightTime", "cCW", "cCompandor", "cSaving", "cScrambling", "cbScrFreq", "cDeviceLock"})
        f.add(hidden, this);
    // Hidden, yet retranslate still sets its text.
    sFr_Title = new QLabel(this);
    sFr_Title->setObjectName("sFr_Title");
    sFr_Title->hide();
    // This needs cbScrFreq_A and cbScrFreq_B and their labels, which exist only once the VFO
    // groups are built.
    showScramblingOption();

    // Controls that depend on each other.
    connect(static_cast<QComboBox *>(control("cbFr_SignalSys_A")), &QComboBox::currentIndexChanged, this,
            &OptionsPage::cbFr_SignalSys_AChange);
    connect(static_cast<QComboBox *>(control("cbFr_SignalSys_B")), &QComboBox::currentIndexChanged, this,
            &OptionsPage::cbFr_SignalSys_BChange);

    auto *content = new QWidget;
    auto *layout = new QGridLayout(content);
    // Row 0 holds VFO A, VFO B and the functions across columns 2 to 3. Row 1 holds the switches
    // across columns 0 to 1, then auto-connect and the logo group. The stretch on the empty column
    // 4 and row 2 takes the spare space, so the groups stay packed at the top left.
    layout->addWidget(GroupBox1, 0, 0, Qt::AlignTop);
    layout->addWidget(GroupBox2, 0, 1, Qt::AlignTop);
    layout->addWidget(GroupBox3, 0, 2, 1, 2, Qt::AlignTop);
    layout->addWidget(GroupBox4, 1, 0, 1, 2);
    layout->addWidget(gbAutoConnect, 1, 2);
    layout->addWidget(gbLogo, 1, 3);
    layout->setColumnStretch(4, 1);
    layout->setRowStretch(2, 1);
    // A small screen or long texts scroll rather than cut anything off.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName("OptionsScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget lets the content widen with the viewport and scroll only when it cannot
    // fit.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto *outer = new QVBoxLayout(this);
    // Zero margins let the scroll area fill the whole page.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

QString OptionsPage::caption() const { return MainText(kTextOptionsCaption); }

QWidget *OptionsPage::control(std::string_view name) const { return fields_->control(name); }

void OptionsPage::showScramblingOption()
{
    // Any non-zero flag shows both scrambling lists and their labels, and zero hides them.
    const bool shown = session_.state().data.showScrambling != 0;
    for (std::string_view name : {"cbScrFreq_A", "cbScrFreq_B"}) {
        control(name)->setVisible(shown);
        fields_->label(name)->setVisible(shown);
    }
}

void OptionsPage::retranslate()
{
    sFr_Title->setText(MainText(kTextFrequencyTitle));
    gbLogo->setTitle(MainText(kTextLogo));
    fields_->retranslate();
}

void OptionsPage::load()
{
    // Loading selects the systems with signals blocked; the number lists
    // follow the stored systems as they load.
    fields_->load();
}

void OptionsPage::signalSystemChanged(std::string_view system)
{
    // The number shares the system's byte: the step shows it anew, its
    // list rebuilt for the new system.
    fields_->store(system);
}

void OptionsPage::cbFr_SignalSys_AChange() { signalSystemChanged("cbFr_SignalSys_A"); }
void OptionsPage::cbFr_SignalSys_BChange() { signalSystemChanged("cbFr_SignalSys_B"); }

void OptionsPage::changed(const ProjectChange &change) { fields_->changed(change); }

void OptionsPage::commitEdits() { fields_->storeEdited(); }

// True when the change reaches a bound field, the repeater-offset table or its bits, or the
// message lines.
bool OptionsPage::showChange(const ProjectChange &change)
{
    // The controls, and the repeater-offset table and message lines of its
    // two windows.
    const RadioData &d = session_.state().data;
    return fields_->touches(change) || change.touches(d.offsetTable, d) || change.touches(d.offsetTableBits, d) ||
           change.touches(d.messageLines, d);
}

} // namespace vkt
