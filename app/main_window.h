// The main window: menus, tool bar, status bar, the tab pages, start-up
// and shutdown.
#pragma once

#include "app_config.h"
#include "app_session.h"
#include "band_limits_edit.h"
#include "localisation.h"

#include <QMainWindow>
#include <QPointer>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class QTranslator;
class QToolButton;

class QUndoStack;

namespace vkt {

class ChannelPage;
class TProgramDialog;
class DtmfEditPage;
class EditorPage;
class OptionsPage;
class TBackupsDlg;
class TCompareDlg;
class TProgramDialog;

class TForm1 : public QMainWindow {
public:
    // Builds the window, reads (or creates) the configuration file at
    // `configPath`, loads the defaults and shows them.
    TForm1(AppSession &session, std::string configPath, QWidget *parent = nullptr);
    ~TForm1() override;

    // Re-texts the whole window in the active language and reloads every
    // page from the stored data.
    void RefreshMainWindow();
    // Switches the interface language (0, 1, 2).
    void setLanguage(LangId id);
    LangId language() const { return config_.Language; }

    // A port that exists only for this run (the built-in simulated radio):
    // it is selected now, and the configuration file keeps the user's own
    // port settings.
    void useTemporaryPort(int port);

    // Opens a project file as File -> Open does, for a file named on the
    // command line; a file that cannot be opened is said so.
    void openProjectFile(const QString &path) { openProject(path); }

    // Commands.
    void MenuFile_NewClick();
    void MenuFile_OpenClick();
    // True when the project was written.
    bool MenuFile_SaveClick();
    // The channels as a CSV channel list: Import asks whether the rows merge
    // into the channels or replace them all, then shows the report.
    void MenuFile_ImportCsvClick();
    // Compares the project with a project or radio image file in a window
    // of its own, which lists every control and cell that differs.
    void MenuFile_CompareClick();
    // The project compared with a project or radio image file, in the
    // compare window (Compare with file, and Compare in the backups window).
    void compareWithFile(const QString &path);
    // File -> Backups: the backups of every read, newest first, in a window
    // of its own; Open makes one the project (one step), Compare lists what
    // differs from it, Show folder opens the backups folder.
    void MenuFile_BackupsClick();
    // Opens a backup's project (or image) as the project, one step.
    bool openBackup(const QString &path);
    // Shows the page of a control or grid cell by its `get` name and puts
    // the focus (and the current cell) there; false when no page holds it.
    bool showControl(const std::string &name);
    void MenuFile_ExportCsvClick();
    // File -> Print channel list: the channels in use in Qt's print
    // preview, from which they are printed (Qt's print window).
    void MenuFile_PrintClick();
    void MenuEdit_ReadClick();
    void MenuEdit_WriteClick();
    // Edit -> Write to several radios: the project into every ticked port at
    // once, each radio optionally with its own row of a units file.
    void MenuEdit_WriteSeveralClick();
    void MenuPortClick();
    void MenuAboutClick();
    void MenuEdit_PasswordClick();
    void MenuEdit_SetRadioNewPDClick();
    // The access-code box, which opens the service windows.
    void MenuAdjustmentClick();
    // New band limits confirmed in the band-limit window: they are taken,
    // all data starts from the defaults, and the configuration file is
    // written at once.
    void takeBandLimits(const BandLimitValues &values);
    void bChBatchSetClick();
    // The options page's "..." buttons: the automatic repeater-offset table
    // and the power-on message lines.
    void Button1Click();
    void bOpenMsgDefindClick();

    // Writes the configuration file as it stands (done at shutdown).
    void writeConfig();

    // The file dialogs, replaceable for tests: return the chosen path, or
    // an empty text when the user cancels.
    std::function<QString()> chooseOpenFile;
    std::function<QString()> chooseSaveFile;
    std::function<QString()> chooseCompareFile;
    std::function<QString()> chooseCsvOpenFile;
    std::function<QString()> chooseCsvSaveFile;
    // Shows a folder in the file manager (QDesktopServices::openUrl),
    // replaceable for tests; false when it could not.
    std::function<bool(const QUrl &)> openUrl;

    const AppConfig &config() const { return config_; }
    const std::string &configPath() const { return configPath_; }
    bool configCreated() const { return configCreated_; }

