/*
 * Builds the fixed-size batch window that fills a run of channels from start frequencies, a step,
 * and either an end channel or an end frequency, together with list choices passed on to
 * ApplyBatchSet. The four frequency fields keep their values in members. An event filter blocks
 * keys that cannot be part of a frequency, correctTyping trims each edit, and commitField parses
 * and limits the text when focus leaves the field or OK is pressed, then rewrites it in canonical
 * form. OK commits every enabled field and stays open on the first failure; otherwise it applies
 * all choices as one project edit and keeps the result in filled_. The chosen end mode lives in a
 * file-level flag, so the next window opens with the same mode.
 */
#include "batch_set_dialog.h"

#include "channel_edit.h"
#include "codecs.h"
#include "field_widgets.h"
#include "labels.h"
#include "localisation.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <string>

namespace vkt {

namespace {

// The end mode chosen last; kept for the run of the program so the window
// opens the next time the way it was left.
bool gEndByChannel = true;

// Longest text a frequency field keeps; a tenth character is taken off.
constexpr std::size_t kFieldMaxLength = 9;
// In the start fields the point may only become the fourth character.
constexpr int kStartPointPosition = 3;

// Geometry of the fixed window.
constexpr int kRowHeight = 22;
// Rows are 30 pixels apart and widgets 22 pixels high, so row r sits at y = 10 + 30r; for example,
// the sixth row (r = 5) is at y = 160.
constexpr int kRowPitch = 30;
constexpr int kTop = 10;
// The window has two columns of label and field pairs; the right column starts at x = 198, just
// past the left field's right edge at 95 + 95 = 190.
constexpr int kLeftLabelX = 8, kLeftLabelW = 85, kLeftFieldX = 95, kLeftFieldW = 95;
constexpr int kRightLabelX = 198, kRightLabelW = 126, kRightFieldX = 326, kRightFieldW = 90;

QLabel *Caption(QWidget *parent, const char *name, int text)
{
    auto *l = new QLabel(MainText(text), parent);
    l->setObjectName(name);
    return l;
}

// Items are added in the given order, and OK reads item indices, so this order fixes what each
// index means.
QComboBox *List(QWidget *parent, const char *name, std::initializer_list<int> texts)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    for (int n : texts)
        c->addItem(MainText(n));
    return c;
}

// Item i is channel i + 1, which OK converts back by adding 1.
QComboBox *ChannelList(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    for (int ch = 1; ch <= kChannelCount; ++ch)
        c->addItem(QString::number(ch));
    c->setMaxVisibleItems(16);
    return c;
}

// OK reads the tone list's text rather than its index, through ToneOrOff.
QComboBox *ToneList(QWidget *parent, const char *name)
{
    auto *c = new ToneBox(parent, false);
    c->setObjectName(name);
    c->setMaxVisibleItems(16);
    return c;
}

QLineEdit *FrequencyEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// Places a widget on a row of the grid layout at the fixed row height.
void Place(QWidget *w, int x, int row, int width)
{
    w->setGeometry(x, kTop + row * kRowPitch, width, kRowHeight);
}

// Any text that ParseToneText rejects stores the off tone.
Tone ToneOrOff(const QComboBox *box)
{
    // A text the tone parser rejects stores no tone, as "Off" typed would.
    return ParseToneText(box->currentText().toStdString()).value_or(Tone{0xFFFF, kToneOff});
}

} // namespace

