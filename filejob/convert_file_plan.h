// What the Convert file dialog does with its choices, without a widget: which columns its lists
// offer and choose, what its status line says about them, and what a click on Convert gives:
// the conversion to run, or the one message that stops it and the field it is about. The dialog
// only shows the choices and the outcome; every check is here, where a test reaches it.
#pragma once

#include "filejob/file_job.h"
#include "filejob/table_head.h"

#include <QString>

#include <string>
#include <vector>

namespace projkit::filejob {

// The dialog's choices as its controls hold them; also what it opens with (the converter
// window's choices and, for a dropped file, the input).
struct FormChoices {
    QString input;
    QString output;  // empty: the default beside the input
    // The conversion as chosen; its zone as typed (blanks around it do not count), its spheroid
    // -1 when none is chosen, and its columns left empty: they come from the positions below.
    batch::Options conversion = FileOptions();
    // Positions in the header of the chosen columns; -1 none chosen.
    int firstColumn = -1;   // latitude, or UTM X
    int secondColumn = -1;  // longitude, or UTM Y
    int zoneColumn = -1;    // read only when ZoneColumnRead
};

// The fields a message is about, where the dialog puts the focus.
enum class Field {
    kNone,
    kInput,
    kOutput,
    kSpheroid,
    kZone,
    kDelimiter,
    kFirstColumn,
    kSecondColumn,
    kZoneColumn,
};

// A zone column is read only going back to latitude and longitude without a fixed zone.
bool ZoneColumnRead(const FormChoices& form);

// The columns the lists choose when the header is loaded or the direction changes: the one
// column each is named by, or -1 where no column or several are.
struct ColumnChoice {
    int first = -1;
    int second = -1;
    int zone = -1;
};
ColumnChoice DefaultColumns(const std::vector<std::string>& header, bool inverse);

// What is wrong with the chosen columns (a coordinate without its column), with the field it is
// about; an empty message when nothing is.
struct Problem {
    QString message;
    Field field = Field::kNone;
    bool Empty() const { return message.isEmpty(); }
};
Problem ColumnProblem(const std::vector<std::string>& header, const FormChoices& form);
// The same for the header of head, except where the lists are left empty and the conversion
// finds the point's columns by their names on its own (a pair or WKT column read with any form).
Problem ColumnProblem(const Head& head, const std::vector<std::string>& header,
                      const FormChoices& form);

// The columns for --columns: the chosen ones where they differ from what the header's names
// find; empty when the names find them anyway (as on the command line) or one is not chosen.
std::vector<std::string> ChosenColumns(const std::vector<std::string>& header,
                                       const FormChoices& form);

// The conversion as the form stands, without the checks (for a look at what Convert would run).
batch::Options ConversionOf(const std::vector<std::string>& header, const FormChoices& form);

// What Convert gives, checked in the order the user meets the fields: the input (head is its
// head as read, header its columns), the spheroid, the zone, the options together (a decimal
// comma between commas), the columns, the header as the conversion reads it, and the two files.
// Either problem is set, or conversion and output are the conversion to run; replaces says that
// output exists and is replaced only after a Yes.
struct Plan {
    Problem problem;
    batch::Options conversion;
    QString output;  // the output named, or the default beside the input
    bool replaces = false;
};
Plan MakePlan(const Head& head, const std::vector<std::string>& header, const FormChoices& form);

}  // namespace projkit::filejob