    // Controls, named as the rest of the program refers to them.
    QAction *MenuFile_New, *MenuFile_Open, *MenuFile_Save, *MenuFile_Compare, *MenuFile_Backups, *MenuFile_ImportCsv, *MenuFile_ExportCsv, *MenuFile_Exit;
    QAction *MenuFile_Print;
    // Undo and Redo name the step they take back or do again.
    QAction *MenuEdit_Undo, *MenuEdit_Redo;
    QAction *MenuEdit_WriteSeveral = nullptr;
    QAction *MenuEdit_Read, *MenuEdit_Write, *MenuEdit_Password, *MenuEdit_SetRadioNewPD, *MenuEdit_FactoryReset;
    // The steps of the project, for the menu: each command takes back or
    // does again one step of the document.
    QUndoStack *undoStack;
    QAction *MenuPort, *MenuLanguage_Chs, *MenuLanguage_Cht, *MenuLanguage_En, *MenuAdjustment, *MenuAbout;
    QMenu *MenuFile, *MenuEdit, *MenuLanguage, *MenuHelp;
    // File -> Recent files: the projects last opened or saved, newest first
    // ("&1 name.Dvf", the full path as the status tip), then "Clear recent
    // files". Choosing one opens it as Open does.
    QMenu *MenuFile_Recent;
    QAction *MenuFile_ClearRecent;
    QToolButton *ToolButton_New, *ToolButton_Open, *ToolButton_Save, *ToolButton_Read, *ToolButton_Write;
    QToolButton *ToolButton2, *ToolButton3, *ToolButton5;
    QPushButton *bHide;
    QTabWidget *PageControl;
    QLabel *statusPanel0, *statusPanel1;
    ChannelPage *channelPage;
    OptionsPage *optionsPage;
    DtmfEditPage *dtmfPage;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void startUp();
    // Ends any edit in progress so that its value is stored first.
    void focusHide();
    void runExchange(bool read);
    // What an exchange starts from, and all a write sends: the project as
    // it stands, the edit in progress stored first, with its band limits.
    ProgramState exchangeSnapshot();
    void buildWriteSeveral();
    // The write window's checks: set as the configuration file keeps them,
    // the read before the write leaving a backup; and kept as the user left
    // them.
    void prepareWriteChecks(TProgramDialog &dialog);
    void keepWriteChecks(const TProgramDialog &dialog);
    void applyGridSizes();
    void takeGridSizes();
    // Qt's own texts (message-box buttons, the file windows) in the active
    // language, where Qt's translations are installed.
    void followQtTexts();

    AppSession &session_;
    AppConfig config_;
    std::string configPath_;
    bool configCreated_ = false;
    QPointer<TCompareDlg> compareDialog_; // open while it lists a comparison
    QPointer<TBackupsDlg> backupsDialog_; // open while it lists the backups
    // After a write from the window: one that broke off once blocks were
    // taken says the radio may hold part of the new configuration, names
    // the latest backup and offers to write again. True when the user
    // chose to write again.
    bool brokenWriteWritesAgain(TProgramDialog &dialog);
    // The message of a write whose verify failed, with Write again and
    // Close; true for Write again.
    bool verifyFailureWritesAgain(const QString &text, QWidget *parent);
    bool temporaryPort_ = false;
    int savedPort_ = 1;
    bool savedAutoSearch_ = true;
    bool configWritten_ = false;
    int projectObserver_ = 0;
    // The project file in use: opened or last saved; empty for a project
    // made new or read from a radio.
    QString projectPath_;
    // The title: the project file's name, a mark while the project has
    // changed since it was opened, saved, read or made new, the program.
    void updateTitle();
    // The project as it is now counts as unchanged (opened, saved, read, new).
    void markUnchanged(const QString &path);
    void projectChanged(const ProjectChange &change);
    void updateUndoActions();

    // Opens a project file as File -> Open does (the question for a file of
    // another size, one step of the project). True when it was opened.
    bool openProject(const QString &path);
    // The recent files: the menu, a project opened or saved, one chosen.
    void buildRecentFiles();
    void updateRecentFiles();
    // The list changed: shown, and kept in the configuration file at once.
    void recentFilesChanged();
    void noteRecentFile(const QString &path);
    void openRecentFile(const QString &path);
    // The window's size and place: as the configuration file keeps them,
    // else (a first start) wide enough for every column of the channel
    // table, set when the window is first shown and its layout is known.
    void placeWindow();
    void fitChannelTable();
    // The place to keep in the configuration file.
    void takeWindowPlace();
    // The window system's frame around the window.
    QMargins frameMargins() const;
    std::array<QAction *, kRecentFileCount> recentEntries_{};
    bool fitWhenShown_ = false;
    bool shown_ = false;

    std::vector<EditorPage *> pages_;
    std::unique_ptr<QTranslator> qtTexts_;
    std::uint8_t qtTextsType_ = TAppLang::English;
};

} // namespace vkt