TChBatchSetDlg::TChBatchSetDlg(Project &project, QWidget *parent)
    : QDialog(parent), project_(project), limits_(project.state().limits)
{
    setObjectName("TChBatchSetDlg");
    setModal(true);
    setWindowTitle(MainText(169));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The window cannot be resized, and every widget below is placed by absolute geometry.
    setFixedSize(425, 254);

    sChBatchFreqRx = Caption(this, "sChBatchFreqRx", 16);
    eChBatchFreqRx = FrequencyEdit(this, "eChBatchFreqRx");
    sChBatchFreqTx = Caption(this, "sChBatchFreqTx", 17);
    eChBatchFreqTx = FrequencyEdit(this, "eChBatchFreqTx");
    sChBatchSubDe = Caption(this, "sChBatchSubDe", 18);
    cbChBatchSubDe = ToneList(this, "cbChBatchSubDe");
    sChBatchSubEn = Caption(this, "sChBatchSubEn", 19);
    cbChBatchSubEn = ToneList(this, "cbChBatchSubEn");
    sChBatchPower = Caption(this, "sChBatchPower", 20);
    cbChBatchPower = List(this, "cbChBatchPower", {27, 192, 26});
    sChBatchBandwidth = Caption(this, "sChBatchBandwidth", 21);
    cbChBatchBandwidth = List(this, "cbChBatchBandwidth", {29, 28});
    sChBatchSCN = Caption(this, "sChBatchSCN", 22);
    cbChBatchSCN = List(this, "cbChBatchSCN", {31, 30});
    sChBatchBUS = Caption(this, "sChBatchBUS", 23);
    cbChBatchBUS = List(this, "cbChBatchBUS", {32, 34, 33});
    sChBatchScr = Caption(this, "sChBatchScr", 73);
    cbChBatchScr = List(this, "cbChBatchScr", {75, 124, 125, 126, 127, 128});
    sStartCh = Caption(this, "sStartCh", 170);
    cbStartCh = ChannelList(this, "cbStartCh");
    sEndCh = Caption(this, "sEndCh", 171);
    // The plain end-channel caption stays hidden; the radio button carrying the same text is shown
    // in its place.
    sEndCh->hide();
    rbEndCh = new QRadioButton(MainText(171), this);
    rbEndCh->setObjectName("rbEndCh");
    cbEndCh = ChannelList(this, "cbEndCh");
    rbEndFreq = new QRadioButton(MainText(219), this);
    rbEndFreq->setObjectName("rbEndFreq");
    eEndFreq = FrequencyEdit(this, "eEndFreq");
    sStep = Caption(this, "sStep", 173);
    eStep = FrequencyEdit(this, "eStep");
    OKBtn = new QPushButton(MainText(153), this);
    OKBtn->setObjectName("OKBtn");
    CancelBtn = new QPushButton(MainText(154), this);
    CancelBtn->setObjectName("CancelBtn");

    // The left column takes seven pairs and the right column six, each starting at row 0 and
    // moving down one row per pair.
    int row = 0;
    for (auto [label, field] : {std::pair<QWidget *, QWidget *>{sChBatchFreqRx, eChBatchFreqRx},
                                {sChBatchFreqTx, eChBatchFreqTx},
                                {sChBatchSubDe, cbChBatchSubDe},
                                {sChBatchSubEn, cbChBatchSubEn},
                                {sChBatchPower, cbChBatchPower},
                                {sChBatchBandwidth, cbChBatchBandwidth},
                                {sChBatchSCN, cbChBatchSCN}}) {
        Place(label, kLeftLabelX, row, kLeftLabelW);
        Place(field, kLeftFieldX, row, kLeftFieldW);
        ++row;
    }
    row = 0;
    for (auto [label, field] : {std::pair<QWidget *, QWidget *>{sChBatchBUS, cbChBatchBUS},
                                {sChBatchScr, cbChBatchScr},
                                {sStartCh, cbStartCh},
                                {rbEndCh, cbEndCh},
                                {rbEndFreq, eEndFreq},
                                {sStep, eStep}}) {
        Place(label, kRightLabelX, row, kRightLabelW);
        Place(field, kRightFieldX, row, kRightFieldW);
        ++row;
    }
    sEndCh->setGeometry(rbEndCh->geometry());
    // The buttons sit under the right column, and Cancel's right edge (336 + 80 = 416) lines up
    // with the right field column's edge (326 + 90).
    OKBtn->setGeometry(246, 216, 80, 28);
    CancelBtn->setGeometry(336, 216, 80, 28);

    // The scrambling row is shown only when the data asks for it; when it is hidden, OK sends
    // index 0 instead of the list's choice.
    const bool scrambling = project_.data().showScrambling != 0;
    sChBatchScr->setVisible(scrambling);
    cbChBatchScr->setVisible(scrambling);

    // Initial values.
    startRx_ = limits_.vhfRxMin;
    startTx_ = limits_.vhfTxMin;
    endFreq_ = limits_.vhfRxMin;
    step_ = 0;
    // Each field shows its stored value in its own format, gets the key and focus filter, and is
    // corrected after every user edit. textEdited, unlike textChanged, does not fire for the
    // dialog's own setText calls, so a correction does not trigger itself again.
    for (Field f : {Field::Rx, Field::Tx, Field::EndFreq, Field::Step}) {
        QLineEdit *e = editOf(f);
        e->setText(textFor(f, valueOf(f)));
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, f] { correctTyping(f); });
    }
    // The default choices are list indices, whose meaning comes from the text order given to List
    // above.
    cbChBatchSubDe->setCurrentIndex(0);
    cbChBatchSubEn->setCurrentIndex(0);
    cbChBatchPower->setCurrentIndex(2);
    cbChBatchBandwidth->setCurrentIndex(1);
    cbChBatchSCN->setCurrentIndex(1);
    cbChBatchBUS->setCurrentIndex(0);
    cbChBatchScr->setCurrentIndex(0);
    cbStartCh->setCurrentIndex(0);
    cbEndCh->setCurrentIndex(0);

    // Only the button that turns on acts, so the other button turning off runs no handler.
    connect(rbEndCh, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbEndChClick();
    });
    connect(rbEndFreq, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbEndFreqClick();
    });
    // The remembered end mode decides which button starts checked, and the click handler sets
    // which of the end channel and the end frequency is enabled.
    if (gEndByChannel) {
        rbEndCh->setChecked(true);
        rbEndChClick();
    } else {
        rbEndFreq->setChecked(true);
        rbEndFreqClick();
    }

    // A mouse click on the buttons leaves the focus where it is: OK runs
    // the conversion of the field being edited itself, and Cancel does not
    // complain about a half-typed value it is going to drop anyway.
    OKBtn->setFocusPolicy(Qt::TabFocus);
    CancelBtn->setFocusPolicy(Qt::TabFocus);
    // OK is the default button, so Enter in a field presses it, and OK then commits the fields
    // itself.
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &TChBatchSetDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TChBatchSetDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *s = screen()) {
        // The frame geometry, title bar included, is centred on the screen's available area each
        // time the window is shown.
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

// Also records the mode for the next window; in this mode only the end channel can be changed.
void TChBatchSetDlg::rbEndChClick()
{
    gEndByChannel = true;
    cbEndCh->setEnabled(true);
    eEndFreq->setEnabled(false);
}

void TChBatchSetDlg::rbEndFreqClick()
{
    gEndByChannel = false;
    cbEndCh->setEnabled(false);
    eEndFreq->setEnabled(true);
}

// Step falls out of the switch, so every path returns a field.
QLineEdit *TChBatchSetDlg::editOf(Field f) const
{
    switch (f) {
    case Field::Rx: return eChBatchFreqRx;
    case Field::Tx: return eChBatchFreqTx;
    case Field::EndFreq: return eEndFreq;
    case Field::Step: break;
    }
    return eStep;
}

// Returns a reference, so assigning to the result stores the field's value.
std::uint32_t &TChBatchSetDlg::valueOf(Field f)
{
    switch (f) {
    case Field::Rx: return startRx_;
    case Field::Tx: return startTx_;
    case Field::EndFreq: return endFreq_;
    case Field::Step: break;
    }
    return step_;
}

// The step is shown as an offset text, and the other three fields as channel frequencies.
QString TChBatchSetDlg::textFor(Field f, std::uint32_t hz) const
{
    return QString::fromStdString(f == Field::Step ? OffsetFreqText(hz) : ChannelFreqText(hz));
}

bool TChBatchSetDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Events for any widget other than the four frequency fields go to the base filter unchanged.
    Field f;
    if (watched == eChBatchFreqRx)
        f = Field::Rx;
    else if (watched == eChBatchFreqTx)
        f = Field::Tx;
    else if (watched == eEndFreq)
        f = Field::EndFreq;
    else if (watched == eStep)
        f = Field::Step;
    else
        return QDialog::eventFilter(watched, event);
    QLineEdit *edit = editOf(f);

    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shortcuts (select all, copy, paste, undo) are control keys.
        const Qt::KeyboardModifiers mods = key->modifiers();
        // Ctrl or Meta without Alt passes straight through, so shortcuts such as select all and
        // paste reach the field; a combination that includes Alt is checked as typing.
        if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier))
            return QDialog::eventFilter(watched, event);
        // Every character of the key's text must pass the frequency key check, and a single
        // failing character swallows the whole key press.
        for (QChar c : key->text()) {
            if (!FrequencyKeyPasses(c.unicode()))
                return true;
            // In the receive and transmit fields a point is accepted only at position 3, as in
            // 145.500 after typing 145. A selection is measured from its start, because typing
            // replaces it.
            if (c == QLatin1Char('.') && (f == Field::Rx || f == Field::Tx)) {
                const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
                if (at != kStartPointPosition)
                    return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the field converts it. A context menu or another window
        // taking the focus for a while is not leaving it.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // The text is captured before commitField, which resets the field on failure, so the
            // warning shows what was typed.
            const QString typed = edit->text();
            if (!commitField(f)) {
                // Told after the focus change is done, so the warning does
                // not cut into the click that moved the focus.
                QTimer::singleShot(0, this, [this, typed] { ShowFrequencyError(this, typed); });
            }
        }
    }
    // Only rejected keys are consumed; every other event, including the focus-out after a commit,
    // still reaches the field.
    return QDialog::eventFilter(watched, event);
}

