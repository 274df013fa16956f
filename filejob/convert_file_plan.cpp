#include "filejob/convert_file_plan.h"

#include "point/zone.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace projkit::filejob {

namespace {

QString Joined(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names) {
        list << QString::fromStdString(name);
    }
    return list.join(QStringLiteral(", "));
}

// The texts of the header positions in matches.
QString Names(const std::vector<std::string>& header, const std::vector<int>& matches) {
    QStringList names;
    for (const int at : matches) {
        names << QString::fromStdString(header[static_cast<std::size_t>(at)]);
    }
    return names.join(QStringLiteral(", "));
}

// One coordinate's column: the list it is chosen in, what it is, the columns its names match
// and the position chosen.
struct Need {
    Field field;
    const char* what;
    std::vector<int> found;
    int chosen;
};

std::vector<Need> Needs(const std::vector<std::string>& header, const FormChoices& form) {
    ColumnMatches matches = MatchColumns(header);
    std::vector<Need> needs;
    const bool inverse = Inverse(form.conversion);
    if (ZoneColumnRead(form)) {
        needs.push_back({Field::kZoneColumn, "zone", std::move(matches.zone), form.zoneColumn});
    }
    needs.push_back({Field::kFirstColumn, inverse ? "UTM X" : "latitude",
                     inverse ? std::move(matches.easting) : std::move(matches.latitude),
                     form.firstColumn});
    needs.push_back({Field::kSecondColumn, inverse ? "UTM Y" : "longitude",
                     inverse ? std::move(matches.northing) : std::move(matches.longitude),
                     form.secondColumn});
    return needs;
}

std::string Trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

bool Chosen(const std::vector<std::string>& header, int at) {
    return at >= 0 && static_cast<std::size_t>(at) < header.size();
}

}  // namespace

bool ZoneColumnRead(const FormChoices& form) {
    return Inverse(form.conversion) && Trimmed(form.conversion.zone).empty();
}

ColumnChoice DefaultColumns(const std::vector<std::string>& header, bool inverse) {
    const ColumnMatches matches = MatchColumns(header);
    // One match is the column; none or several leave the choice to the user.
    const auto one = [](const std::vector<int>& found) {
        return found.size() == 1 ? found.front() : -1;
    };
    ColumnChoice choice;
    choice.first = one(inverse ? matches.easting : matches.latitude);
    choice.second = one(inverse ? matches.northing : matches.longitude);
    choice.zone = inverse ? one(matches.zone) : -1;
    return choice;
}

Problem ColumnProblem(const std::vector<std::string>& header, const FormChoices& form) {
    for (const Need& need : Needs(header, form)) {
        if (Chosen(header, need.chosen)) {
            continue;
        }
        const QString what = QString::fromLatin1(need.what);
        if (need.found.empty()) {
            return {QStringLiteral("No column of the header is named for the %1. Choose its "
                                   "column; the columns found are: %2.")
                        .arg(what, Joined(header)),
                    need.field};
        }
        return {QStringLiteral("Several columns are named for the %1 (%2). Choose one.")
                    .arg(what, Names(header, need.found)),
                need.field};
    }
    return {};
}

Problem ColumnProblem(const Head& head, const std::vector<std::string>& header,
                      const FormChoices& form) {
    Problem problem = ColumnProblem(header, form);
    // Lists left empty are no problem where the conversion finds its columns by their names on
    // its own (a pair or WKT column, read with any form).
    if (!problem.Empty() && head.problem.isEmpty() &&
        HeaderProblem(head, ConversionOf(header, form)).empty()) {
        return {};
    }
    return problem;
}

std::vector<std::string> ChosenColumns(const std::vector<std::string>& header,
                                       const FormChoices& form) {
    std::vector<std::string> chosen;
    bool asFound = true;
    for (const Need& need : Needs(header, form)) {
        if (!Chosen(header, need.chosen)) {
            return {};
        }
        chosen.push_back(header[static_cast<std::size_t>(need.chosen)]);
        asFound = asFound && need.found.size() == 1 && need.found.front() == need.chosen;
    }
    // Columns that the header's names find anyway are not named again, as on the command line.
    return asFound ? std::vector<std::string>{} : chosen;
}

batch::Options ConversionOf(const std::vector<std::string>& header, const FormChoices& form) {
    batch::Options options = form.conversion;
    options.zone = Trimmed(options.zone);
    options.columns = ChosenColumns(header, form);
    return options;
}

Plan MakePlan(const Head& head, const std::vector<std::string>& header, const FormChoices& form) {
    Plan plan;
    const auto refuse = [&plan](Field field, const QString& message) {
        plan.problem = {message, field};
        return plan;
    };
    const QString input = form.input.trimmed();
    if (input.isEmpty()) {
        return refuse(Field::kInput, QStringLiteral("Please enter the file to convert."));
    }
    if (!head.problem.isEmpty()) {
        return refuse(Field::kInput, head.problem);
    }
    if (header.empty() || (header.size() == 1 && header.front().empty())) {
        return refuse(Field::kInput,
                      QStringLiteral("%1 is empty: it has no header line naming its columns.")
                          .arg(QDir::toNativeSeparators(input)));
    }
    if (form.conversion.spheroid < 0) {
        return refuse(Field::kSpheroid, QStringLiteral("Please choose a spheroid."));
    }
    // A zone with its band letter, read as the window reads it; a bare zone number with a fixed
    // hemisphere, or a hemisphere letter, is for the conversion's own reading to judge.
    const std::string zone = Trimmed(form.conversion.zone);
    const bool bandLetter = form.conversion.hemisphere == projkit::batch::Hemisphere::kFromZone &&
                            form.conversion.zoneLetters == projkit::batch::ZoneLetters::kBand;
    if (!zone.empty() && bandLetter && !projkit::point::ReadZone(zone)) {
        return refuse(Field::kZone, QStringLiteral("Please enter a UTM zone such as 18S, or leave "
                                                   "the zone empty for each row's own zone."));
    }
    if (form.conversion.decimalComma && form.conversion.delimiter == ',') {
        return refuse(Field::kDelimiter,
                      QStringLiteral("A decimal comma needs another character between the "
                                     "fields. Choose the semicolon or the tab."));
    }
    if (Problem columns = ColumnProblem(head, header, form); !columns.Empty()) {
        plan.problem = std::move(columns);
        return plan;
    }
    plan.conversion = ConversionOf(header, form);
    // Options that cannot go together (such as a zone the conversion does not read), as the
    // conversion would refuse them.
    if (const std::string problem = projkit::batch::CheckOptions(JobOptions(plan.conversion));
        !problem.empty()) {
        return refuse(Field::kNone, QStringLiteral("These choices cannot go together: %1.")
                                        .arg(QString::fromStdString(problem)));
    }
    // The last word is the conversion's own reading of the header (two columns of one name).
    if (const std::string problem = HeaderProblem(head, plan.conversion); !problem.empty()) {
        return refuse(Field::kFirstColumn,
                      QStringLiteral("%1: %2.").arg(QDir::toNativeSeparators(input),
                                                    QString::fromStdString(problem)));
    }
    plan.output = form.output.trimmed();
    if (plan.output.isEmpty()) {
        plan.output = DefaultOutput(input, Inverse(form.conversion));
    }
    if (const QString problem = CheckFiles(input, plan.output); !problem.isEmpty()) {
        return refuse(Field::kOutput, problem);
    }
    plan.replaces = QFileInfo::exists(plan.output);
    return plan;
}

}  // namespace projkit::filejob
