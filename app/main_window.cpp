#include "main_window.h"

#include "about_dialog.h"
#include "adjustment_dialog.h"
#include "auto_offset_dialog.h"
#include "band_set_dialog.h"
#include "batch_set_dialog.h"
#include "channel_csv.h"
#include "channel_csv_texts.h"
#include "channel_list_print.h"
#include "codecs.h"
#include "communication_port.h"
#include "backups_dialog.h"
#include "backups.h"
#include "compare_dialog.h"
#include "dtmf_page.h"
#include "fm_page.h"
#include "gbk_text.h"
#include "labels.h"
#include "message_dialogs.h"
#include "open_msg_dialog.h"
#include "password_dialogs.h"
#include "pages.h"
#include "program_dialog.h"
#include "read_backup.h"
#include "write_several_dialog.h"
#include "project_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
#include "icons/new.xpm"
#include "icons/open.xpm"
#include "icons/read.xpm"
#include "icons/save.xpm"
#include "icons/write.xpm"
} // namespace

namespace vkt {

namespace {

constexpr int kTextUndo = 409; // "&Undo"
constexpr int kTextRedo = 410; // "Re&do"
constexpr int kTextCompareMenu = 540; // "&Compare with file..."
constexpr int kTextCannotOpen = 362;  // "%1" could not be opened: %2
constexpr int kTextRadioImages = 549; // Radio images
constexpr int kTextBackupsMenu = 630;  // "&Backups..."
constexpr int kTextOpenBackupStep = 631; // "Open backup"
constexpr int kTextBrokenWrite = 645;  // "The write broke off after %1 blocks: ..."
constexpr int kTextLatestBackup = 646; // "The latest backup in the backups folder is %1 ..."
constexpr int kTextNoBackup = 647;     // "No backup of a radio read was found in ..."
constexpr int kTextWriteAgainHint = 648; // "Write again to finish it; ..."
constexpr int kTextWriteAgain = 649;   // "&Write again"
constexpr int kTextClose = 650;        // "&Close"
constexpr int kTextWriteSeveralMenu = 690; // "Write to &several radios..."

// One step of the project as a command of the menu's undo stack. The step
// is done already when it is pushed; later the command takes it back and
// does it again through the document. It keeps the step's name, which does
// not depend on the language, and reads it in the language of the moment.
class ProjectStep : public QUndoCommand {
public:
    ProjectStep(Project &project, std::string_view name)
        : QUndoCommand(StepLabel(name)), project_(project), name_(name)
    {
    }
    // Reads the name anew (after a language switch).
    void retext() { setText(StepLabel(name_)); }
    void undo() override { project_.undo(); }
    void redo() override
    {
        if (done_)
            project_.redo();
        done_ = true;
    }

private:
    Project &project_;
    std::string name_;
    bool done_ = false;
};

QString ChooseFile(QWidget *parent, bool save, const QString &title, const QString &filter, const QString &suffix,
                   const QString &start = QString())
{
    QFileDialog dialog(parent, title, QString(), filter);
    if (!start.isEmpty())
        dialog.selectFile(start);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace

TForm1::TForm1(AppSession &session, std::string configPath, QWidget *parent)
    : QMainWindow(parent), session_(session), configPath_(std::move(configPath))
{
    setObjectName("TForm1");
    resize(1051, 671);
    const QString projects = QStringLiteral("Dorvi File(*.Dvf)");
    const QString lists = QStringLiteral("CSV (*.csv);;* (*)");
    chooseOpenFile = [this, projects] { return ChooseFile(this, false, MainText(150), projects, "Dvf"); };
    // Save starts at the project's own file.
    chooseSaveFile = [this, projects] {
        return ChooseFile(this, true, MainText(151), projects, "Dvf", projectPath_);
    };
    chooseCompareFile = [this, projects] {
        return ChooseFile(this, false, PlainMainText(kTextCompareMenu).remove(QStringLiteral("...")),
                          projects + QStringLiteral(";;%1 (*.img *.bin);;* (*)").arg(MainText(kTextRadioImages)),
                          "Dvf");
    };
    openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    chooseCsvOpenFile = [this, lists] { return ChooseFile(this, false, MainText(371), lists, "csv"); };
    chooseCsvSaveFile = [this, lists] { return ChooseFile(this, true, MainText(405), lists, "csv"); };

    auto *central = new QWidget(this);
    bHide = new QPushButton(central);
    bHide->setObjectName("bHide");
    bHide->setFocusPolicy(Qt::StrongFocus);
    bHide->setFlat(true);
    PageControl = new QTabWidget(central);
    PageControl->setObjectName("PageControl");
    channelPage = new ChannelPage(session_, PageControl);
    optionsPage = new OptionsPage(session_, PageControl);
    dtmfPage = new DtmfEditPage(session_, PageControl);
    pages_ = {channelPage, optionsPage, dtmfPage, new TwoTonePage(session_, PageControl),
              new FiveTonePage(session_, PageControl), new FmPage(session_, PageControl)};
    for (EditorPage *p : pages_)
        PageControl->addTab(p, QString());
    // Ctrl+PgDown and Ctrl+PgUp go to the next and the previous page wherever
    // the focus is (the tab widget's own Ctrl+Tab does not reach it from
    // every control: a grid takes the key for itself); the page's tab then
    // has the focus, so a screen reader says which page it is.
    for (const auto &[key, step] : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            const int n = PageControl->count();
            PageControl->setCurrentIndex((PageControl->currentIndex() + step + n) % n);
            PageControl->tabBar()->setFocus(Qt::ShortcutFocusReason);
        });
    }
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(PageControl);
    setCentralWidget(central);

