#include "dialogs/convert_file_dlg.h"

#include "engine/projection.h"
#include "link/opener.h"
#include "platform/message_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <initializer_list>

namespace projkit::dialogs {

namespace {

using projkit::batch::Hemisphere;
using projkit::batch::ZoneLetters;
using projkit::point::AngleForm;
using projkit::point::AngleOutput;

// Rows of the input the preview shows.
constexpr std::size_t kPreviewRows = 5;
// The progress is shown 20 times a second: smooth to the eye, and nothing to the job, which
// only stores three counters for it.
constexpr int kProgressMilliseconds = 50;

const QString kTables = QStringLiteral("Tables (*.csv *.txt);;All files (*)");

// The characters a row's fields may be separated by, in the list's order.
constexpr char kDelimiters[] = {',', ';', '\t'};

// A label for buddy, whose mnemonic moves the focus there; assistive technology names the
// control by it (without the mnemonic's ampersand and the colon).
QLabel* LabelFor(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    QString name = text;
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    buddy->setAccessibleName(name);
    return label;
}

QComboBox* List(const QStringList& items) {
    auto* list = new QComboBox;
    list->addItems(items);
    return list;
}

int DelimiterIndex(char delimiter) {
    for (int i = 0; i < static_cast<int>(sizeof kDelimiters); ++i) {
        if (kDelimiters[i] == delimiter) {
            return i;
        }
    }
    return 0;
}

// Opens address with the link's opener and returns at once. The opener belongs to the
// application, so that closing the dialog right after the click does not stop the opening; it
// goes when the outcome is in. A failure is reported as a click on the link reports it.
void OpenWithLinkOpener(QWidget* owner, const QString& address) {
    auto* opener = new link::Opener(QCoreApplication::instance());
    QPointer<QWidget> guard(owner);
    const bool started = opener->Open(address, [opener, guard](link::OpenCode code) {
        opener->deleteLater();
        if (code != link::OpenCode::Opened) {
            platform::ShowMessage(link::OpenErrorMessage(code), guard);
        }
    });
    if (!started) {
        opener->deleteLater();
    }
}

}  // namespace

CConvertFileDlg::CConvertFileDlg(const filejob::FormChoices& opening, QWidget* parent)
    : QDialog(parent) {
    // A modal frame: caption and close box; no context help.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Convert file"));
    Build();
    m_progressTimer.setInterval(kProgressMilliseconds);
    QObject::connect(&m_progressTimer, &QTimer::timeout, this, [this] { ShowProgress(); });
    m_openFolder = [this](const QString& address) { OpenWithLinkOpener(this, address); };
    Show(opening);
    FitToScreen();
}

void CConvertFileDlg::FitToScreen() {
    const QScreen* where = screen();
    if (where == nullptr) {
        return;
    }
    const QRect area = where->availableGeometry();
    // What stands outside the scrolled part: the margins, the buttons, and an allowance for the
    // window's frame and title bar.
    const QMargins margins = layout()->contentsMargins();
    const int frame = 2 * fontMetrics().height();
    const int outsideWidth = margins.left() + margins.right() + frame / 2;
    const int outsideHeight = margins.top() + margins.bottom() + layout()->spacing() +
                              m_buttons->sizeHint().height() + frame;
    QSize want = m_content->sizeHint();
    const int roomHeight = area.height() - outsideHeight;
    if (want.height() > roomHeight) {
        want.setHeight(roomHeight);
        want.rwidth() += m_scroll->verticalScrollBar()->sizeHint().width();
    }
    want.setWidth(std::min(want.width(), area.width() - outsideWidth));
    m_scroll->setMinimumSize(std::max(want.width(), 0), std::max(want.height(), 0));
    setMaximumSize(area.size());
}

CConvertFileDlg::~CConvertFileDlg() {
    // The job's own destructor stops it and waits; its last call posts to a window that is
    // gone by then, which Qt drops.
    m_job.reset();
    // The focus leaving an edit as the window goes would reach handlers of a dialog that is no
    // more.
    for (QWidget* edit : {static_cast<QWidget*>(m_ui.input), static_cast<QWidget*>(m_ui.output),
                          static_cast<QWidget*>(m_ui.zone)}) {
        QObject::disconnect(edit, nullptr, this, nullptr);
    }
}

void CConvertFileDlg::Build() {
    Controls& ui = m_ui;
    // Created in tab order: the input first, where the keyboard starts.
    ui.input = new QLineEdit;
    ui.browseInput = new QPushButton(QStringLiteral("&Browse..."));
    ui.output = new QLineEdit;
    ui.browseOutput = new QPushButton(QStringLiteral("Bro&wse..."));
    // The two Browse buttons look alike; a screen reader tells them apart.
    ui.browseInput->setAccessibleName(QStringLiteral("Browse for the input file"));
    ui.browseOutput->setAccessibleName(QStringLiteral("Browse for the output file"));
    auto* files = new QGridLayout;
    files->addWidget(LabelFor(QStringLiteral("&Input file:"), ui.input), 0, 0);
    files->addWidget(ui.input, 0, 1);
    files->addWidget(ui.browseInput, 0, 2);
    files->addWidget(LabelFor(QStringLiteral("&Output file:"), ui.output), 1, 0);
    files->addWidget(ui.output, 1, 1);
    files->addWidget(ui.browseOutput, 1, 2);

    // The conversion, opened with the converter window's choices.
    ui.llToUtm = new QRadioButton(QStringLiteral("LL to UTM"));
    ui.utmToLl = new QRadioButton(QStringLiteral("UTM to LL"));
    m_direction = new QButtonGroup(this);
    m_direction->addButton(ui.llToUtm, 0);
    m_direction->addButton(ui.utmToLl, 1);
    ui.readAngles = List({QStringLiteral("decimal degrees"), QStringLiteral("deg,min,sec"),
                          QStringLiteral("any form (40°26'46\"N, N 40 26.767)")});
    ui.writeAngles = List({QStringLiteral("decimal degrees"), QStringLiteral("deg,min,sec"),
                           QStringLiteral("40°26'46.30\"N"), QStringLiteral("40.446200°N"),
                           QStringLiteral("40°26.7720'N")});
    ui.spheroid = new QComboBox;
    for (const char* name : projkit::kSpheroidNames) {
        ui.spheroid->addItem(QString::fromLatin1(name));
    }
    ui.zone = new QLineEdit;
    // Wide enough for a whole zone as files write it ("018 S"), however the row is squeezed.
    ui.zone->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    ui.zone->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000000")) + 16);
    ui.hemisphere = List({QStringLiteral("from the zone's letter"), QStringLiteral("north"),
                          QStringLiteral("south"), QStringLiteral("from a column")});
    ui.zoneLetters = new QCheckBox(QStringLiteral("Zone letters N and S are hemisph&eres"));
    ui.delimiter =
        List({QStringLiteral("comma (,)"), QStringLiteral("semicolon (;)"), QStringLiteral("tab")});
    ui.decimalComma = new QCheckBox(QStringLiteral("Decimal &comma (40,446)"));
    ui.engine =
        List({QStringLiteral("exact (nanometres)"), QStringLiteral("the window's numbers")});
    ui.convergence = new QCheckBox(QStringLiteral("Convergence &and scale"));

    auto* directions = new QHBoxLayout;
    directions->addWidget(ui.llToUtm);
    directions->addWidget(ui.utmToLl);
    directions->addStretch();
    auto* zoneRow = new QHBoxLayout;
    zoneRow->addWidget(ui.zone);
    zoneRow->addWidget(new QLabel(QStringLiteral("empty: each row's own")));
    zoneRow->addStretch();
    auto* conversion = new QGridLayout;
    conversion->addLayout(directions, 0, 0, 1, 4);
    conversion->addWidget(LabelFor(QStringLiteral("&Read angles:"), ui.readAngles), 1, 0);
    conversion->addWidget(ui.readAngles, 1, 1);
    conversion->addWidget(LabelFor(QStringLiteral("Wri&te angles:"), ui.writeAngles), 1, 2);
    conversion->addWidget(ui.writeAngles, 1, 3);
    conversion->addWidget(LabelFor(QStringLiteral("S&pheroid:"), ui.spheroid), 2, 0);
    conversion->addWidget(ui.spheroid, 2, 1);
    conversion->addWidget(LabelFor(QStringLiteral("UTM &Zone:"), ui.zone), 2, 2);
    conversion->addLayout(zoneRow, 2, 3);
    conversion->addWidget(LabelFor(QStringLiteral("&Hemisphere:"), ui.hemisphere), 3, 0);
    conversion->addWidget(ui.hemisphere, 3, 1);
    conversion->addWidget(ui.zoneLetters, 3, 2, 1, 2);
    conversion->addWidget(LabelFor(QStringLiteral("Field &separator:"), ui.delimiter), 4, 0);
    conversion->addWidget(ui.delimiter, 4, 1);
    conversion->addWidget(ui.decimalComma, 4, 2, 1, 2);
    conversion->addWidget(LabelFor(QStringLiteral("Nu&mbers:"), ui.engine), 5, 0);
    conversion->addWidget(ui.engine, 5, 1);
    conversion->addWidget(ui.convergence, 5, 2, 1, 2);
    conversion->setColumnStretch(3, 1);
    auto* conversionBox = new QGroupBox(QStringLiteral("Conversion"));
    conversionBox->setLayout(conversion);

    // The columns the coordinates are read from.
    ui.firstColumn = new QComboBox;
    ui.secondColumn = new QComboBox;
    ui.zoneColumn = new QComboBox;
    ui.firstColumnLabel = LabelFor(QStringLiteral("&Latitude:"), ui.firstColumn);
    ui.secondColumnLabel = LabelFor(QStringLiteral("Lon&gitude:"), ui.secondColumn);
    for (QComboBox* list : {ui.firstColumn, ui.secondColumn, ui.zoneColumn}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        list->setMinimumContentsLength(8);
    }
    auto* columns = new QHBoxLayout;
    columns->addWidget(ui.firstColumnLabel);
    columns->addWidget(ui.firstColumn, 1);
    columns->addWidget(ui.secondColumnLabel);
    columns->addWidget(ui.secondColumn, 1);
    columns->addWidget(LabelFor(QStringLiteral("Zo&ne:"), ui.zoneColumn));
    columns->addWidget(ui.zoneColumn, 1);
    auto* columnsBox = new QGroupBox(QStringLiteral("Columns"));
    columnsBox->setLayout(columns);

    // The first rows of the input, then the run.
    ui.preview = new QTableWidget;
    ui.preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui.preview->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab leaves the table for the next control, as it leaves every other control.
    ui.preview->setTabKeyNavigation(false);
    ui.preview->verticalHeader()->setVisible(false);
    ui.preview->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    ui.preview->setWordWrap(false);
    ui.preview->setMinimumHeight((fontMetrics().height() + 4) * static_cast<int>(kPreviewRows + 2));
    QLabel* previewLabel = LabelFor(QStringLiteral("Pre&view:"), ui.preview);
    ui.progress = new QProgressBar;
    ui.progress->setRange(0, 100);
    ui.progress->setValue(0);
    ui.progress->setTextVisible(false);
    ui.progress->setFocusPolicy(Qt::NoFocus);
    ui.progress->setAccessibleName(QStringLiteral("Progress"));
    ui.status = new QLabel;
    ui.status->setTextFormat(Qt::PlainText);
    ui.status->setWordWrap(true);
    ui.status->setMinimumHeight(fontMetrics().lineSpacing() * 2);
    ui.status->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ui.openFolder = new QPushButton(QStringLiteral("Open &folder"));
    ui.convert = new QPushButton(QStringLiteral("Convert"));
    ui.cancel = new QPushButton(QStringLiteral("Cancel"));
    ui.convert->setDefault(true);
    // Room around the words at any font size, as at the desktop's usual one.
    for (QPushButton* button : {ui.openFolder, ui.convert, ui.cancel}) {
        const QFontMetrics metrics = button->fontMetrics();
        button->setMinimumWidth(metrics.horizontalAdvance(button->text().remove(QLatin1Char('&'))) +
                                2 * metrics.height());
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ui.openFolder);
    buttons->addStretch();
    buttons->addWidget(ui.convert);
    buttons->addWidget(ui.cancel);

    // Everything but the buttons scrolls where the screen is too small for it (a large scale
    // or font on a small screen); the buttons stay in view.
    m_content = new QWidget;
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(files);
    layout->addWidget(conversionBox);
    layout->addWidget(columnsBox);
    layout->addWidget(previewLabel);
    layout->addWidget(ui.preview, 1);
    layout->addWidget(ui.progress);
    layout->addWidget(ui.status);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_content);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(m_scroll, 1);
    outer->addLayout(buttons);
    m_buttons = buttons;

