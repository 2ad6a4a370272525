// Comparing two configurations control by control.
//
// Two records are compared as the window shows them: every control of the
// table of fields and every grid cell whose shown text differs is listed
// by its `get` name with both texts. Bytes of the record that differ but
// that no listed control or cell shows (spare bytes, a channel that is not
// in use, a value no list item shows on either side) are listed as
// address ranges, so two different records never compare as equal.
#pragma once

#include "field_texts.h"
#include "project.h"

#include <QString>

#include <string>
#include <vector>

namespace vkt {

// A control of the table of fields or one cell of a grid.
struct ControlRef {
    const Field *field = nullptr;
    const GridCells *grid = nullptr;
    int row = 0;
    int column = 0;

    // Its name as `vkt410-cli get` and `set` take it: "cbTOT",
    // "StringGrid1[17][4]".
    std::string name() const;
    // What it shows for the state, in the active language.
    QString shown(const ProgramState &s) const;
};

// The control's label in the active language, for a listing.
QString ControlLabelText(const ControlRef &c);

// Every control of every page, then every cell of every grid, in page
// order (the order of `vkt410-cli get`).
const std::vector<ControlRef> &AllControls();

// The record bytes a control's shown text is taken from: its own field,
// and what it depends on (a channel's in-use bit, the entries a signalling
// system names). A change outside them never changes what it shows.
std::vector<ByteRange> ShownBytes(const ControlRef &c);

struct ShownDifference {
    ControlRef control;
    QString before, after; // shown texts in the active language
};

struct RecordComparison {
    std::vector<ShownDifference> shown; // in page order
    std::vector<ByteRange> unshown;     // differing bytes none of `shown` is taken from
    bool equal() const { return shown.empty() && unshown.empty(); }
};

// Compares two states as the window would show them, in the active
// language. Only controls whose bytes differ are looked at, so comparing
// two nearly equal records is quick.
RecordComparison CompareStates(const ProgramState &before, const ProgramState &after);

// "0x47C9" or "0x4939-0x4949": a range of record offsets.
std::string RangeText(const ByteRange &r);
// The bytes of a range in hexadecimal ("00 05 FF"); for a long range its
// first 16 bytes and the count.
std::string RangeBytesText(const RadioData &d, const ByteRange &r);

} // namespace vkt