    buildMenus();
    buildToolBar();
    buildRecentFiles();
    buildWriteSeveral();
    connect(channelPage->bChBatchSet, &QPushButton::clicked, this, &TForm1::bChBatchSetClick);
    connect(optionsPage->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(optionsPage->bOpenMsgDefind, &QPushButton::clicked, this, &TForm1::bOpenMsgDefindClick);
    // Enter in the options page's text fields ends the edit as the hidden
    // button does.
    session_.endEdit = [this] { focusHide(); };
    statusPanel0 = new QLabel(this);
    statusPanel0->setObjectName("statusPanel0");
    statusPanel0->setFixedWidth(300);
    statusPanel1 = new QLabel(this);
    statusPanel1->setObjectName("statusPanel1");
    statusBar()->addWidget(statusPanel0);
    statusBar()->addWidget(statusPanel1, 1);

    projectObserver_ = session_.project.observe([this](const ProjectChange &c) { projectChanged(c); });
    startUp();
}

// The translator of Qt's texts leaves the application as it is destroyed.
TForm1::~TForm1()
{
    session_.project.unobserve(projectObserver_);
    // The stack empties itself as it goes, after the menu's actions.
    disconnect(undoStack, nullptr, this, nullptr);
    session_.endEdit = nullptr;
}

void TForm1::buildMenus()
{
    auto action = [this](QMenu *menu, const char *name, void (TForm1::*slot)()) {
        QAction *a = menu->addAction(QString());
        a->setObjectName(name);
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        return a;
    };
    MenuFile = menuBar()->addMenu(QString());
    MenuFile->setObjectName("MenuFile");
    MenuFile_New = action(MenuFile, "MenuFile_New", &TForm1::MenuFile_NewClick);
    MenuFile_New->setShortcut(QKeySequence::New);
    MenuFile_Open = action(MenuFile, "MenuFile_Open", &TForm1::MenuFile_OpenClick);
    MenuFile_Open->setShortcut(QKeySequence::Open);
    MenuFile_Save = action(MenuFile, "MenuFile_Save", nullptr);
    MenuFile_Save->setShortcut(QKeySequence::Save);
    connect(MenuFile_Save, &QAction::triggered, this, [this] { MenuFile_SaveClick(); });
    MenuFile_Compare = action(MenuFile, "MenuFile_Compare", &TForm1::MenuFile_CompareClick);
    MenuFile_Backups = action(MenuFile, "MenuFile_Backups", &TForm1::MenuFile_BackupsClick);
    MenuFile->addSeparator();
    MenuFile_ImportCsv = action(MenuFile, "MenuFile_ImportCsv", &TForm1::MenuFile_ImportCsvClick);
    MenuFile_ExportCsv = action(MenuFile, "MenuFile_ExportCsv", &TForm1::MenuFile_ExportCsvClick);
    MenuFile_Print = action(MenuFile, "MenuFile_Print", &TForm1::MenuFile_PrintClick);
    MenuFile_Print->setShortcut(QKeySequence::Print);
    MenuFile->addSeparator();
    MenuFile_Exit = action(MenuFile, "MenuFile_Exit", nullptr);
    connect(MenuFile_Exit, &QAction::triggered, this, &QWidget::close);

    MenuEdit = menuBar()->addMenu(QString());
    MenuEdit->setObjectName("MenuEdit");
    undoStack = new QUndoStack(this);
    undoStack->setUndoLimit(int(Project::kHistoryLimit));
    MenuEdit_Undo = action(MenuEdit, "MenuEdit_Undo", nullptr);
    MenuEdit_Undo->setShortcut(QKeySequence::Undo);
    connect(MenuEdit_Undo, &QAction::triggered, this, [this] {
        focusHide(); // what is being typed is stored first, and is the step taken back
        undoStack->undo();
    });
    MenuEdit_Redo = action(MenuEdit, "MenuEdit_Redo", nullptr);
    MenuEdit_Redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(MenuEdit_Redo, &QAction::triggered, this, [this] {
        focusHide();
        undoStack->redo();
    });
    connect(undoStack, &QUndoStack::indexChanged, this, [this] { updateUndoActions(); });
    connect(undoStack, &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
    MenuEdit->addSeparator();
    MenuEdit_Read = action(MenuEdit, "MenuEdit_Read", &TForm1::MenuEdit_ReadClick);
    MenuEdit_Read->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    MenuEdit_Write = action(MenuEdit, "MenuEdit_Write", &TForm1::MenuEdit_WriteClick);
    MenuEdit_Write->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    MenuEdit->addSeparator();
    MenuEdit_Password = action(MenuEdit, "MenuEdit_Password", &TForm1::MenuEdit_PasswordClick);
    MenuEdit_SetRadioNewPD = action(MenuEdit, "MenuEdit_SetRadioNewPD", &TForm1::MenuEdit_SetRadioNewPDClick);
    // Shown, but does nothing: the radio's factory reset is not offered.
    MenuEdit_FactoryReset = action(MenuEdit, "MenuEdit_FactoryReset", nullptr);

    // Menu-bar entries that act at once.
    MenuPort = menuBar()->addAction(QString());
    MenuPort->setObjectName("MenuPort");
    connect(MenuPort, &QAction::triggered, this, &TForm1::MenuPortClick);

    MenuLanguage = menuBar()->addMenu(QString());
    MenuLanguage->setObjectName("MenuLanguage");
    MenuLanguage_Chs = action(MenuLanguage, "MenuLanguage_Chs", nullptr);
    MenuLanguage_Cht = action(MenuLanguage, "MenuLanguage_Cht", nullptr);
    MenuLanguage_En = action(MenuLanguage, "MenuLanguage_En", nullptr);
    for (auto [a, id] : {std::pair{MenuLanguage_Chs, 1}, std::pair{MenuLanguage_Cht, 2}, std::pair{MenuLanguage_En, 0}}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, id = id] { setLanguage(id); });
    }

    MenuAdjustment = menuBar()->addAction(QString());
    MenuAdjustment->setObjectName("MenuAdjustment");
    connect(MenuAdjustment, &QAction::triggered, this, &TForm1::MenuAdjustmentClick);

