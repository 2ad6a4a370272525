/*
 * Holds three password windows and the character filter they share. TPasswordDlg turns a typed
 * access code into a service window through ServiceWindowForCode and hands the result to its
 * callback. TSetPasswordDlg stores an access password when CheckPassword raises no refusal.
 * TNewPasswordDlg asks for the radio password twice, stores it only if the two entries match, and
 * can then trigger a write to the radio. Every field comes from PasswordEdit, and every project
 * change goes through Project::edit with a named step, so each change is one undoable step.
 */
#include "password_dialogs.h"

#include "labels.h"
#include "localisation.h"
#include "message_dialogs.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

#include <optional>
#include <string>

namespace vkt {

namespace {

// ServiceWindowForCode compares a code with these whole and case-sensitively; any other text opens
// nothing.
constexpr std::string_view kAdjustmentCode = "pvzj73";
constexpr std::string_view kBandLimitsCode = "mqwhaze";
constexpr int kPasswordPointSize = 16;

// Leaves out of a typed or pasted text every character a password cannot
// hold (above U+00FF; the two halves of a character beyond the first
// 65536 too); the rest of the text stays, and the caret with it.
class PasswordCharFilter : public QValidator {
public:
    using QValidator::QValidator;
    // Works on UTF-16 code units. Each refused unit before the caret moves the caret back one
    // place: with four units, pos 3 and unit 1 refused, the result has three units and pos 2. It
    // always answers Acceptable, since the text is already cut down to allowed characters.
    State validate(QString &input, int &pos) const override
    {
        QString kept;
        kept.reserve(input.size());
        int caret = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (PasswordCharAllowed(input.at(i).unicode()))
                kept.append(input.at(i));
            else if (i < pos)
                --caret;
        }
        input = kept;
        pos = caret;
        return Acceptable;
    }
};

QLineEdit *PasswordEdit(QWidget *parent, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setValidator(new PasswordCharFilter(e));
    e->setObjectName("eInput");
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // '*'
    // Zero or below sets no limit, leaving QLineEdit's default maximum.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    QFont f = e->font();
    f.setPointSize(kPasswordPointSize);
    e->setFont(f);
    return e;
}

QPushButton *Button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    row->addStretch();
    return row;
}

// A field's text as the radio keeps it, one byte per character, converted
// as the command line converts its password options. The field's filter
// lets in no character that could fail.
std::optional<std::string> PasswordBytes(const QLineEdit *e)
{
    // An empty optional from the conversion is read by the callers as no code, or as no match.
    return PasswordBytesFromUtf8(e->text().toStdString());
}

} // namespace

ServiceWindow ServiceWindowForCode(std::string_view code)
{
    // Any unknown or empty code gives None.
    if (code == kAdjustmentCode)
        return ServiceWindow::Adjustment;
    if (code == kBandLimitsCode)
        return ServiceWindow::BandLimits;
    return ServiceWindow::None;
}

// ---- TPasswordDlg ------------------------------------------------------------