    // The tab order is the order the user reads them in, whatever the layouts' nesting.
    const QList<QWidget*> order = {ui.input,       ui.browseInput,  ui.output,     ui.browseOutput,
                                   ui.llToUtm,     ui.utmToLl,      ui.readAngles, ui.writeAngles,
                                   ui.spheroid,    ui.zone,         ui.hemisphere, ui.zoneLetters,
                                   ui.delimiter,   ui.decimalComma, ui.engine,     ui.convergence,
                                   ui.firstColumn, ui.secondColumn, ui.zoneColumn, ui.preview,
                                   ui.openFolder,  ui.convert,      ui.cancel};
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    QObject::connect(ui.convert, &QPushButton::clicked, this, [this] { OnConvert(); });
    QObject::connect(ui.cancel, &QPushButton::clicked, this, [this] { OnStopOrClose(); });
    QObject::connect(ui.browseInput, &QPushButton::clicked, this, [this] { OnBrowseInput(); });
    QObject::connect(ui.browseOutput, &QPushButton::clicked, this, [this] { OnBrowseOutput(); });
    QObject::connect(ui.openFolder, &QPushButton::clicked, this, [this] { OnOpenFolder(); });
    QObject::connect(m_direction, &QButtonGroup::idClicked, this, [this] { OnDirection(); });
    QObject::connect(ui.input, &QLineEdit::textChanged, this, [this] { SuggestOutput(); });
    QObject::connect(ui.input, &QLineEdit::editingFinished, this, [this] { LoadInput(); });
    // A typed output name is the user's: the default no longer follows the input.
    QObject::connect(ui.output, &QLineEdit::textEdited, this,
                     [this] { m_suggestedOutput.clear(); });
    QObject::connect(ui.zone, &QLineEdit::textChanged, this, [this] { UpdateForDirection(); });
    QObject::connect(ui.hemisphere, &QComboBox::currentIndexChanged, this,
                     [this] { UpdateForDirection(); });
    QObject::connect(ui.engine, &QComboBox::currentIndexChanged, this,
                     [this] { UpdateForDirection(); });
    // Angles in any form may come from one column holding the pair: the columns' word anew.
    QObject::connect(ui.readAngles, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loadedInput.isEmpty() && m_head.problem.isEmpty()) {
            SetStatus(filejob::ColumnProblem(m_head, m_header, Form()).message);
        }
    });
    QObject::connect(ui.delimiter, &QComboBox::currentIndexChanged, this, [this] {
        // The fields are split anew: the preview and the columns change with them.
        if (!m_loadedInput.isEmpty()) {
            LoadInput();
        }
    });
    QObject::connect(ui.decimalComma, &QCheckBox::toggled, this, [this](bool on) {
        // A decimal comma cannot be read between commas; spreadsheets that write one put
        // semicolons between the fields.
        if (on && kDelimiters[m_ui.delimiter->currentIndex()] == ',') {
            m_ui.delimiter->setCurrentIndex(DelimiterIndex(';'));
        }
    });
}

