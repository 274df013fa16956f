#include "dialogs/convert_file_dlg.h"

#include "engine/projection.h"
#include "filejob/table_head.h"
#include "link/opener.h"
#include "platform/data_exchange.h"
#include "platform/message_box.h"
#include "point/zone.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

#include <chrono>

using namespace resources;

namespace {

// Rows of the input the preview shows.
constexpr std::size_t kPreviewRows = 5;
// The progress is shown 20 times a second: smooth to the eye, and nothing to the job, which
// only stores three counters for it.
constexpr int kProgressMilliseconds = 50;

const QString kTables = QStringLiteral("Tables (*.csv *.txt);;All files (*)");

QString Joined(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names) {
        list << QString::fromStdString(name);
    }
    return list.join(QStringLiteral(", "));
}

// The texts of the header positions in matches.
QStringList Names(const std::vector<std::string>& header, const std::vector<int>& matches) {
    QStringList names;
    for (const int at : matches) {
        names << QString::fromStdString(header[static_cast<std::size_t>(at)]);
    }
    return names;
}

bool IsChecked(const platform::CDialog& dialog, int id) {
    const auto* button = qobject_cast<const QAbstractButton*>(dialog.GetDlgItem(id));
    return button != nullptr && button->isChecked();
}

// Opens address with the link's opener and returns at once. The opener belongs to the
// application, so that closing the dialog right after the click does not stop the opening; it
// goes when the outcome is in. A failure is reported as a click on the link reports it.
void OpenWithLinkOpener(QWidget* owner, const QString& address) {
    auto* opener = new weblink::Opener(QCoreApplication::instance());
    QPointer<QWidget> guard(owner);
    const bool started = opener->Open(address, [opener, guard](weblink::OpenCode code) {
        opener->deleteLater();
        if (code != weblink::OpenCode::Opened) {
            platform::ShowMessage(weblink::OpenErrorMessage(code), guard);
        }
    });
    if (!started) {
        opener->deleteLater();
    }
}

}  // namespace

CConvertFileDlg::CConvertFileDlg(QWidget* parent)
    : platform::CDialog(ConvertFileTemplate(), parent) {
    MapCommand(platform::IDOK, [this] { OnConvert(); });
    MapCommand(platform::IDCANCEL, [this] { OnStopOrClose(); });
    MapCommand(IDC_BROWSE_INPUT, [this] { OnBrowseInput(); });
    MapCommand(IDC_BROWSE_OUTPUT, [this] { OnBrowseOutput(); });
    MapCommand(IDC_OPEN_FOLDER, [this] { OnOpenFolder(); });
    MapCommand(IDC_LL_TO_UTM, [this] { OnDirection(); });
    MapCommand(IDC_UTM_TO_LL, [this] { OnDirection(); });
    m_progressTimer.setInterval(kProgressMilliseconds);
    QObject::connect(&m_progressTimer, &QTimer::timeout, this, [this] { ShowProgress(); });
    m_openFolder = [this](const QString& address) { OpenWithLinkOpener(this, address); };
}

CConvertFileDlg::~CConvertFileDlg() {
    // The job's own destructor stops it and waits; its last call posts to a window that is
    // gone by then, which Qt drops.
    m_job.reset();
    // The base hides the window as it goes, and the focus leaving an edit would reach handlers
    // of a dialog that is no more.
    for (const int id : {IDC_INPUT_FILE, IDC_OUTPUT_FILE, IDC_ZONE}) {
        if (QWidget* edit = GetDlgItem(id)) {
            QObject::disconnect(edit, nullptr, this, nullptr);
        }
    }
}

bool CConvertFileDlg::OnInitDialog() {
    platform::CDialog::OnInitDialog();
    if (m_spheroidCombo.GetCount() == 0) {
        for (const char* name : projkit::kSpheroidNames) {
            m_spheroidCombo.AddString(QString::fromLatin1(name));
        }
    }
    m_spheroidCombo.SetCurSel(m_spheroid);

    auto* input = qobject_cast<QLineEdit*>(GetDlgItem(IDC_INPUT_FILE));
    auto* output = qobject_cast<QLineEdit*>(GetDlgItem(IDC_OUTPUT_FILE));
    auto* zone = qobject_cast<QLineEdit*>(GetDlgItem(IDC_ZONE));
    if (input != nullptr && output != nullptr && zone != nullptr &&
        !input->property("connected").toBool()) {
        input->setProperty("connected", true);
        QObject::connect(input, &QLineEdit::textChanged, this, [this] { SuggestOutput(); });
        QObject::connect(input, &QLineEdit::editingFinished, this, [this] { LoadInput(); });
        // A typed output name is the user's: the default no longer follows the input.
        QObject::connect(output, &QLineEdit::textEdited, this,
                         [this] { m_suggestedOutput.clear(); });
        QObject::connect(zone, &QLineEdit::textChanged, this, [this] { UpdateColumnLabels(); });
    }
    if (m_outputPath.isEmpty()) {
        SuggestOutput();
    }
    if (auto* folder = GetDlgItem(IDC_OPEN_FOLDER)) {
        folder->setEnabled(false);
    }
    if (!m_inputPath.isEmpty()) {
        LoadInput();
    } else {
        FillColumnLists();
    }
    // The focus goes to the first tab stop: the input path.
    return true;
}