    MenuHelp = menuBar()->addMenu(QString());
    MenuHelp->setObjectName("MenuHelp");
    MenuAbout = action(MenuHelp, "MenuAbout", &TForm1::MenuAboutClick);
}

void TForm1::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("main"));
    bar->setObjectName("ToolBar1");
    bar->setIconSize(QSize(24, 24));
    bar->setMovable(false);
    auto button = [bar](const char *name, QAction *action, const char *const *xpm) {
        auto *b = new QToolButton(bar);
        b->setObjectName(name);
        b->setIcon(QIcon(QPixmap(xpm)));
        b->setAutoRaise(true);
        QObject::connect(b, &QToolButton::clicked, action, &QAction::trigger);
        bar->addWidget(b);
        return b;
    };
    ToolButton_New = button("ToolButton_New", MenuFile_New, icon_new);
    ToolButton_Open = button("ToolButton_Open", MenuFile_Open, icon_open);
    ToolButton_Save = button("ToolButton_Save", MenuFile_Save, icon_save);
    bar->addSeparator();
    ToolButton_Read = button("ToolButton_Read", MenuEdit_Read, icon_read);
    ToolButton_Write = button("ToolButton_Write", MenuEdit_Write, icon_write);
    bar->addSeparator();
    auto language = [bar](const char *name, const QString &text, QAction *action) {
        auto *b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(text);
        b->setAutoRaise(true);
        b->setMinimumSize(28, 28);
        QObject::connect(b, &QToolButton::clicked, action, &QAction::trigger);
        bar->addWidget(b);
        return b;
    };
    ToolButton2 = language("ToolButton2", QStringLiteral("简"), MenuLanguage_Chs);
    ToolButton3 = language("ToolButton3", QStringLiteral("繁"), MenuLanguage_Cht);
    ToolButton5 = language("ToolButton5", QStringLiteral("EN"), MenuLanguage_En);
}

void TForm1::startUp()
{
    // The configuration file: read it, or create it with the defaults.
    std::string error;
    if (!config_.load(configPath_, configCreated_, error))
        QMessageBox::warning(this, MainText(0), QString::fromStdString(error));
    PortSelection &ports = session_.ports;
    ports.Port = config_.Port;
    ports.AutoSeachPort = config_.AutoSeachPort;
    ScanPorts(*session_.line, ports);
    bool present = false;
    for (int i = 0; i < ports.FoundPortCount; ++i)
        present = present || ports.FoundPorts[std::size_t(i)] == ports.Port;
    if (!present)
        ports.Port = 1;
    ProgramState start = session_.state();
    start.limits = config_.limits;

    // The defaults reset the fixed port to 1; the port just read is kept.
    const int port = ports.Port;
    SetDefaultAll(start, ports.Port);
    ports.Port = port;
    RecomputeMaxOffsets(start.limits);
    TAppLang::instance().follow(config_.Language);
    // The first state is no step of the project: nothing to undo yet.
    session_.project.reset(start);

    bHide->setGeometry(0, 0, 1, 1);
    optionsPage->showScramblingOption();
    applyGridSizes();
    RefreshMainWindow();
    // While the channel table's columns have their default widths (a first
    // run, or one that ended without closing the window) they are widened
    // where this system's font needs more room for a heading; sizes the
    // user left are shown as they are.
    if (configCreated_ || config_.channelColWidths == AppConfig().channelColWidths)
        channelPage->StringGrid1->widenToHeadings();
    placeWindow();
}

void TForm1::applyGridSizes()
{
    Grid *grid = channelPage->StringGrid1;
    for (int r = 0; r < kChannelGridRows; ++r)
        grid->setRowSize(r, config_.channelRowHeights[std::size_t(r)]);
    for (int c = 0; c < kChannelGridCols; ++c)
        grid->setColumnSize(c, config_.channelColWidths[std::size_t(c)]);
    // The address book is not restored: it always starts at its own sizes.
    Grid *book = dtmfPage->sgD_AddrBook;
    for (int r = 0; r < kAddressGridRows; ++r)
        book->setRowSize(r, 20);
}

void TForm1::takeGridSizes()
{
    const Grid *grid = channelPage->StringGrid1;
    for (int r = 0; r < kChannelGridRows; ++r)
        config_.channelRowHeights[std::size_t(r)] = grid->rowSize(r);
    for (int c = 0; c < kChannelGridCols; ++c)
        config_.channelColWidths[std::size_t(c)] = grid->columnSize(c);
    const Grid *book = dtmfPage->sgD_AddrBook;
    for (int r = 0; r < kAddressGridRows; ++r)
        config_.addressRowHeights[std::size_t(r)] = book->rowSize(r);
    for (int c = 0; c < kAddressGridCols; ++c)
        config_.addressColWidths[std::size_t(c)] = book->columnSize(c);
}

void TForm1::useTemporaryPort(int port)
{
    if (!temporaryPort_) {
        savedPort_ = session_.ports.Port;
        savedAutoSearch_ = session_.ports.AutoSeachPort;
    }
    temporaryPort_ = true;
    session_.ports.Port = port;
    session_.ports.AutoSeachPort = false;
}

void TForm1::followQtTexts()
{
    const std::uint8_t type = TAppLang::instance().langType();
    if (type == qtTextsType_)
        return;
    qtTextsType_ = type;
    if (qtTexts_)
        QCoreApplication::removeTranslator(qtTexts_.get());
    qtTexts_.reset();
    const char *name = type == TAppLang::Simplified    ? "qtbase_zh_CN"
                       : type == TAppLang::Traditional ? "qtbase_zh_TW"
                                                       : nullptr;
    if (!name)
        return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QLatin1String(name), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        qtTexts_ = std::move(translator);
    }
}