void CConvertFileDlg::Show(const filejob::FormChoices& opening) {
    const filejob::Choices& conversion = opening.conversion;
    m_ui.input->setText(opening.input);
    m_ui.output->setText(opening.output);
    (conversion.inverse ? m_ui.utmToLl : m_ui.llToUtm)->setChecked(true);
    m_ui.readAngles->setCurrentIndex(static_cast<int>(conversion.angleInput));
    m_ui.writeAngles->setCurrentIndex(static_cast<int>(conversion.angleOutput));
    m_ui.spheroid->setCurrentIndex(conversion.spheroid);
    m_ui.zone->setText(QString::fromStdString(conversion.zone));
    m_ui.hemisphere->setCurrentIndex(static_cast<int>(conversion.hemisphere));
    m_ui.zoneLetters->setChecked(conversion.zoneLetters == ZoneLetters::kHemisphere);
    m_ui.delimiter->setCurrentIndex(DelimiterIndex(conversion.delimiter));
    m_ui.decimalComma->setChecked(conversion.decimalComma);
    m_ui.engine->setCurrentIndex(conversion.exact ? 0 : 1);
    m_ui.convergence->setChecked(conversion.convergence);
    m_ui.openFolder->setEnabled(false);
    if (opening.output.isEmpty()) {
        SuggestOutput();
    }
    if (!opening.input.isEmpty()) {
        LoadInput();
    } else {
        FillColumnLists();
    }
    m_ui.input->setFocus(Qt::OtherFocusReason);
}