void TChBatchSetDlg::correctTyping(Field f)
{
    QLineEdit *edit = editOf(f);
    std::string text = edit->text().toStdString();
    // The receive and transmit fields only lose the characters past the ninth; the end frequency
    // and the step go through CorrectFrequencyText with the same limit.
    if (f == Field::Rx || f == Field::Tx) {
        while (text.size() > kFieldMaxLength)
            text.pop_back();
    } else {
        text = CorrectFrequencyText(std::move(text), kFieldMaxLength);
    }
    const QString corrected = QString::fromStdString(text);
    // setText runs only when the text changed, and the cursor keeps its position clamped to the
    // new length; for example, typing a tenth character with the cursor at 10 leaves it at 9.
    if (corrected != edit->text()) {
        const int pos = edit->cursorPosition();
        edit->setText(corrected);
        edit->setCursorPosition(std::min<int>(pos, int(corrected.size())));
    }
}

// Parses the field with ParseMHzText, limits the value to the band or step rules, and writes the
// canonical text back. An empty field stores 0 after the same limiting. Text that does not parse
// puts back the text of the last good value and returns false, leaving that value unchanged.
bool TChBatchSetDlg::commitField(Field f)
{
    QLineEdit *edit = editOf(f);
    const std::string text = edit->text().toStdString();
    std::uint32_t hz = 0;
    if (!text.empty()) {
        const auto parsed = ParseMHzText(text);
        if (!parsed) {
            edit->setText(textFor(f, valueOf(f)));
            return false;
        }
        hz = *parsed;
    }
    switch (f) {
    case Field::Rx:
    // The receive and end frequencies are limited the same way; the transmit frequency is limited
    // with the other flag.
    case Field::EndFreq: hz = LimitToBand(hz, false, limits_); break;
    case Field::Tx: hz = LimitToBand(hz, true, limits_); break;
    case Field::Step: hz = LimitStep(hz); break;
    }
    valueOf(f) = hz;
    edit->setText(textFor(f, hz));
    return true;
}

