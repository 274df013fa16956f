#include "filejob/table_head.h"

#include "batch/encoding.h"
#include "batch/header.h"
#include "csv/csv.h"
#include "filejob/descriptor.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace projkit::filejob {

namespace {

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The complete records at the start of head, without their line ends, up to count of them.
std::vector<std::string_view> Records(std::string_view head, std::size_t count, char delimiter) {
    std::vector<std::string_view> records;
    projkit::csv::RecordScanner scanner(delimiter);
    std::size_t start = 0;
    while (records.size() < count && start < head.size()) {
        const std::size_t end = scanner.FindEnd(head.substr(start));
        if (end == std::string_view::npos) {
            break;
        }
        std::string_view record = head.substr(start, end);
        if (!record.empty() && record.back() == '\r') {
            record.remove_suffix(1);
        }
        records.push_back(record);
        start += end + 1;
    }
    return records;
}

// The header record: the first record, or the whole head when it holds no line end (a file of
// one line without one).
std::string_view HeaderRecord(std::string_view head, bool whole, char delimiter) {
    const std::vector<std::string_view> first = Records(head, 1, delimiter);
    if (!first.empty()) {
        return first.front();
    }
    return whole ? head : std::string_view();
}

}  // namespace

Head ReadHead(const QString& input) {
    Head head;
    const QByteArray path = QFile::encodeName(input);
    // Not blocking: opening a pipe for reading would wait for a writer.
    Descriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        head.problem =
            QStringLiteral("%1 cannot be read: %2.").arg(Native(input), ErrnoText(errno));
        return head;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        head.problem =
            QStringLiteral("%1 cannot be read: %2.").arg(Native(input), ErrnoText(errno));
        return head;
    }
    if (S_ISDIR(info.st_mode)) {
        head.problem = QStringLiteral("%1 is a folder, not a file.").arg(Native(input));
        return head;
    }
    // A pipe or a device has no size to show progress against and no end to wait for.
    if (!S_ISREG(info.st_mode)) {
        head.problem = QStringLiteral("%1 is not a file.").arg(Native(input));
        return head;
    }
    head.text.resize(kHeadBytes);
    std::size_t got = 0;
    while (got < kHeadBytes) {
        const ssize_t n = ::read(fd.Get(), head.text.data() + got, kHeadBytes - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            head.problem =
                QStringLiteral("%1 cannot be read: %2.").arg(Native(input), ErrnoText(errno));
            head.text.clear();
            return head;
        }
        if (n == 0) {
            head.whole = true;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    head.text.resize(got);
    if (const std::string encoding = projkit::batch::ForeignEncoding(head.text);
        !encoding.empty()) {
        // Its NUL bytes are those of a wider encoding: name it, as projkit-cli --csv does.
        head.problem = QStringLiteral(
                           "%1 is %2 text, not UTF-8: convert it first (for example "
                           "iconv -f %2 -t UTF-8).")
                           .arg(Native(input), QString::fromStdString(encoding));
        head.text.clear();
    } else if (const auto nul = head.text.find('\0'); nul != std::string::npos) {
        head.problem = QStringLiteral(
                           "%1 is not a text table: it holds binary data (a NUL byte at byte "
                           "%2).")
                           .arg(Native(input), Grouped(nul + 1));
        head.text.clear();
    }
    return head;
}

Preview ReadPreview(const Head& head, std::size_t maxRows, char delimiter) {
    Preview preview;
    projkit::batch::Options options;  // for the header's names alone
    options.delimiter = delimiter;
    preview.header =
        projkit::batch::AnalyseHeader(HeaderRecord(head.text, head.whole, delimiter), options)
            .names;
    const std::vector<std::string_view> records = Records(head.text, maxRows + 1, delimiter);
    std::vector<std::string_view> fields;
    std::string scratch;
    for (std::size_t i = 1; i < records.size(); ++i) {
        projkit::csv::SplitRecord(records[i], delimiter, fields, scratch);
        preview.rows.emplace_back(fields.begin(), fields.end());
    }
    return preview;
}

ColumnMatches MatchColumns(const std::vector<std::string>& header) {
    // The batch library's own reading of the names, so that the lists offer what a conversion
    // would take.
    const auto ints = [](const std::vector<std::size_t>& columns) {
        return std::vector<int>(columns.begin(), columns.end());
    };
    projkit::batch::Options forward;
    const auto geographic = projkit::batch::CandidateColumns(header, forward);
    projkit::batch::Options inverse;
    inverse.direction = projkit::batch::Direction::kInverse;
    const auto grid = projkit::batch::CandidateColumns(header, inverse);  // zone, X, Y
    ColumnMatches matches;
    matches.latitude = ints(geographic.at(0));
    matches.longitude = ints(geographic.at(1));
    matches.zone = ints(grid.at(0));
    matches.easting = ints(grid.at(1));
    matches.northing = ints(grid.at(2));
    return matches;
}

std::string HeaderProblem(const Head& head, const batch::Options& options) {
    return projkit::batch::AnalyseHeader(HeaderRecord(head.text, head.whole, options.delimiter),
                                         JobOptions(options))
        .error;
}

}  // namespace projkit::filejob