filejob::FormChoices CConvertFileDlg::Form() const {
    filejob::FormChoices form;
    form.input = m_ui.input->text();
    form.output = m_ui.output->text();
    filejob::Choices& conversion = form.conversion;
    conversion.inverse = m_ui.utmToLl->isChecked();
    conversion.angleInput = static_cast<AngleForm>(m_ui.readAngles->currentIndex());
    conversion.angleOutput = static_cast<AngleOutput>(m_ui.writeAngles->currentIndex());
    conversion.spheroid = m_ui.spheroid->currentIndex();
    conversion.zone = m_ui.zone->text().toStdString();
    conversion.hemisphere = static_cast<Hemisphere>(m_ui.hemisphere->currentIndex());
    conversion.zoneLetters =
        m_ui.zoneLetters->isChecked() ? ZoneLetters::kHemisphere : ZoneLetters::kBand;
    conversion.delimiter = kDelimiters[std::max(0, m_ui.delimiter->currentIndex())];
    conversion.decimalComma = m_ui.decimalComma->isChecked();
    conversion.exact = m_ui.engine->currentIndex() == 0;
    // The window's engine has no convergence or scale, and going back there is none to write.
    conversion.convergence =
        conversion.exact && !conversion.inverse && m_ui.convergence->isChecked();
    form.firstColumn = m_ui.firstColumn->currentIndex();
    form.secondColumn = m_ui.secondColumn->currentIndex();
    form.zoneColumn = m_ui.zoneColumn->currentIndex();
    return form;
}