void CConvertFileDlg::DoDataExchange(platform::CDataExchange& dx) {
    using namespace platform;
    DDX_Text(dx, IDC_INPUT_FILE, m_inputPath);
    DDX_Text(dx, IDC_OUTPUT_FILE, m_outputPath);
    DDX_Radio(dx, IDC_LL_TO_UTM, m_direction);
    DDX_Radio(dx, IDC_DEG_MIN_SEC, m_angleFormat);
    DDX_Control(dx, IDC_SPHEROID, m_spheroidCombo);
    DDX_Text(dx, IDC_ZONE, m_zoneText);
}

QComboBox* CConvertFileDlg::List(int id) const {
    return qobject_cast<QComboBox*>(GetDlgItem(id));
}

void CConvertFileDlg::SetStatus(const QString& text) {
    if (auto* status = qobject_cast<QLabel*>(GetDlgItem(IDC_STATUS))) {
        status->setText(text);
    }
}

void CConvertFileDlg::SuggestOutput() {
    auto* input = qobject_cast<QLineEdit*>(GetDlgItem(IDC_INPUT_FILE));
    auto* output = qobject_cast<QLineEdit*>(GetDlgItem(IDC_OUTPUT_FILE));
    if (input == nullptr || output == nullptr) {
        return;
    }
    // Only a default follows the input and the direction; a name the user typed stays.
    if (!output->text().isEmpty() && output->text() != m_suggestedOutput) {
        return;
    }
    const QString path = input->text().trimmed();
    m_suggestedOutput =
        path.isEmpty() ? QString() : filejob::DefaultOutput(path, IsChecked(*this, IDC_UTM_TO_LL));
    output->setText(m_suggestedOutput);
}

void CConvertFileDlg::OnDirection() {
    SuggestOutput();
    FillColumnLists();
}

QString CConvertFileDlg::LoadInput() {
    const auto* input = qobject_cast<QLineEdit*>(GetDlgItem(IDC_INPUT_FILE));
    const QString path = input != nullptr ? input->text().trimmed() : QString();
    auto* table = qobject_cast<QTableWidget*>(GetDlgItem(IDC_PREVIEW));
    m_loadedInput = path;
    m_header.clear();
    m_head = filejob::Head{};
    if (table != nullptr) {
        table->clear();
        table->setRowCount(0);
        table->setColumnCount(0);
    }
    if (path.isEmpty()) {
        FillColumnLists();
        SetStatus(QString());
        return {};
    }
    m_head = filejob::ReadHead(path);
    if (!m_head.problem.isEmpty()) {
        FillColumnLists();
        SetStatus(m_head.problem);
        return m_head.problem;
    }
    const filejob::Preview preview = filejob::ReadPreview(m_head, kPreviewRows);
    m_header = preview.header;
    if (table != nullptr) {
        table->setColumnCount(static_cast<int>(preview.header.size()));
        QStringList titles;
        for (const std::string& name : preview.header) {
            titles << QString::fromStdString(name);
        }
        table->setHorizontalHeaderLabels(titles);
        table->setRowCount(static_cast<int>(preview.rows.size()));
        for (std::size_t r = 0; r < preview.rows.size(); ++r) {
            for (std::size_t c = 0; c < preview.rows[r].size() && c < preview.header.size(); ++c) {
                table->setItem(static_cast<int>(r), static_cast<int>(c),
                               new QTableWidgetItem(QString::fromStdString(preview.rows[r][c])));
            }
        }
        table->resizeColumnsToContents();
    }
    FillColumnLists();
    QString problem;
    ChosenColumns(problem);
    SetStatus(problem);
    return {};
}

