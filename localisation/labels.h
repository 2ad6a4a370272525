// Labels: what each control and each grid cell is called in the active
// language, built from the texts the window shows.
//
// A control or cell is known to scripts by its `get` name ("cbSQL",
// "StringGrid1[17][4]"); people know it by what the window shows around
// it: the page's tab title, the group or record it sits in where the page
// has several, and its own label or column heading ("channel 17 · Encode",
// "DTMF · Group Code", "5Tone · System 3 · Id"). Screen readers, the
// undo menu and `vkt410-cli get --labels` all speak these labels.
//
// Steps of the project carry a name that does not depend on the language
// (a `get` name, or a text number for a whole step such as a paste); the
// window renders it in the language of the moment with `StepLabel`.
#pragma once

#include "field_texts.h"

#include <QString>

#include <initializer_list>
#include <string>
#include <string_view>

namespace vkt {

// A text as a label: mnemonics removed ("&Open" and "打开(&O)" read
// "Open" and "打开", "&&" one "&"), a trailing "..." dropped, blanks at
// either end trimmed.
QString LabelText(const QString &text);

// The label of a control of the table of fields.
QString ControlLabel(const Field &f);
// The heading of a grid column as the window shows it (column from 1).
QString CellHeading(const GridCells &grid, int column);
// The label of a body cell (rows and columns from 1); empty outside the
// grid's body.
QString CellLabel(const GridCells &grid, int row, int column);
// The label of any `get` name: a control ("cbSQL") or a cell
// ("StringGrid1[17][4]"); empty for a name that is neither.
QString NameLabel(std::string_view getName);

// ---- names of steps ----
// Main-table texts that name whole steps.
inline constexpr int kTextNewStep = 2;        // "&New"
inline constexpr int kTextOpenStep = 3;       // "&Open"
inline constexpr int kTextReadStep = 7;       // "&Read from radio"
inline constexpr int kTextBandLimitsStep = 167; // "&Adjustment" (new band limits)
inline constexpr int kTextBatchSetStep = 169; // "Batch Set"
inline constexpr int kTextImportStep = 366;   // "&Import channels (CSV)..."
// Parts of a step name are joined by this character.
inline constexpr char kStepNameSeparator = '|';
// The step name of a text of the main table ("#169", Batch set), with the
// numbers its %1, %2 take ("#473:3,5", Delete channels 3 to 5).
std::string TextStepName(int text, std::initializer_list<int> numbers = {});
// A step name of several parts: a text, then a control or cell ("#246|bAutoOffser_Default").
std::string JoinStepName(std::string_view first, std::string_view second);
// What a step name reads in the active language: each part's label (a
// text number's text, a `get` name's label, anything else as it is),
// joined by " · ".
QString StepLabel(std::string_view stepName);

} // namespace vkt