void TForm1::RefreshMainWindow()
{
    followQtTexts();
    // 1. Language check marks.
    MenuLanguage_En->setChecked(config_.Language == 0);
    MenuLanguage_Chs->setChecked(config_.Language == 1);
    MenuLanguage_Cht->setChecked(config_.Language == 2);

    // 3. Title, menus, tool-button hints.
    QApplication::setApplicationDisplayName(QString());
    updateTitle();
    MenuFile->setTitle(MainText(1));
    MenuFile_New->setText(MainText(2));
    MenuFile_Open->setText(MainText(3));
    MenuFile_Save->setText(MainText(4));
    MenuFile_Compare->setText(MainText(kTextCompareMenu));
    if (compareDialog_)
        compareDialog_->retranslate();
    MenuFile_Backups->setText(MainText(kTextBackupsMenu));
    if (backupsDialog_)
        backupsDialog_->retranslate();
    MenuFile_ImportCsv->setText(MainText(366));
    MenuFile_ExportCsv->setText(MainText(367));
    MenuFile_Print->setText(MainText(kTextPrintMenu));
    MenuFile_Exit->setText(MainText(5));
    MenuEdit->setTitle(MainText(6));
    // The steps read their names in the new language.
    for (int i = 0; i < undoStack->count(); ++i)
        static_cast<ProjectStep *>(const_cast<QUndoCommand *>(undoStack->command(i)))->retext();
    updateUndoActions();
    MenuEdit_Read->setText(MainText(7));
    MenuEdit_Write->setText(MainText(8));
    MenuEdit_WriteSeveral->setText(MainText(kTextWriteSeveralMenu));
    MenuEdit_Password->setText(MainText(180));
    MenuEdit_SetRadioNewPD->setText(MainText(226));
    MenuEdit_FactoryReset->setText(MainText(333));
    MenuPort->setText(MainText(9));
    MenuLanguage->setTitle(MainText(10));
    MenuLanguage_Chs->setText(MainText(11));
    MenuLanguage_Cht->setText(MainText(12));
    MenuLanguage_En->setText(MainText(13));
    MenuAdjustment->setText(MainText(167));
    MenuHelp->setTitle(MainText(14));
    MenuAbout->setText(MainText(166));
    ToolButton_New->setToolTip(MainText(189));
    ToolButton_Open->setToolTip(MainText(190));
    ToolButton_Save->setToolTip(MainText(191));
    ToolButton_Read->setToolTip(MainText(187));
    ToolButton_Write->setToolTip(MainText(188));
    ToolButton2->setToolTip(MainText(11));
    ToolButton3->setToolTip(MainText(12));
    ToolButton5->setToolTip(MainText(13));
    updateRecentFiles();

    // 2, 4, 5. Band label, information boxes and the channel page.
    for (EditorPage *p : pages_)
        p->retranslate();
    channelPage->load();
    statusPanel0->setText(MainText(175) + QStringLiteral(" [") + channelPage->sLastWriteTime->text() +
                          QStringLiteral("]"));
    statusPanel1->setText(MainText(174) + QStringLiteral(" [") + channelPage->sSoftwareVersionDisp->text() +
                          QStringLiteral("]"));

    // 6. Page captions, then the remaining pages.
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabText(i, pages_[std::size_t(i)]->caption());
    for (EditorPage *p : pages_)
        if (p != channelPage)
            p->load();
}

void TForm1::projectChanged(const ProjectChange &c)
{
    switch (c.kind) {
    case ChangeKind::Step:
        undoStack->push(new ProjectStep(session_.project, c.name));
        break;
    case ChangeKind::Start: undoStack->clear(); break;
    case ChangeKind::Undo:
    case ChangeKind::Redo: break;
    }
    // A step that replaced the whole state (New, Open, a read, new band
    // limits, their undo) re-labels and reloads the window; other steps are
    // shown by the pages themselves, only where they changed something.
    if (c.whole)
        RefreshMainWindow();
    // Undo and redo show the control or cell a step is named by; other
    // steps show the page (and the row) they changed.
    if ((c.kind == ChangeKind::Undo || c.kind == ChangeKind::Redo) &&
        (c.whole || !showControl(std::string(c.name)))) {
        for (EditorPage *p : pages_) {
            if (p->showChange(c)) {
                PageControl->setCurrentWidget(p);
                break;
            }
        }
    }
    updateUndoActions();
}

void TForm1::markUnchanged(const QString &path)
{
    projectPath_ = path;
    undoStack->setClean();
    updateTitle();
}

void TForm1::updateTitle()
{
    // "*name.Dvf - Brelmoran VKT410"; the program's name alone for a new,
    // unchanged project.
    QString title = MainText(0);
    if (!projectPath_.isEmpty())
        title = QFileInfo(projectPath_).fileName() + QStringLiteral(" - ") + title;
    if (!undoStack->isClean())
        title.prepend(QLatin1Char('*'));
    setWindowTitle(title);
}

void TForm1::updateUndoActions()
{
    auto named = [](const QString &command, const QString &step) {
        return step.isEmpty() ? command : command + QStringLiteral(": ") + step;
    };
    MenuEdit_Undo->setText(named(MainText(kTextUndo), undoStack->undoText()));
    MenuEdit_Undo->setEnabled(undoStack->canUndo());
    MenuEdit_Redo->setText(named(MainText(kTextRedo), undoStack->redoText()));
    MenuEdit_Redo->setEnabled(undoStack->canRedo());
}

void TForm1::focusHide()
{
    // Leaving an edit stores its value; moving the focus to the hidden
    // button ends whatever edit is in progress before a command acts. The
    // pages store what is being edited first: while another application
    // is active, moving the focus sends no events.
    for (EditorPage *p : pages_)
        p->commitEdits();
    bHide->setFocus(Qt::OtherFocusReason);
}

void TForm1::setLanguage(LangId id)
{
    focusHide();
    config_.Language = id;
    TAppLang::instance().follow(id);
    RefreshMainWindow();
}

void TForm1::MenuFile_NewClick()
{
    TMyWarnDlg_2 box(MainText(155), MainText(153), MainText(154), this);
    if (box.exec() != QDialog::Accepted)
        return;
    ProgramState next = session_.state();
    SetDefaultData(next.data, next.identity, next.limits);
    session_.project.replace(next, TextStepName(kTextNewStep));
    markUnchanged(QString());
}

void TForm1::MenuFile_OpenClick()
{
    focusHide();
    const QString path = chooseOpenFile ? chooseOpenFile() : QString();
    if (!path.isEmpty())
        openProject(path);
}

bool TForm1::openProject(const QString &path)
{
    // Loaded into a copy first: a file of another size may be anything, and
    // the data in use is replaced only when the user says so.
    const QString name = QFileInfo(path).fileName();
    auto loaded = std::make_unique<RadioData>(session_.state().data);
    const LoadResult r = LoadProjectFile(path.toStdString(), *loaded);
    if (!r.opened) {
        QMessageBox::warning(this, MainText(150), MainText(362).arg(name, QString::fromStdString(r.error)));
        return false;
    }
    if (r.fileSize != kRadioDataSize) {
        // Read as far as it goes when confirmed; the rest keeps its values.
        TMyWarnDlg_2 box(MainText(361).arg(name, QString::number(qulonglong(r.fileSize))), MainText(153),
                         MainText(154), this);
        if (box.exec() != QDialog::Accepted)
            return false;
    }
    session_.project.replaceData(*loaded, TextStepName(kTextOpenStep));
    markUnchanged(path);
    noteRecentFile(path);
    return true;
}