TPasswordDlg::TPasswordDlg(std::function<void(ServiceWindow)> open, QWidget *parent)
    : QDialog(parent), open_(std::move(open))
{
    setObjectName("TPasswordDlg");
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    eInput = PasswordEdit(this, 0); // an access code has no length limit
    OKBtn = Button(QString(), "OKBtn", this);
    OKBtn->setDefault(true);
    CancelBtn = Button(QString(), "CancelBtn", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(eInput);
    layout->addLayout(ButtonRow({OKBtn, CancelBtn}));
    connect(OKBtn, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TPasswordDlg::OKBtnClick()
{
    const std::optional<std::string> code = PasswordBytes(eInput);
    // A text that fails to convert also gives None, and the callback is still called with it.
    const ServiceWindow target = code ? ServiceWindowForCode(*code) : ServiceWindow::None;
    if (open_)
        open_(target);
    // The window closes whatever the code was, and shows no message of its own.
    accept();
}

// ---- TSetPasswordDlg ---------------------------------------------------------

TSetPasswordDlg::TSetPasswordDlg(Project &project, QWidget *parent) : QDialog(parent), project_(project)
{
    setObjectName("TSetPasswordDlg");
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    sPassword = new QLabel(MainText(183), this);
    sPassword->setObjectName("sPassword");
    eInput = PasswordEdit(this, kPasswordMaxLength);
    OKBtn = Button(MainText(153), "OKBtn", this);
    OKBtn->setDefault(true);
    CancelBtn = Button(MainText(154), "CancelBtn", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sPassword);
    layout->addWidget(eInput);
    layout->addLayout(ButtonRow({OKBtn, CancelBtn}));
    connect(OKBtn, &QPushButton::clicked, this, &TSetPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TSetPasswordDlg::OKBtnClick()
{
    const std::string text = eInput->text().toStdString();
    // The field's text is taken as UTF-8 and stored only when CheckPassword reports no refusal.
    // Otherwise the project is left unchanged; accept runs in both cases.
    if (CheckPassword(text) == PasswordRefusal::None)
        project_.edit(TextStepName(181),
                      [&](ProgramState &s) { AssignPassword(s.data, PasswordKind::Access, text); });
    accept();
}

// ---- TNewPasswordDlg ---------------------------------------------------------

TNewPasswordDlg::TNewPasswordDlg(Project &project, std::function<void()> writePassword, QWidget *parent)
    : QDialog(parent), project_(project), writePassword_(std::move(writePassword))
{
    setObjectName("TNewPasswordDlg");
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    sInput = new QLabel(MainText(182), this);
    sInput->setObjectName("sInput");
    eInput = PasswordEdit(this, kPasswordMaxLength);
    sSureInput = new QLabel(MainText(184), this);
    sSureInput->setObjectName("sSureInput");
    eSureInput = PasswordEdit(this, kPasswordMaxLength);
    eSureInput->setObjectName("eSureInput");
    cbWriteWithNewPD = new QCheckBox(MainText(227), this);
    cbWriteWithNewPD->setObjectName("cbWriteWithNewPD");
    // Only a stored value of 1 shows as ticked; any other value shows the box cleared.
    cbWriteWithNewPD->setChecked(project_.data().writeNewPassword == 1);
    // Stored as soon as it is ticked or cleared: leaving the box, by any
    // way, keeps what it shows.
    connect(cbWriteWithNewPD, &QCheckBox::toggled, this, [this](bool on) {
        project_.edit(TextStepName(227),
                      [on](ProgramState &s) { s.data.writeNewPassword = on ? 1 : 0; });
    });
    bWrite = Button(MainText(185), "bWrite", this);
    OKBtn = Button(MainText(153), "OKBtn", this);
    OKBtn->setDefault(true);
    CancelBtn = Button(MainText(154), "CancelBtn", this);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(sInput, 0, 0);
    grid->addWidget(eInput, 0, 1);
    grid->addWidget(sSureInput, 1, 0);
    grid->addWidget(eSureInput, 1, 1);
    layout->addLayout(grid);
    layout->addWidget(cbWriteWithNewPD);
    layout->addLayout(ButtonRow({bWrite, OKBtn, CancelBtn}));
    connect(bWrite, &QPushButton::clicked, this, &TNewPasswordDlg::bWriteClick);
    connect(OKBtn, &QPushButton::clicked, this, &TNewPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TNewPasswordDlg::takeMatching()
{
    // Both fields must convert and PasswordsMatch must accept the pair; otherwise a warning shows
    // and nothing is stored.
    const std::optional<std::string> first = PasswordBytes(eInput);
    const std::optional<std::string> second = PasswordBytes(eSureInput);
    if (!first || !second || !PasswordsMatch(*first, *second)) {
        TUserWarnDlg(MainText(186), this).exec();
        return false;
    }
    // What is stored is the first field's raw UTF-8 text, handed to AssignPassword as the radio
    // password.
    const std::string text = eInput->text().toStdString();
    project_.edit(TextStepName(182), [&](ProgramState &s) { AssignPassword(s.data, PasswordKind::Radio, text); });
    return true;
}

void TNewPasswordDlg::bWriteClick()
{
    // The write callback runs only after the matching password is in the project, so it writes the
    // new one.
    if (takeMatching() && writePassword_)
        writePassword_();
}

void TNewPasswordDlg::OKBtnClick()
{
    // The confirmation shows only when the password was stored; the window closes either way, and
    // after a mismatch the password is left unchanged.
    if (takeMatching())
        TUserWarnDlg(QStringLiteral("OK"), this).exec();
    accept();
}

} // namespace vkt