void CConvertFileDlg::FillColumnLists() {
    const bool inverse = IsChecked(*this, IDC_UTM_TO_LL);
    const filejob::ColumnMatches matches = filejob::MatchColumns(m_header);
    const auto fill = [this](int id, const std::vector<int>& found) {
        QComboBox* list = List(id);
        if (list == nullptr) {
            return;
        }
        list->clear();
        for (const std::string& name : m_header) {
            list->addItem(QString::fromStdString(name));
        }
        // One match is the column; none or several leave the choice to the user.
        list->setCurrentIndex(found.size() == 1 ? found.front() : -1);
    };
    fill(IDC_FIRST_COLUMN, inverse ? matches.easting : matches.latitude);
    fill(IDC_SECOND_COLUMN, inverse ? matches.northing : matches.longitude);
    fill(IDC_ZONE_COLUMN, inverse ? matches.zone : std::vector<int>{});
    UpdateColumnLabels();
}

void CConvertFileDlg::UpdateColumnLabels() {
    const bool inverse = IsChecked(*this, IDC_UTM_TO_LL);
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(IDC_FIRST_COLUMN_LABEL))) {
        label->setText(inverse ? QStringLiteral("UTM &X:") : QStringLiteral("&Latitude:"));
    }
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(IDC_SECOND_COLUMN_LABEL))) {
        label->setText(inverse ? QStringLiteral("UTM &Y:") : QStringLiteral("Lon&gitude:"));
    }
    // A zone column is read only going back to latitude and longitude without a fixed zone.
    const auto* zone = qobject_cast<QLineEdit*>(GetDlgItem(IDC_ZONE));
    if (QComboBox* list = List(IDC_ZONE_COLUMN)) {
        list->setEnabled(inverse && zone != nullptr && zone->text().trimmed().isEmpty() &&
                         m_job == nullptr);
    }
}

std::vector<std::string> CConvertFileDlg::ChosenColumns(QString& problem) const {
    const bool inverse = IsChecked(*this, IDC_UTM_TO_LL);
    const filejob::ColumnMatches matches = filejob::MatchColumns(m_header);
    const QComboBox* zoneList = List(IDC_ZONE_COLUMN);
    const bool zoneColumn = zoneList != nullptr && zoneList->isEnabled();

    struct Need {
        int id;
        const char* what;
        const std::vector<int>& found;
    };
    std::vector<Need> needs;
    if (zoneColumn) {
        needs.push_back({IDC_ZONE_COLUMN, "zone", matches.zone});
    }
    needs.push_back({IDC_FIRST_COLUMN, inverse ? "UTM X" : "latitude",
                     inverse ? matches.easting : matches.latitude});
    needs.push_back({IDC_SECOND_COLUMN, inverse ? "UTM Y" : "longitude",
                     inverse ? matches.northing : matches.longitude});

    std::vector<std::string> chosen;
    bool asFound = true;
    for (const Need& need : needs) {
        const QComboBox* list = List(need.id);
        const int at = list != nullptr ? list->currentIndex() : -1;
        if (at < 0 || static_cast<std::size_t>(at) >= m_header.size()) {
            const QString what = QString::fromLatin1(need.what);
            if (need.found.empty()) {
                problem = QStringLiteral(
                              "No column of the header is named for the %1. Choose its column; "
                              "the columns found are: %2.")
                              .arg(what, Joined(m_header));
            } else {
                problem = QStringLiteral("Several columns are named for the %1 (%2). Choose one.")
                              .arg(what, Names(m_header, need.found).join(QStringLiteral(", ")));
            }
            return {};
        }
        chosen.push_back(m_header[static_cast<std::size_t>(at)]);
        asFound = asFound && need.found.size() == 1 && need.found.front() == at;
    }
    // Columns that the header's names find anyway are not named again, as on the command line.
    return asFound ? std::vector<std::string>{} : chosen;
}

filejob::Choices CConvertFileDlg::CurrentChoices() const {
    filejob::Choices choices;
    choices.inverse = IsChecked(*this, IDC_UTM_TO_LL);
    choices.angleFormat = IsChecked(*this, IDC_DEG_MIN_SEC) ? 0 : 1;
    choices.spheroid = m_spheroidCombo.GetCurSel();
    if (const auto* zone = qobject_cast<QLineEdit*>(GetDlgItem(IDC_ZONE))) {
        choices.zone = zone->text().trimmed().toStdString();
    }
    QString problem;
    choices.columns = ChosenColumns(problem);
    return choices;
}