void TForm1::MenuFile_CompareClick()
{
    focusHide();
    const QString path = chooseCompareFile ? chooseCompareFile() : QString();
    if (!path.isEmpty())
        compareWithFile(path);
}

void TForm1::compareWithFile(const QString &path)
{
    focusHide();
    // The other file is shown with this project's band limits, as Open
    // would show it; an image brings its own.
    auto other = std::make_unique<ProgramState>();
    SetDefaultAll(*other);
    other->limits = session_.state().limits;
    const ConfigurationLoad r = LoadConfigurationFile(path.toStdString(), *other);
    if (!r.opened) {
        QMessageBox::warning(this, MainText(0),
                             MainText(kTextCannotOpen).arg(QFileInfo(path).fileName(), QString::fromStdString(r.error)));
        return;
    }
    RefreshStores(other->data);
    if (compareDialog_)
        compareDialog_->close();
    compareDialog_ = new TCompareDlg(session_.project, std::move(other), path, this);
    compareDialog_->setAttribute(Qt::WA_DeleteOnClose);
    compareDialog_->showControl = [this](const std::string &name) { showControl(name); };
    compareDialog_->show();
}

void TForm1::MenuFile_BackupsClick()
{
    focusHide();
    // One window, listed anew from the folder in use each time it is asked for.
    if (backupsDialog_)
        backupsDialog_->close();
    backupsDialog_ = new TBackupsDlg(AppConfig::BackupFolder(config_.backupFolder), this);
    backupsDialog_->setAttribute(Qt::WA_DeleteOnClose);
    backupsDialog_->openBackup = [this](const QString &path) { openBackup(path); };
    backupsDialog_->compareBackup = [this](const QString &path) { compareWithFile(path); };
    backupsDialog_->openFolder = [this](const QUrl &url) { return openUrl && openUrl(url); };
    backupsDialog_->show();
}

bool TForm1::openBackup(const QString &path)
{
    focusHide();
    // Read into a copy: the project changes only when the whole file reads.
    auto loaded = std::make_unique<ProgramState>(session_.state());
    const ConfigurationLoad r = LoadConfigurationFile(path.toStdString(), *loaded);
    const QString name = QFileInfo(path).fileName();
    if (!r.opened) {
        QMessageBox::warning(this, MainText(150), MainText(kTextCannotOpen).arg(name, QString::fromStdString(r.error)));
        return false;
    }
    if (r.kind == ConfigurationKind::Project && r.fileSize != kRadioDataSize) {
        // A damaged backup: read as far as it goes only when confirmed.
        TMyWarnDlg_2 box(MainText(361).arg(name, QString::number(qulonglong(r.fileSize))), MainText(153),
                         MainText(154), this);
        if (box.exec() != QDialog::Accepted)
            return false;
    }
    // An image brings the radio's band limits and identity with it, as a read does.
    if (r.kind == ConfigurationKind::Image)
        session_.project.replace(*loaded, TextStepName(kTextOpenBackupStep));
    else
        session_.project.replaceData(loaded->data, TextStepName(kTextOpenBackupStep));
    // A backup stays as it was taken: the project opened from it has no
    // file of its own, so Save asks for one, as after a read.
    markUnchanged(QString());
    return true;
}

bool TForm1::showControl(const std::string &name)
{
    // A cell is GRID[ROW][COLUMN]; anything else names a control.
    const std::size_t open = name.find('[');
    const QString object = QString::fromStdString(name.substr(0, open));
    int row = 0, column = 0;
    if (open != std::string::npos && std::sscanf(name.c_str() + open, "[%d][%d]", &row, &column) != 2)
        return false;
    for (EditorPage *page : pages_) {
        QWidget *w = page->findChild<QWidget *>(object);
        if (!w)
            continue;
        PageControl->setCurrentWidget(page);
        if (auto *grid = dynamic_cast<Grid *>(w)) {
            grid->setCurrentGridCell(row, column);
            grid->scrollTo(grid->currentIndex());
        }
        activateWindow();
        w->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

bool TForm1::MenuFile_SaveClick()
{
    focusHide();
    QString path = chooseSaveFile ? chooseSaveFile() : QString();
    if (path.isEmpty())
        return false;
    const FileWriteResult w = SaveProjectFile(path.toStdString(), session_.state().data);
    if (!w.ok) {
        QMessageBox::warning(this, MainText(151),
                             tr("The project was not saved. %1").arg(QString::fromStdString(w.error)));
        return false;
    }
    markUnchanged(path);
    noteRecentFile(path);
    return true;
}

void TForm1::MenuFile_ImportCsvClick()
{
    focusHide();
    const QString path = chooseCsvOpenFile ? chooseCsvOpenFile() : QString();
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName();
    TMyWarnDlg_3 question(MainText(368).arg(name), MainText(369), MainText(370), MainText(154), this);
    question.label->setFixedWidth(420);
    const int answer = question.exec();
    if (answer == TMyWarnDlg_3::Cancel)
        return;
    const CsvImportMode mode = answer == TMyWarnDlg_3::No ? CsvImportMode::Replace : CsvImportMode::Merge;
    // Nothing changes unless the file reads as a channel list.
    auto imported = std::make_unique<RadioData>(session_.state().data);
    const CsvFileImport r =
        ImportChannelsCsvFile(*imported, session_.state().limits, path.toStdString(), mode, GbkNames());
    if (!r.opened) {
        QMessageBox::warning(this, MainText(371), MainText(362).arg(name, QString::fromStdString(r.error)));
        return;
    }
    if (r.result.problem != CsvFileProblem::None) {
        QMessageBox::warning(this, MainText(371), CsvProblemText(r.result, name));
        return;
    }
    // One step; only the channels that changed are shown anew.
    session_.project.edit(TextStepName(kTextImportStep), [&](ProgramState &s) { s.data = *imported; });
    TReportDlg report(MainText(371), CsvReportLines(r.result), this);
    report.exec();
}

void TForm1::MenuFile_ExportCsvClick()
{
    focusHide();
    const QString path = chooseCsvSaveFile ? chooseCsvSaveFile() : QString();
    if (path.isEmpty())
        return;
    const FileWriteResult w = ExportChannelsCsvFile(session_.state().data, path.toStdString(), GbkNames());
    if (!w.ok) {
        QMessageBox::warning(this, MainText(405), MainText(403).arg(QString::fromStdString(w.error)));
        return;
    }
    statusBar()->showMessage(
        MainText(404).arg(QString::number(ChannelsInUse(session_.state().data)), QFileInfo(path).fileName()), 8000);
}

void TForm1::MenuFile_PrintClick()
{
    // An edit in progress is stored first; the list is made once, from the
    // project as it then stands, and printing it changes nothing.
    focusHide();
    const ChannelListHeading heading{projectPath_.isEmpty() ? QString() : QFileInfo(projectPath_).fileName(),
                                     QDate::currentDate()};
    const std::unique_ptr<QTextDocument> document = ChannelListDocument(session_.state().data, heading);
    QPrintPreviewDialog preview(this);
    preview.setObjectName("PrintPreview");
    preview.setWindowTitle(PlainMainText(kTextPrintMenu).remove(QStringLiteral("...")));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&document](QPrinter *printer) { PrintChannelList(*document, *printer); });
    preview.exec();
}