filejob::Choices CConvertFileDlg::CurrentChoices() const {
    return filejob::ConversionOf(m_header, Form());
}

void CConvertFileDlg::SetStatus(const QString& text) {
    m_ui.status->setText(text);
}

void CConvertFileDlg::SuggestOutput() {
    // Only a default follows the input and the direction; a name the user typed stays.
    if (!m_ui.output->text().isEmpty() && m_ui.output->text() != m_suggestedOutput) {
        return;
    }
    const QString path = m_ui.input->text().trimmed();
    m_suggestedOutput =
        path.isEmpty() ? QString() : filejob::DefaultOutput(path, m_ui.utmToLl->isChecked());
    m_ui.output->setText(m_suggestedOutput);
}

void CConvertFileDlg::OnDirection() {
    SuggestOutput();
    FillColumnLists();
}

void CConvertFileDlg::LoadInput() {
    const QString path = m_ui.input->text().trimmed();
    const char delimiter = Form().conversion.delimiter;
    m_loadedInput = path;
    m_loadedDelimiter = delimiter;
    m_header.clear();
    m_head = filejob::Head{};
    m_ui.preview->clear();
    m_ui.preview->setRowCount(0);
    m_ui.preview->setColumnCount(0);
    if (path.isEmpty()) {
        FillColumnLists();
        SetStatus(QString());
        return;
    }
    m_head = filejob::ReadHead(path);
    if (!m_head.problem.isEmpty()) {
        FillColumnLists();
        SetStatus(m_head.problem);
        return;
    }
    const filejob::Preview preview = filejob::ReadPreview(m_head, kPreviewRows, delimiter);
    m_header = preview.header;
    QTableWidget* table = m_ui.preview;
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
    FillColumnLists();
    SetStatus(filejob::ColumnProblem(m_head, m_header, Form()).message);
}

