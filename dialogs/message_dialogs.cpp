/*
 * Builds the program's small modal message windows: a one-button warning, two- and three-choice
 * questions, and a report with a summary line over a scrollable list. Shared helpers make a
 * centred, word-wrapped label at a given point size, buttons that do not become default on focus,
 * and a layout that puts the label above a centred row of buttons. The three-choice window ends
 * with its own Yes, No or Cancel codes passed to done, rather than with accept or reject.
 */
#include "message_dialogs.h"

#include "localisation.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vkt {

namespace {

QLabel *MessageLabel(const QString &text, int pointSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName("label");
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Only the size changes; family and style stay those the label inherits.
    QFont f = label->font();
    f.setPointSize(pointSize);
    label->setFont(f);
    return label;
}

QPushButton *Button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Without auto-default, a button does not take Enter merely because it has focus; only a
    // button given setDefault does.
    b->setAutoDefault(false);
    return b;
}

void Arrange(QDialog *dialog, QLabel *label, std::initializer_list<QPushButton *> buttons)
{
    auto *layout = new QVBoxLayout(dialog);
    // Stretch factor 1 gives the label any extra height when the window grows.
    layout->addWidget(label, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    // A stretch on each side keeps the buttons centred.
    row->addStretch();
    layout->addLayout(row);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

} // namespace

TUserWarnDlg::TUserWarnDlg(const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName("TUserWarnDlg");
    setModal(true);
    WarnDlgText = MessageLabel(text, 10, this);
    WarnDlgText->setObjectName("WarnDlgText");
    // A message that says what was seen and what to check runs to several
    // lines: the box grows wider and then downwards to show all of it; a
    // short one keeps the usual size.
    const int width = text.size() > 80 ? 360 : 260;
    WarnDlgText->setFixedSize(width, std::max(60, WarnDlgText->heightForWidth(width)));
    OKBtn = Button(Text(TextTable::Warn, 0), "OKBtn", this);
    CancelBtn = Button(MainText(154), "CancelBtn", this);
    // The Cancel button is made but hidden, so the warning shows OK alone.
    CancelBtn->hide();
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    Arrange(this, WarnDlgText, {OKBtn});
}

TMyWarnDlg_2::TMyWarnDlg_2(const QString &text, const QString &ok, const QString &cancel, QWidget *parent)
    : QDialog(parent)
{
    setObjectName("TMyWarnDlg_2");
    setModal(true);
    label = MessageLabel(text, 12, this);
    OKBtn = Button(ok, "OKBtn", this);
    CancelBtn = Button(cancel, "CancelBtn", this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    Arrange(this, label, {OKBtn, CancelBtn});
}

TMyWarnDlg_3::TMyWarnDlg_3(const QString &text, const QString &yes, const QString &no, const QString &cancel,
                           QWidget *parent)
    : QDialog(parent)
{
    setObjectName("TMyWarnDlg_3");
    setModal(true);
    label = MessageLabel(text, 10, this);
    label->setFixedWidth(290);
    OKBtn = Button(yes, "OKBtn", this);
    NoBtn = Button(no, "NoBtn", this);
    CancelBtn = Button(cancel, "CancelBtn", this);
    // exec then returns Yes, No or Cancel instead of Accepted or Rejected, letting a caller tell
    // all three apart.
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(Yes); });
    connect(NoBtn, &QPushButton::clicked, this, [this] { done(No); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Cancel); });
    Arrange(this, label, {OKBtn, NoBtn, CancelBtn});
}

TReportDlg::TReportDlg(const QString &title, const QStringList &lines, QWidget *parent) : QDialog(parent)
{
    setObjectName("TReportDlg");
    setModal(true);
    setWindowTitle(title);
    // The first line sums up; the others are one each for a row.
    label = MessageLabel(lines.value(0), 10, this);
    ReportText = new QPlainTextEdit(this);
    ReportText->setObjectName("ReportText");
    ReportText->setReadOnly(true);
    ReportText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The pane gets lines from the second on, and is hidden when there are none.
    ReportText->setPlainText(lines.mid(1).join(QLatin1Char('\n')));
    ReportText->setVisible(lines.size() > 1);
    OKBtn = Button(Text(TextTable::Warn, 0), "OKBtn", this);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(ReportText, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(OKBtn);
    row->addStretch();
    layout->addLayout(row);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Reports with a list get a larger window than a summary alone.
    resize(lines.size() > 1 ? QSize(640, 360) : QSize(360, 120));
}

} // namespace vkt
