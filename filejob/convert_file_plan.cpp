#include "filejob/convert_file_plan.h"

#include "point/zone.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace filejob {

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
    if (ZoneColumnRead(form)) {
        needs.push_back({Field::kZoneColumn, "zone", std::move(matches.zone), form.zoneColumn});
    }
    needs.push_back({Field::kFirstColumn, form.inverse ? "UTM X" : "latitude",
                     form.inverse ? std::move(matches.easting) : std::move(matches.latitude),
                     form.firstColumn});
    needs.push_back({Field::kSecondColumn, form.inverse ? "UTM Y" : "longitude",
                     form.inverse ? std::move(matches.northing) : std::move(matches.longitude),
                     form.secondColumn});
    return needs;
}

bool Chosen(const std::vector<std::string>& header, int at) {
    return at >= 0 && static_cast<std::size_t>(at) < header.size();
}

}  // namespace

bool ZoneColumnRead(const FormChoices& form) {
    return form.inverse && form.zone.trimmed().isEmpty();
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

Choices ConversionOf(const std::vector<std::string>& header, const FormChoices& form) {
    Choices choices;
    choices.inverse = form.inverse;
    choices.angleFormat = form.angleFormat;
    choices.spheroid = form.spheroid;
    choices.zone = form.zone.trimmed().toStdString();
    choices.columns = ChosenColumns(header, form);
    return choices;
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
    if (form.spheroid < 0) {
        return refuse(Field::kSpheroid, QStringLiteral("Please choose a spheroid."));
    }
    const QString zone = form.zone.trimmed();
    if (!zone.isEmpty() && !projkit::point::ReadZone(zone.toStdString())) {
        return refuse(Field::kZone, QStringLiteral("Please enter a UTM zone such as 18S, or leave "
                                                   "the zone empty for each row's own zone."));
    }
    if (Problem columns = ColumnProblem(header, form); !columns.Empty()) {
        plan.problem = std::move(columns);
        return plan;
    }
    plan.choices = ConversionOf(header, form);
    // The last word is the conversion's own reading of the header (two columns of one name).
    if (const std::string problem = HeaderProblem(head, plan.choices); !problem.empty()) {
        return refuse(Field::kFirstColumn,
                      QStringLiteral("%1: %2.").arg(QDir::toNativeSeparators(input),
                                                    QString::fromStdString(problem)));
    }
    plan.output = form.output.trimmed();
    if (plan.output.isEmpty()) {
        plan.output = DefaultOutput(input, form.inverse);
    }
    if (const QString problem = CheckFiles(input, plan.output); !problem.isEmpty()) {
        return refuse(Field::kOutput, problem);
    }
    plan.replaces = QFileInfo::exists(plan.output);
    return plan;
}

}  // namespace filejob