void CConvertFileDlg::FillColumnLists() {
    const filejob::ColumnChoice chosen =
        filejob::DefaultColumns(m_header, m_ui.utmToLl->isChecked());
    const auto fill = [this](QComboBox* list, int at) {
        list->clear();
        for (const std::string& name : m_header) {
            list->addItem(QString::fromStdString(name));
        }
        list->setCurrentIndex(at);
    };
    fill(m_ui.firstColumn, chosen.first);
    fill(m_ui.secondColumn, chosen.second);
    fill(m_ui.zoneColumn, chosen.zone);
    UpdateForDirection();
}

void CConvertFileDlg::UpdateForDirection() {
    const filejob::FormChoices form = Form();
    const bool inverse = form.conversion.inverse;
    const bool idle = m_job == nullptr;
    m_ui.firstColumnLabel->setText(inverse ? QStringLiteral("UTM &X:")
                                           : QStringLiteral("&Latitude:"));
    m_ui.secondColumnLabel->setText(inverse ? QStringLiteral("UTM &Y:")
                                            : QStringLiteral("Lon&gitude:"));
    m_ui.firstColumn->setAccessibleName(inverse ? QStringLiteral("UTM X")
                                                : QStringLiteral("Latitude"));
    m_ui.secondColumn->setAccessibleName(inverse ? QStringLiteral("UTM Y")
                                                 : QStringLiteral("Longitude"));
    // Angles are read going to UTM and written coming back; a hemisphere is a UTM point's.
    m_ui.readAngles->setEnabled(idle && !inverse);
    m_ui.writeAngles->setEnabled(idle && inverse);
    m_ui.hemisphere->setEnabled(idle && inverse);
    m_ui.zoneLetters->setEnabled(idle && inverse &&
                                 form.conversion.hemisphere == Hemisphere::kFromZone);
    m_ui.zoneColumn->setEnabled(idle && filejob::ZoneColumnRead(form));
    m_ui.convergence->setEnabled(idle && !inverse && form.conversion.exact);
}

QWidget* CConvertFileDlg::FieldWidget(filejob::Field field) const {
    switch (field) {
        case filejob::Field::kInput:
            return m_ui.input;
        case filejob::Field::kOutput:
            return m_ui.output;
        case filejob::Field::kSpheroid:
            return m_ui.spheroid;
        case filejob::Field::kZone:
            return m_ui.zone;
        case filejob::Field::kDelimiter:
            return m_ui.delimiter;
        case filejob::Field::kFirstColumn:
            return m_ui.firstColumn;
        case filejob::Field::kSecondColumn:
            return m_ui.secondColumn;
        case filejob::Field::kZoneColumn:
            return m_ui.zoneColumn;
        case filejob::Field::kNone:
            break;
    }
    return nullptr;
}

void CConvertFileDlg::Refuse(const filejob::Problem& problem) {
    SetStatus(problem.message);
    platform::ShowMessage(problem.message, this);
    QWidget* control = FieldWidget(problem.field);
    if (control == nullptr) {
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->selectAll();
    }
}