ProgramState TForm1::exchangeSnapshot()
{
    focusHide();
    return session_.state();
}

void TForm1::runExchange(bool read)
{
    // The exchange works on a copy of the project; a successful read
    // becomes one step of the project.
    ProgramState job = exchangeSnapshot();
    TProgramDialog dialog(job, session_.ports, *session_.line, mode::kConfiguration, read,
                          MainText(read ? 187 : 188), this);
    bool writeAgain = false;
    if (!read) {
        prepareWriteChecks(dialog);
        // A write whose verify found blocks the radio does not hold as
        // sent offers to write again in its own message.
        dialog.showMessage = [this, &dialog, &writeAgain, plain = dialog.showMessage](const QString &text) {
            if (dialog.verifyFailed())
                writeAgain = verifyFailureWritesAgain(text, &dialog);
            else if (plain)
                plain(text);
        };
    }
    dialog.exec();
    if (!read)
        keepWriteChecks(dialog);
    if (read && dialog.outcome() == ExchangeOutcome::Success) {
        const ReadBackupNote backup =
            KeepReadBackup(config_, dialog.exchange().readImage() ? *dialog.exchange().readImage() : job.image, job.data);
        session_.project.replace(job, TextStepName(kTextReadStep));
        markUnchanged(QString());
        if (!backup.text.isEmpty())
            statusBar()->showMessage(backup.text, backup.failed ? 0 : 8000);
    }
    if (!read && (writeAgain || brokenWriteWritesAgain(dialog)))
        runExchange(false);
}

bool TForm1::verifyFailureWritesAgain(const QString &text, QWidget *parent)
{
    TMyWarnDlg_2 box(text, MainText(kTextWriteAgain), MainText(kTextClose), parent);
    box.setObjectName("VerifyFailedDlg");
    box.setWindowTitle(MainText(188));
    box.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    box.label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.label->setMinimumWidth(480);
    return box.exec() == QDialog::Accepted;
}

bool TForm1::brokenWriteWritesAgain(TProgramDialog &dialog)
{
    const Exchange &exchange = dialog.exchange();
    const ExchangeOutcome outcome = exchange.outcome();
    // Only a failure to communicate after the radio took blocks leaves it
    // half written: a write stopped by the user has said so already, a
    // wrong password and a failure before the first block wrote nothing,
    // and a read-back that failed came after the whole write.
    if (outcome != ExchangeOutcome::CommunicationFailure || exchange.verifying() ||
        exchange.counters().blocksAccepted == 0)
        return false;
    QStringList lines{MainText(kTextBrokenWrite).arg(exchange.counters().blocksAccepted)};
    // The window cannot tell which radio the latest backup was read from.
    const std::string folder = AppConfig::BackupFolder(config_.backupFolder);
    if (const std::optional<BackupEntry> last = LatestBackup(folder)) {
        const std::string &path = last->projectPath.empty() ? last->imagePath : last->projectPath;
        lines << MainText(kTextLatestBackup).arg(QDir::toNativeSeparators(QString::fromStdString(path)));
    } else {
        lines << MainText(kTextNoBackup).arg(QDir::toNativeSeparators(QString::fromStdString(folder)));
    }
    lines << MainText(kTextWriteAgainHint);
    TMyWarnDlg_2 box(lines.join(QStringLiteral("\n\n")), MainText(kTextWriteAgain), MainText(kTextClose), this);
    box.setObjectName("BrokenWriteDlg");
    box.setWindowTitle(MainText(188));
    box.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    box.label->setTextInteractionFlags(Qt::TextSelectableByMouse); // the backup's path can be copied
    box.label->setMinimumWidth(480);
    return box.exec() == QDialog::Accepted;
}

void TForm1::prepareWriteChecks(TProgramDialog &dialog)
{
    dialog.cbCompareFirst->setChecked(config_.compareBeforeWrite);
    dialog.cbVerify->setChecked(config_.verifyAfterWrite);
    // The read before a write is a read like any other: it leaves a backup
    // of the radio as it was, the one to go back to.
    dialog.radioRead = [this](const ProgramState &radio, const CodeplugImage &image) {
        const ReadBackupNote backup = KeepReadBackup(config_, image, radio.data);
        if (!backup.text.isEmpty())
            statusBar()->showMessage(backup.text, backup.failed ? 0 : 8000);
    };
}

void TForm1::keepWriteChecks(const TProgramDialog &dialog)
{
    config_.compareBeforeWrite = dialog.cbCompareFirst->isChecked();
    config_.verifyAfterWrite = dialog.cbVerify->isChecked();
}