void CConvertFileDlg::OnConvert() {
    // One job at a time, until its result is in.
    if (m_job != nullptr) {
        return;
    }
    UpdateData(true);
    const auto refuse = [this](int id, const QString& message) {
        SetStatus(message);
        platform::ShowMessage(message, this);
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id))) {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        } else if (QWidget* control = GetDlgItem(id)) {
            control->setFocus(Qt::OtherFocusReason);
        }
    };

    const QString input = m_inputPath.trimmed();
    if (input.isEmpty()) {
        refuse(IDC_INPUT_FILE, QStringLiteral("Please enter the file to convert."));
        return;
    }
    if (input != m_loadedInput) {
        LoadInput();
    }
    if (!m_head.problem.isEmpty()) {
        refuse(IDC_INPUT_FILE, m_head.problem);
        return;
    }
    if (m_header.empty() || (m_header.size() == 1 && m_header.front().empty())) {
        refuse(IDC_INPUT_FILE,
               QStringLiteral("%1 is empty: it has no header line naming its columns.")
                   .arg(QDir::toNativeSeparators(input)));
        return;
    }
    if (m_spheroidCombo.GetCurSel() < 0) {
        refuse(IDC_SPHEROID, QStringLiteral("Please choose a spheroid."));
        return;
    }
    const QString zone = m_zoneText.trimmed();
    if (!zone.isEmpty() && !projkit::point::ReadZone(zone.toStdString())) {
        refuse(IDC_ZONE, QStringLiteral("Please enter a UTM zone such as 18S, or leave the zone "
                                        "empty for each row's own zone."));
        return;
    }
    QString columnProblem;
    ChosenColumns(columnProblem);
    if (!columnProblem.isEmpty()) {
        const QComboBox* first = List(IDC_FIRST_COLUMN);
        const QComboBox* zoneList = List(IDC_ZONE_COLUMN);
        int id = IDC_SECOND_COLUMN;
        if (zoneList != nullptr && zoneList->isEnabled() && zoneList->currentIndex() < 0) {
            id = IDC_ZONE_COLUMN;
        } else if (first != nullptr && first->currentIndex() < 0) {
            id = IDC_FIRST_COLUMN;
        }
        refuse(id, columnProblem);
        return;
    }
    // The last word is the conversion's own reading of the header (two columns of one name).
    if (const std::string problem = filejob::HeaderProblem(m_head, CurrentChoices());
        !problem.empty()) {
        refuse(IDC_FIRST_COLUMN, QStringLiteral("%1: %2.").arg(QDir::toNativeSeparators(input),
                                                               QString::fromStdString(problem)));
        return;
    }

    QString output = m_outputPath.trimmed();
    if (output.isEmpty()) {
        output = filejob::DefaultOutput(input, IsChecked(*this, IDC_UTM_TO_LL));
        m_outputPath = output;
        m_suggestedOutput = output;
        UpdateData(false);
    }
    if (const QString problem = filejob::CheckFiles(input, output); !problem.isEmpty()) {
        refuse(IDC_OUTPUT_FILE, problem);
        return;
    }
    if (QFileInfo::exists(output) &&
        !platform::AskYesNo(
            QStringLiteral("%1 already exists.\nReplace it?").arg(QDir::toNativeSeparators(output)),
            this)) {
        SetStatus(QString());
        return;
    }

    m_job = std::make_unique<filejob::Job>(input, output, CurrentChoices());
    m_job->SetPieceObserver(m_pieceObserver);
    m_finishedOutput.clear();
    SetRunning(true);
    SetStatus(QStringLiteral("Converting..."));
    QPointer<CConvertFileDlg> self(this);
    m_job->Start([self](const filejob::Result& result) {
        // On the job's thread: the window takes the result on its own.
        QMetaObject::invokeMethod(
            self,
            [self, result] {
                if (self != nullptr) {
                    self->Finished(result);
                }
            },
            Qt::QueuedConnection);
    });
    m_progressTimer.start();
}

void CConvertFileDlg::ShowProgress() {
    if (m_job == nullptr) {
        return;
    }
    const filejob::Progress progress = m_job->Snapshot();
    const int percent = progress.totalBytes == 0
                            ? 100
                            : static_cast<int>(progress.bytesRead * 100 / progress.totalBytes);
    if (auto* bar = qobject_cast<QProgressBar*>(GetDlgItem(IDC_PROGRESS))) {
        bar->setValue(percent);
    }
    const double seconds = std::chrono::duration<double>(progress.elapsed).count();
    const auto perSecond =
        seconds > 0.0 ? static_cast<std::uint64_t>(static_cast<double>(progress.rows) / seconds)
                      : 0;
    SetStatus(QStringLiteral("%1 rows, %2%, %3 rows per second")
                  .arg(filejob::Grouped(progress.rows))
                  .arg(percent)
                  .arg(filejob::Grouped(perSecond)));
}