void TChBatchSetDlg::OKBtnClick()
{
    // A value typed and OK'd straight away counts: convert the fields
    // first, and stay open on one that is not a frequency.
    for (Field f : {Field::Rx, Field::Tx, Field::EndFreq, Field::Step}) {
        QLineEdit *edit = editOf(f);
        if (!edit->isEnabled())
            continue; // the end frequency of the end-channel mode is not used
        const QString typed = edit->text();
        // The first failing field is reported and focused and the window stays open, so the fields
        // after it are not committed.
        if (!commitField(f)) {
            ShowFrequencyError(this, typed);
            edit->setFocus();
            return;
        }
    }

    BatchSetParams p;
    p.startRx = startRx_;
    p.startTx = startTx_;
    p.endFreq = endFreq_;
    p.step = step_;
    p.endByChannel = rbEndCh->isChecked();
    // Channel list indices become channel numbers by adding 1. Wide and scan-add are on when index
    // 1 is chosen, while power, busy and scrambling pass their raw list index.
    p.startChannel = cbStartCh->currentIndex() + 1;
    p.endChannel = cbEndCh->currentIndex() + 1;
    p.decode = ToneOrOff(cbChBatchSubDe);
    p.encode = ToneOrOff(cbChBatchSubEn);
    p.powerIndex = cbChBatchPower->currentIndex();
    p.wide = cbChBatchBandwidth->currentIndex() == 1;
    p.scanAdd = cbChBatchSCN->currentIndex() == 1;
    p.busyIndex = cbChBatchBUS->currentIndex();
    p.scramblingIndex = project_.data().showScrambling != 0 ? cbChBatchScr->currentIndex() : 0;
    // The whole batch is one named project edit; whatever ApplyBatchSet returns is kept in filled_
    // before the window closes as accepted.
    filled_ = project_.edit(TextStepName(kTextBatchSetStep),
                            [&](ProgramState &s) { return ApplyBatchSet(s.data, limits_, p); });
    accept();
}

} // namespace vkt
