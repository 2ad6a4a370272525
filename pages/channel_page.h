// The channel table: 240 memory channels in one read-only grid, each cell
// edited by a small control laid over it that stores its value when it
// loses the focus.
#pragma once

#include "channel_rows_edit.h"
#include "editor_page.h"
#include "field_widgets.h"
#include "grid.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;

namespace vkt {

class ChannelPage : public EditorPage {
public:
    ChannelPage(AppSession &session, QWidget *parent);
    ~ChannelPage() override { StringGrid1->endEditing(); }
    QString caption() const override;
    void retranslate() override;
    void load() override;
    // Redraws the rows of the channels a step changed.
    void changed(const ProjectChange &change) override;
    void commitEdits() override { StringGrid1->finishEdit(); }
    bool showChange(const ProjectChange &change) override;

    // Shows one channel row from the stored data (an unused channel's row
    // is emptied).
    void StringGridUpdataRow(int channel);
    // Rows drawn since the page was made (each row of a full load counts).
    long rowsDrawn() const { return rowsDrawn_; }

    // Ctrl+C: the selected rows (the current row when none is selected)
    // with the heading line to the clipboard as tab-separated text.
    void copySelectedRows();
    // Ctrl+V: the clipboard's rows into the channels from the current row
    // on; the skipped rows are listed in a message box.
    void pasteAtCurrentRow();

    // Ctrl+X: the selected rows copied, then their channels deleted as an
    // emptied receive frequency deletes one (the rows stay where they are).
    void cutSelectedRows();

    // ---- row operations, each one step of the project ----
    // An empty row at the current row; with channel 240 in use nothing
    // moves and the user is told why (Insert).
    void insertRow();
    // The selected rows (the current row when none is selected) deleted;
    // the channels below move up (Delete, when whole rows are selected).
    void deleteSelectedRows();
    // The selected rows one row up (by = -1) or down (+1), the selection
    // going with them (Alt+Up, Alt+Down).
    void moveSelectedRows(int by);
    void sortChannels(ChannelSortKey key);

    // ---- Find ----
    // Shows the Find box and puts the focus in it (Ctrl+F).
    void openFind();
    // Selects the next channel after the current row that matches the Find
    // box's text, wrapping; a text found nowhere is said beside the box
    // (Enter in the box, F3).
    void findNext();

    // Opens the editor of a cell (as a click or a typed key does).
    void placeEditor(int row, int column) { StringGrid1->placeEditor(row, column); }
    // The editor shown now, or nullptr.
    QWidget *activeEditor() const { return StringGrid1->activeEditor(); }

    Grid *StringGrid1;
    QLabel *sFreqBand;
    QLabel *sSoftwareVersionCaption, *sSoftwareVersionDisp;
    QLabel *sLastWriteTimeCaption, *sLastWriteTime;
    QLabel *sDeviceSnCaption, *sDeviceSnDisp;
    QLabel *sTiShi_0;
    QPushButton *bChBatchSet;

    QLineEdit *Edit_ChFreq, *Edit_ChName;
    ToneBox *ComboBox1;
    QComboBox *cbChInfor_Pow, *cbChInfor_Bandwidth, *cbChInfor_SCN, *cbChInfor_BusyFit;
    QComboBox *cbChInforSignalSys, *cbChInforSignalNo;

    // The Find box above the table, hidden until Ctrl+F.
    QWidget *findBar;
    QLabel *sFind, *sFindResult;
    QLineEdit *eFind;
    QAction *actFind, *actFindNext;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    long rowsDrawn_ = 0;
    QWidget *openEditor(int row, int column);
    void storeFrom(QWidget *editor, int row, int column);
    void rebuildSignalNumbers(unsigned system);
    bool rowInUse(int row) const;
    // The page's keys on the table: Insert, Delete on whole rows, Alt+Up
    // and Alt+Down.
    bool rowKey(QKeyEvent *event);
    // The row operations and Find in the context menu.
    void addRowMenu(QMenu *menu);
};

} // namespace vkt