void CConvertFileDlg::Finished(const filejob::Result& result) {
    m_progressTimer.stop();
    m_lastResult = result;
    const QString output = m_job != nullptr ? m_outputPath.trimmed() : QString();
    m_job.reset();
    SetRunning(false);
    auto* bar = qobject_cast<QProgressBar*>(GetDlgItem(IDC_PROGRESS));
    switch (result.outcome) {
        case filejob::Result::Outcome::Converted:
            if (bar != nullptr) {
                bar->setValue(100);
            }
            m_finishedOutput = output;
            SetStatus(filejob::Summary(result.progress));
            if (QWidget* folder = GetDlgItem(IDC_OPEN_FOLDER)) {
                folder->setEnabled(true);
                // Enter now opens the folder; Tab and Esc work as before.
                folder->setFocus(Qt::OtherFocusReason);
            }
            Announce(filejob::Summary(result.progress));
            break;
        case filejob::Result::Outcome::Stopped:
            if (bar != nullptr) {
                bar->setValue(0);
            }
            SetStatus(QStringLiteral("Stopped. Nothing was written."));
            Announce(QStringLiteral("Stopped. Nothing was written."));
            break;
        case filejob::Result::Outcome::Failed:
            if (bar != nullptr) {
                bar->setValue(0);
            }
            SetStatus(result.message);
            Announce(result.message);
            platform::ShowMessage(result.message, this);
            break;
    }
}

void CConvertFileDlg::SetRunning(bool running) {
    // The focus goes to Cancel first, so that it does not run through the controls being
    // disabled under it (each one passing it on to the next).
    if (running) {
        if (QWidget* cancel = GetDlgItem(platform::IDCANCEL)) {
            cancel->setFocus(Qt::OtherFocusReason);
            cancel->setAccessibleDescription(QString());
        }
        if (QWidget* folder = GetDlgItem(IDC_OPEN_FOLDER)) {
            folder->setAccessibleDescription(QString());
        }
    }
    // While a job runs only Cancel (and the preview, to look at) answers.
    for (const int id : {IDC_INPUT_FILE, IDC_BROWSE_INPUT, IDC_OUTPUT_FILE, IDC_BROWSE_OUTPUT,
                         IDC_LL_TO_UTM, IDC_UTM_TO_LL, IDC_DEG_MIN_SEC, IDC_DECIMAL, IDC_SPHEROID,
                         IDC_ZONE, IDC_FIRST_COLUMN, IDC_SECOND_COLUMN, platform::IDOK}) {
        if (QWidget* control = GetDlgItem(id)) {
            control->setEnabled(!running);
        }
    }
    if (QWidget* folder = GetDlgItem(IDC_OPEN_FOLDER)) {
        folder->setEnabled(false);
    }
    UpdateColumnLabels();
}

void CConvertFileDlg::Announce(const QString& text) {
    // A screen reader does not read a label that changes away from the focus; it reads the
    // description of the control that has the focus when it changes, and when the focus lands
    // on it.
    if (QWidget* focus = focusWidget()) {
        focus->setAccessibleDescription(text);
    }
}

void CConvertFileDlg::OnStopOrClose() {
    if (Converting()) {
        m_job->Stop();
        SetStatus(QStringLiteral("Stopping..."));
        return;
    }
    EndDialog(platform::IDCANCEL);
}

void CConvertFileDlg::OnBrowseInput() {
    auto* input = qobject_cast<QLineEdit*>(GetDlgItem(IDC_INPUT_FILE));
    const QString chosen =
        QFileDialog::getOpenFileName(this, QStringLiteral("Convert file"),
                                     input != nullptr ? input->text() : QString(), kTables);
    if (chosen.isEmpty() || input == nullptr) {
        return;
    }
    input->setText(chosen);
    LoadInput();
    input->setFocus(Qt::OtherFocusReason);
}

void CConvertFileDlg::OnBrowseOutput() {
    auto* output = qobject_cast<QLineEdit*>(GetDlgItem(IDC_OUTPUT_FILE));
    // The replacing of an existing file is asked once, at Convert.
    const QString chosen = QFileDialog::getSaveFileName(
        this, QStringLiteral("Output file"), output != nullptr ? output->text() : QString(),
        kTables, nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty() || output == nullptr) {
        return;
    }
    output->setText(chosen);
    m_suggestedOutput.clear();
}

void CConvertFileDlg::OnOpenFolder() {
    if (m_finishedOutput.isEmpty()) {
        return;
    }
    const QString folder = QFileInfo(m_finishedOutput).absolutePath();
    if (m_openFolder) {
        m_openFolder(QUrl::fromLocalFile(folder).toString());
    }
}