void TForm1::MenuEdit_ReadClick() { runExchange(true); }
void TForm1::MenuEdit_WriteClick() { runExchange(false); }

void TForm1::buildWriteSeveral()
{
    // Beside Write to radio.
    MenuEdit_WriteSeveral = new QAction(this);
    MenuEdit_WriteSeveral->setObjectName("MenuEdit_WriteSeveral");
    const QList<QAction *> items = MenuEdit->actions();
    const qsizetype write = items.indexOf(MenuEdit_Write);
    MenuEdit->insertAction(write + 1 < items.size() ? items[write + 1] : nullptr, MenuEdit_WriteSeveral);
    connect(MenuEdit_WriteSeveral, &QAction::triggered, this, &TForm1::MenuEdit_WriteSeveralClick);
}

void TForm1::MenuEdit_WriteSeveralClick()
{
    // Each radio gets what a write from the window sends (with its own
    // values, when a units file gives them), on the ports the port window
    // numbers; the project itself is only read.
    const ProgramState project = exchangeSnapshot();
    TWriteSeveralDlg dialog(project, session_.line->portMap(), this);
    // One choice for every write: the write window's check is kept as left here.
    dialog.cbVerify->setChecked(config_.verifyAfterWrite);
    dialog.exec();
    config_.verifyAfterWrite = dialog.cbVerify->isChecked();
}

void TForm1::MenuPortClick()
{
    QtSerialLine &line = *session_.line;
    TCommunicationPort dialog(session_.ports, line, [&line](int n) { return line.portMap().device(n); }, this);
    dialog.exec();
}

void TForm1::bChBatchSetClick()
{
    focusHide();
    TChBatchSetDlg dialog(session_.project, this);
    dialog.exec();
}

void TForm1::Button1Click()
{
    focusHide();
    TAutoOffsetDlg dialog(session_.project, this);
    dialog.exec();
}

void TForm1::bOpenMsgDefindClick()
{
    focusHide();
    TOpenMsgDlg dialog(session_.project, this);
    dialog.exec();
}

void TForm1::MenuAboutClick()
{
    TAboutDlg dialog(this);
    dialog.exec();
}

void TForm1::MenuEdit_PasswordClick()
{
    TSetPasswordDlg dialog(session_.project, this);
    dialog.setWindowTitle(MainText(181));
    dialog.exec();
}

void TForm1::MenuEdit_SetRadioNewPDClick()
{
    focusHide();
    TNewPasswordDlg dialog(
        session_.project,
        [this, &dialog] {
            // The exchange gives the radio the password the project holds now.
            ProgramState job = session_.state();
            TProgramDialog exchange(job, session_.ports, *session_.line, mode::kRadioPassword, false,
                                    MainText(182), &dialog);
            exchange.exec();
        },
        this);
    dialog.setWindowTitle(MainText(182));
    dialog.exec();
}

void TForm1::MenuAdjustmentClick()
{
    focusHide();
    TPasswordDlg box(
        [this](ServiceWindow target) {
            if (target == ServiceWindow::BandLimits) {
                TBandSetDlg dialog(
                    session_.state().limits, [this](const BandLimitValues &v) { takeBandLimits(v); }, this);
                dialog.exec();
            } else if (target == ServiceWindow::Adjustment) {
                // The calibration values are no part of the record: the
                // window works on a copy and hands its values back.
                ProgramState job = session_.state();
                TAdjustmentDlg dialog(job, session_.ports, *session_.line, this);
                dialog.exec();
                session_.project.edit("", [&](ProgramState &s) { s.adjustment = job.adjustment; });
            }
        },
        this);
    box.OKBtn->setText(MainText(153));
    box.CancelBtn->setText(MainText(154));
    box.exec();
}

void TForm1::takeBandLimits(const BandLimitValues &values)
{
    ProgramState next = session_.state();
    ApplyBandLimits(next.limits, values);
    // Channels set under the old limits may no longer be valid.
    SetDefaultAll(next, session_.ports.Port);
    session_.project.replace(next, TextStepName(kTextBandLimitsStep));
    writeConfig();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // What is being typed counts as the user's: it is stored before the
    // question, so Yes saves it.
    focusHide();
    TMyWarnDlg_3 prompt(MainText(176), MainText(177), MainText(178), MainText(154), this);
    switch (prompt.exec()) {
    case TMyWarnDlg_3::Yes:
        // Close only when the data was saved: a cancelled or failed save
        // keeps the window, so nothing the user wanted kept is thrown away.
        if (!MenuFile_SaveClick()) {
            event->ignore();
            return;
        }
        break;
    case TMyWarnDlg_3::No:
        break;
    default:
        event->ignore();
        return;
    }
    writeConfig();
    event->accept();
}

void TForm1::writeConfig()
{
    config_.Port = temporaryPort_ ? savedPort_ : session_.ports.Port;
    config_.AutoSeachPort = temporaryPort_ ? savedAutoSearch_ : session_.ports.AutoSeachPort;
    takeGridSizes();
    config_.limits = session_.state().limits;
    takeWindowPlace();
    std::string error;
    if (!config_.save(configPath_, error))
        QMessageBox::warning(this, MainText(0),
                             tr("The settings could not be saved. %1").arg(QString::fromStdString(error)));
    configWritten_ = true;
}

} // namespace vkt