void CConvertFileDlg::OnConvert() {
    // One job at a time, until its result is in.
    if (m_job != nullptr) {
        return;
    }
    const QString input = m_ui.input->text().trimmed();
    if (!input.isEmpty() &&
        (input != m_loadedInput || Form().conversion.delimiter != m_loadedDelimiter)) {
        LoadInput();
    }
    const filejob::Plan plan = filejob::MakePlan(m_head, m_header, Form());
    if (!plan.problem.Empty()) {
        Refuse(plan.problem);
        return;
    }
    if (m_ui.output->text().trimmed().isEmpty()) {
        m_suggestedOutput = plan.output;
        m_ui.output->setText(plan.output);
    }
    if (plan.replaces && !platform::AskYesNo(QStringLiteral("%1 already exists.\nReplace it?")
                                                 .arg(QDir::toNativeSeparators(plan.output)),
                                             this)) {
        SetStatus(QString());
        return;
    }

    m_job = std::make_unique<filejob::Job>(input, plan.output, plan.choices);
    m_job->SetPieceObserver(m_pieceObserver);
    m_finishedOutput.clear();
    SetRunning(true);
    SetStatus(QStringLiteral("Converting..."));
    QPointer<CConvertFileDlg> self(this);
    const QString output = plan.output;
    m_job->Start([self, output](const filejob::Result& result) {
        // On the job's thread: the window takes the result on its own.
        QMetaObject::invokeMethod(
            self,
            [self, result, output] {
                if (self != nullptr) {
                    self->m_finishedOutput = output;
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
    m_ui.progress->setValue(percent);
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
    m_job.reset();
    SetRunning(false);
    switch (result.outcome) {
        case filejob::Result::Outcome::Converted:
            m_ui.progress->setValue(100);
            SetStatus(filejob::Summary(result.progress));
            m_ui.openFolder->setEnabled(true);
            // Enter now opens the folder; Tab and Esc work as before.
            m_ui.openFolder->setFocus(Qt::OtherFocusReason);
            Announce(filejob::Summary(result.progress));
            break;
        case filejob::Result::Outcome::Stopped:
            m_finishedOutput.clear();
            m_ui.progress->setValue(0);
            SetStatus(QStringLiteral("Stopped. Nothing was written."));
            Announce(QStringLiteral("Stopped. Nothing was written."));
            break;
        case filejob::Result::Outcome::Failed:
            m_finishedOutput.clear();
            m_ui.progress->setValue(0);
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
        m_ui.cancel->setFocus(Qt::OtherFocusReason);
        m_ui.cancel->setAccessibleDescription(QString());
        m_ui.openFolder->setAccessibleDescription(QString());
    }
    // While a job runs only Cancel (and the preview, to look at) answers.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_ui.input, m_ui.browseInput, m_ui.output, m_ui.browseOutput, m_ui.llToUtm,
             m_ui.utmToLl, m_ui.spheroid, m_ui.zone, m_ui.delimiter, m_ui.decimalComma, m_ui.engine,
             m_ui.firstColumn, m_ui.secondColumn, m_ui.convert}) {
        control->setEnabled(!running);
    }
    m_ui.openFolder->setEnabled(false);
    UpdateForDirection();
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
    QDialog::reject();
}

void CConvertFileDlg::reject() {
    OnStopOrClose();
}

void CConvertFileDlg::closeEvent(QCloseEvent* event) {
    if (m_job != nullptr) {
        // The window stays until the job has stopped and nothing was written.
        m_job->Stop();
        SetStatus(QStringLiteral("Stopping..."));
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool CConvertFileDlg::focusNextPrevChild(bool next) {
    const auto inGroup = [this](QWidget* widget) {
        return widget == m_ui.llToUtm || widget == m_ui.utmToLl;
    };
    const bool fromGroup = inGroup(focusWidget());
    bool moved = QDialog::focusNextPrevChild(next);
    // Tab leaves the group as a whole, past its other button.
    if (moved && fromGroup && inGroup(focusWidget())) {
        moved = QDialog::focusNextPrevChild(next);
    }
    // Coming into the group, the focus goes to its checked button.
    if (moved && inGroup(focusWidget())) {
        if (QAbstractButton* checked = m_direction->checkedButton();
            checked != nullptr && checked != focusWidget()) {
            checked->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
    }
    return moved;
}

void CConvertFileDlg::OnBrowseInput() {
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Convert file"),
                                                        m_ui.input->text(), kTables);
    if (chosen.isEmpty()) {
        return;
    }
    m_ui.input->setText(chosen);
    LoadInput();
    m_ui.input->setFocus(Qt::OtherFocusReason);
}

void CConvertFileDlg::OnBrowseOutput() {
    // The replacing of an existing file is asked once, at Convert.
    const QString chosen =
        QFileDialog::getSaveFileName(this, QStringLiteral("Output file"), m_ui.output->text(),
                                     kTables, nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) {
        return;
    }
    m_ui.output->setText(chosen);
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

}  // namespace projkit::dialogs