namespace vkt {

namespace {

constexpr int kTextRecentFiles = 500;      // "Recent &files"
constexpr int kTextClearRecentFiles = 501; // "&Clear recent files"
constexpr int kTextRecentFileGone = 502;   // "\"%1\" no longer exists. ..."

// The size the window is built at, and the least a first start gives it.
constexpr QSize kDefaultWindowSize(1051, 671);

// The screen whose free area holds the most of `frame`; the primary screen
// when none holds any of it (nullptr when there is no screen at all).
QScreen *ScreenHolding(const QRect &frame)
{
    QScreen *best = QGuiApplication::primaryScreen();
    long long most = 0;
    for (QScreen *s : QGuiApplication::screens()) {
        const QRect shared = s->availableGeometry().intersected(frame);
        const long long area = shared.isEmpty() ? 0 : static_cast<long long>(shared.width()) * shared.height();
        if (area > most) {
            most = area;
            best = s;
        }
    }
    return best;
}

// `frame` moved, and made smaller where it is larger, so that it lies
// wholly on `free`.
QRect Within(const QRect &frame, const QRect &free)
{
    const QSize size = frame.size().boundedTo(free.size());
    const int left = std::clamp(frame.left(), free.left(), free.left() + free.width() - size.width());
    const int top = std::clamp(frame.top(), free.top(), free.top() + free.height() - size.height());
    return QRect(QPoint(left, top), size);
}

} // namespace

void TForm1::buildRecentFiles()
{
    // After Open and Save, before the rest of the menu. The entries are
    // made once and shown as the list needs them, so that none is deleted
    // while the menu is still delivering its choice.
    MenuFile_Recent = new QMenu(this);
    MenuFile_Recent->setObjectName("MenuFile_Recent");
    const QList<QAction *> items = MenuFile->actions();
    const qsizetype save = items.indexOf(MenuFile_Save);
    QAction *before = save + 1 < items.size() ? items[save + 1] : nullptr;
    MenuFile->insertMenu(before, MenuFile_Recent);
    for (std::size_t i = 0; i < recentEntries_.size(); ++i) {
        QAction *a = MenuFile_Recent->addAction(QString());
        a->setObjectName(QStringLiteral("MenuFile_Recent%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, i] {
            if (i < config_.recentFiles.size())
                openRecentFile(QString::fromStdString(config_.recentFiles[i]));
        });
        recentEntries_[i] = a;
    }
    MenuFile_Recent->addSeparator();
    MenuFile_ClearRecent = MenuFile_Recent->addAction(QString());
    MenuFile_ClearRecent->setObjectName("MenuFile_ClearRecent");
    connect(MenuFile_ClearRecent, &QAction::triggered, this, [this] {
        config_.recentFiles.clear();
        recentFilesChanged();
    });
}

void TForm1::updateRecentFiles()
{
    MenuFile_Recent->setTitle(MainText(kTextRecentFiles));
    MenuFile_ClearRecent->setText(MainText(kTextClearRecentFiles));
    const std::vector<std::string> &files = config_.recentFiles;
    for (std::size_t i = 0; i < recentEntries_.size(); ++i) {
        QAction *a = recentEntries_[i];
        a->setVisible(i < files.size());
        if (i >= files.size())
            continue;
        const QString path = QString::fromStdString(files[i]);
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&")); // a name's own & is no mnemonic
        a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        a->setStatusTip(QDir::toNativeSeparators(path));
    }
    MenuFile_Recent->setEnabled(!files.empty());
}

void TForm1::recentFilesChanged()
{
    updateRecentFiles();
    // Written at once; a file that cannot be written is reported when the
    // window writes all its settings at exit.
    std::string error;
    config_.saveRecentFiles(configPath_, error);
}

void TForm1::noteRecentFile(const QString &path)
{
    config_.noteRecentFile(QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toStdString());
    recentFilesChanged();
}

void TForm1::openRecentFile(const QString &path)
{
    focusHide();
    if (!QFileInfo::exists(path)) {
        config_.forgetRecentFile(path.toStdString());
        recentFilesChanged();
        QMessageBox::warning(this, MainText(150), MainText(kTextRecentFileGone).arg(QDir::toNativeSeparators(path)));
        return;
    }
    openProject(path);
}

QMargins TForm1::frameMargins() const
{
    // Known once the window system has framed the window; until then a
    // title bar and borders of the usual size.
    const QRect outer = frameGeometry(), inner = geometry();
    const QMargins known(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    if (!known.isNull())
        return known;
    constexpr int kBorder = 8;
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    return QMargins(kBorder, title + kBorder, kBorder, kBorder);
}

void TForm1::placeWindow()
{
    if (!config_.windowPlace) {
        resize(kDefaultWindowSize);
        fitWhenShown_ = true;
        return;
    }
    // A place whose window, title bar included, one screen shows whole
    // stays as it is. One that is now off every screen, or only partly on
    // one (a screen taken away, a smaller one, a hand-edited file), is
    // moved onto the screen that shows the most of it, and made smaller
    // where it does not fit, with room for a frame of the usual size (the
    // window system frames the window only once it is shown).
    const AppConfig::WindowPlace &p = *config_.windowPlace;
    const QRect place(p.left, p.top, p.width, p.height);
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QRect titled = place.marginsAdded(QMargins(0, title, 0, 0));
    const QScreen *screen = ScreenHolding(titled);
    if (!screen || screen->availableGeometry().contains(titled)) {
        setGeometry(place);
    } else {
        const QMargins frame = frameMargins();
        setGeometry(Within(place.marginsAdded(frame), screen->availableGeometry()).marginsRemoved(frame));
    }
    if (p.maximized)
        setWindowState(Qt::WindowMaximized);
}

void TForm1::takeWindowPlace()
{
    // A window never shown has no place of its own to keep.
    if (!shown_)
        return;
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    config_.windowPlace = AppConfig::WindowPlace{normal.left(), normal.top(), normal.width(), normal.height(),
                                                 isMaximized()};
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    shown_ = true;
    if (fitWhenShown_) {
        fitWhenShown_ = false;
        fitChannelTable();
    }
}

void TForm1::fitChannelTable()
{
    // The window grows by what the channel table lacks for its columns (the
    // number column and the vertical scroll bar beside them have their room
    // already), as far as the free area of its screen allows, and is
    // centred there.
    Grid *grid = channelPage->StringGrid1;
    const int missing = grid->horizontalHeader()->length() - grid->viewport()->width();
    const QSize wanted(width() + std::max(0, missing), height());
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) {
        resize(wanted);
        return;
    }
    const QRect free = s->availableGeometry();
    const QMargins frame = frameMargins();
    QRect outer(QPoint(), wanted.grownBy(frame));
    outer.moveTo(free.left() + (free.width() - outer.width()) / 2, free.top() + (free.height() - outer.height()) / 2);
    setGeometry(Within(outer, free).marginsRemoved(frame));
}

} // namespace vkt
