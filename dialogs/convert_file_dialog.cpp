#include "dialogs/convert_file_dialog.h"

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

ConvertFileDialog::ConvertFileDialog(const filejob::FormChoices& opening, QWidget* parent)
    : QDialog(parent) {
    // A modal frame: caption and close box; no context help.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Convert file"));
    Build();
    progressTimer_.setInterval(kProgressMilliseconds);
    QObject::connect(&progressTimer_, &QTimer::timeout, this, [this] { ShowProgress(); });
    openFolder_ = [this](const QString& address) { OpenWithLinkOpener(this, address); };
    Show(opening);
    FitToScreen();
}

void ConvertFileDialog::FitToScreen() {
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
                              buttons_->sizeHint().height() + frame;
    QSize want = content_->sizeHint();
    const int roomHeight = area.height() - outsideHeight;
    if (want.height() > roomHeight) {
        want.setHeight(roomHeight);
        want.rwidth() += scroll_->verticalScrollBar()->sizeHint().width();
    }
    want.setWidth(std::min(want.width(), area.width() - outsideWidth));
    scroll_->setMinimumSize(std::max(want.width(), 0), std::max(want.height(), 0));
    setMaximumSize(area.size());
}

ConvertFileDialog::~ConvertFileDialog() {
    // The job's own destructor stops it and waits; its last call posts to a window that is
    // gone by then, which Qt drops.
    job_.reset();
    // The focus leaving an edit as the window goes would reach handlers of a dialog that is no
    // more.
    for (QWidget* edit : {static_cast<QWidget*>(ui_.input), static_cast<QWidget*>(ui_.output),
                          static_cast<QWidget*>(ui_.zone)}) {
        QObject::disconnect(edit, nullptr, this, nullptr);
    }
}

void ConvertFileDialog::Build() {
    // Created in tab order: the files first, where the keyboard starts.
    QLayout* files = BuildFileFields();
    QGroupBox* conversionBox = BuildConversionBox();
    QGroupBox* columnsBox = BuildColumnsBox();
    QLabel* previewLabel = BuildRunViews();
    QHBoxLayout* buttons = BuildButtons();

    // Everything but the buttons scrolls where the screen is too small for it (a large scale
    // or font on a small screen); the buttons stay in view.
    content_ = new QWidget;
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(files);
    layout->addWidget(conversionBox);
    layout->addWidget(columnsBox);
    layout->addWidget(previewLabel);
    layout->addWidget(ui_.preview, 1);
    layout->addWidget(ui_.progress);
    layout->addWidget(ui_.status);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(content_);
    scroll_->setFocusPolicy(Qt::NoFocus);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scroll_, 1);
    outer->addLayout(buttons);
    buttons_ = buttons;

    SetTabOrder();
    ConnectControls();
}

QLayout* ConvertFileDialog::BuildFileFields() {
    Controls& ui = ui_;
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
    return files;
}

QGroupBox* ConvertFileDialog::BuildConversionBox() {
    Controls& ui = ui_;
    // The conversion, opened with the converter window's choices.
    ui.llToUtm = new QRadioButton(QStringLiteral("LL to UTM"));
    ui.utmToLl = new QRadioButton(QStringLiteral("UTM to LL"));
    direction_ = new QButtonGroup(this);
    direction_->addButton(ui.llToUtm, 0);
    direction_->addButton(ui.utmToLl, 1);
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
    return conversionBox;
}

QGroupBox* ConvertFileDialog::BuildColumnsBox() {
    Controls& ui = ui_;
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
    return columnsBox;
}

QLabel* ConvertFileDialog::BuildRunViews() {
    Controls& ui = ui_;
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
    return previewLabel;
}

QHBoxLayout* ConvertFileDialog::BuildButtons() {
    Controls& ui = ui_;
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
    return buttons;
}

void ConvertFileDialog::SetTabOrder() {
    Controls& ui = ui_;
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
}

void ConvertFileDialog::ConnectControls() {
    Controls& ui = ui_;
    QObject::connect(ui.convert, &QPushButton::clicked, this, [this] { OnConvert(); });
    QObject::connect(ui.cancel, &QPushButton::clicked, this, [this] { OnStopOrClose(); });
    QObject::connect(ui.browseInput, &QPushButton::clicked, this, [this] { OnBrowseInput(); });
    QObject::connect(ui.browseOutput, &QPushButton::clicked, this, [this] { OnBrowseOutput(); });
    QObject::connect(ui.openFolder, &QPushButton::clicked, this, [this] { OnOpenFolder(); });
    QObject::connect(direction_, &QButtonGroup::idClicked, this, [this] { OnDirection(); });
    QObject::connect(ui.input, &QLineEdit::textChanged, this, [this] { SuggestOutput(); });
    QObject::connect(ui.input, &QLineEdit::editingFinished, this, [this] { LoadInput(); });
    // A typed output name is the user's: the default no longer follows the input.
    QObject::connect(ui.output, &QLineEdit::textEdited, this, [this] { suggestedOutput_.clear(); });
    QObject::connect(ui.zone, &QLineEdit::textChanged, this, [this] { UpdateForDirection(); });
    QObject::connect(ui.hemisphere, &QComboBox::currentIndexChanged, this,
                     [this] { UpdateForDirection(); });
    QObject::connect(ui.engine, &QComboBox::currentIndexChanged, this,
                     [this] { UpdateForDirection(); });
    // Angles in any form may come from one column holding the pair: the columns' word anew.
    QObject::connect(ui.readAngles, &QComboBox::currentIndexChanged, this, [this] {
        if (!loadedInput_.isEmpty() && head_.problem.isEmpty()) {
            SetStatus(filejob::ColumnProblem(head_, header_, Form()).message);
        }
    });
    QObject::connect(ui.delimiter, &QComboBox::currentIndexChanged, this, [this] {
        // The fields are split anew: the preview and the columns change with them.
        if (!loadedInput_.isEmpty()) {
            LoadInput();
        }
    });
    QObject::connect(ui.decimalComma, &QCheckBox::toggled, this, [this](bool on) {
        // A decimal comma cannot be read between commas; spreadsheets that write one put
        // semicolons between the fields.
        if (on && kDelimiters[ui_.delimiter->currentIndex()] == ',') {
            ui_.delimiter->setCurrentIndex(DelimiterIndex(';'));
        }
    });
}

void ConvertFileDialog::Show(const filejob::FormChoices& opening) {
    const batch::Options& conversion = opening.conversion;
    ui_.input->setText(opening.input);
    ui_.output->setText(opening.output);
    (filejob::Inverse(conversion) ? ui_.utmToLl : ui_.llToUtm)->setChecked(true);
    ui_.readAngles->setCurrentIndex(static_cast<int>(conversion.angleInput));
    ui_.writeAngles->setCurrentIndex(static_cast<int>(conversion.angleOutput));
    ui_.spheroid->setCurrentIndex(conversion.spheroid);
    ui_.zone->setText(QString::fromStdString(conversion.zone));
    ui_.hemisphere->setCurrentIndex(static_cast<int>(conversion.hemisphere));
    ui_.zoneLetters->setChecked(conversion.zoneLetters == ZoneLetters::kHemisphere);
    ui_.delimiter->setCurrentIndex(DelimiterIndex(conversion.delimiter));
    ui_.decimalComma->setChecked(conversion.decimalComma);
    ui_.engine->setCurrentIndex(conversion.exact ? 0 : 1);
    ui_.convergence->setChecked(conversion.convergence);
    ui_.openFolder->setEnabled(false);
    if (opening.output.isEmpty()) {
        SuggestOutput();
    }
    if (!opening.input.isEmpty()) {
        LoadInput();
    } else {
        FillColumnLists();
    }
    ui_.input->setFocus(Qt::OtherFocusReason);
}

filejob::FormChoices ConvertFileDialog::Form() const {
    filejob::FormChoices form;
    form.input = ui_.input->text();
    form.output = ui_.output->text();
    batch::Options& conversion = form.conversion;
    conversion.direction =
        ui_.utmToLl->isChecked() ? batch::Direction::kInverse : batch::Direction::kForward;
    conversion.angleInput = static_cast<AngleForm>(ui_.readAngles->currentIndex());
    conversion.angleOutput = static_cast<AngleOutput>(ui_.writeAngles->currentIndex());
    conversion.spheroid = ui_.spheroid->currentIndex();
    conversion.zone = ui_.zone->text().toStdString();
    conversion.hemisphere = static_cast<Hemisphere>(ui_.hemisphere->currentIndex());
    conversion.zoneLetters =
        ui_.zoneLetters->isChecked() ? ZoneLetters::kHemisphere : ZoneLetters::kBand;
    conversion.delimiter = kDelimiters[std::max(0, ui_.delimiter->currentIndex())];
    conversion.decimalComma = ui_.decimalComma->isChecked();
    conversion.exact = ui_.engine->currentIndex() == 0;
    // The window's engine has no convergence or scale, and going back there is none to write.
    conversion.convergence =
        conversion.exact && !filejob::Inverse(conversion) && ui_.convergence->isChecked();
    form.firstColumn = ui_.firstColumn->currentIndex();
    form.secondColumn = ui_.secondColumn->currentIndex();
    form.zoneColumn = ui_.zoneColumn->currentIndex();
    return form;
}

batch::Options ConvertFileDialog::CurrentChoices() const {
    return filejob::ConversionOf(header_, Form());
}

void ConvertFileDialog::SetStatus(const QString& text) {
    ui_.status->setText(text);
}

void ConvertFileDialog::SuggestOutput() {
    // Only a default follows the input and the direction; a name the user typed stays.
    if (!ui_.output->text().isEmpty() && ui_.output->text() != suggestedOutput_) {
        return;
    }
    const QString path = ui_.input->text().trimmed();
    suggestedOutput_ =
        path.isEmpty() ? QString() : filejob::DefaultOutput(path, ui_.utmToLl->isChecked());
    ui_.output->setText(suggestedOutput_);
}

void ConvertFileDialog::OnDirection() {
    SuggestOutput();
    FillColumnLists();
}

void ConvertFileDialog::LoadInput() {
    const QString path = ui_.input->text().trimmed();
    const char delimiter = Form().conversion.delimiter;
    loadedInput_ = path;
    loadedDelimiter_ = delimiter;
    header_.clear();
    head_ = filejob::Head{};
    ui_.preview->clear();
    ui_.preview->setRowCount(0);
    ui_.preview->setColumnCount(0);
    if (path.isEmpty()) {
        FillColumnLists();
        SetStatus(QString());
        return;
    }
    head_ = filejob::ReadHead(path);
    if (!head_.problem.isEmpty()) {
        FillColumnLists();
        SetStatus(head_.problem);
        return;
    }
    const filejob::Preview preview = filejob::ReadPreview(head_, kPreviewRows, delimiter);
    header_ = preview.header;
    QTableWidget* table = ui_.preview;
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
    SetStatus(filejob::ColumnProblem(head_, header_, Form()).message);
}

void ConvertFileDialog::FillColumnLists() {
    const filejob::ColumnChoice chosen = filejob::DefaultColumns(header_, ui_.utmToLl->isChecked());
    const auto fill = [this](QComboBox* list, int at) {
        list->clear();
        for (const std::string& name : header_) {
            list->addItem(QString::fromStdString(name));
        }
        list->setCurrentIndex(at);
    };
    fill(ui_.firstColumn, chosen.first);
    fill(ui_.secondColumn, chosen.second);
    fill(ui_.zoneColumn, chosen.zone);
    UpdateForDirection();
}

void ConvertFileDialog::UpdateForDirection() {
    const filejob::FormChoices form = Form();
    const bool inverse = filejob::Inverse(form.conversion);
    const bool idle = job_ == nullptr;
    ui_.firstColumnLabel->setText(inverse ? QStringLiteral("UTM &X:")
                                          : QStringLiteral("&Latitude:"));
    ui_.secondColumnLabel->setText(inverse ? QStringLiteral("UTM &Y:")
                                           : QStringLiteral("Lon&gitude:"));
    ui_.firstColumn->setAccessibleName(inverse ? QStringLiteral("UTM X")
                                               : QStringLiteral("Latitude"));
    ui_.secondColumn->setAccessibleName(inverse ? QStringLiteral("UTM Y")
                                                : QStringLiteral("Longitude"));
    // Angles are read going to UTM and written coming back; a hemisphere is a UTM point's.
    ui_.readAngles->setEnabled(idle && !inverse);
    ui_.writeAngles->setEnabled(idle && inverse);
    ui_.hemisphere->setEnabled(idle && inverse);
    ui_.zoneLetters->setEnabled(idle && inverse &&
                                form.conversion.hemisphere == Hemisphere::kFromZone);
    ui_.zoneColumn->setEnabled(idle && filejob::ZoneColumnRead(form));
    ui_.convergence->setEnabled(idle && !inverse && form.conversion.exact);
}

QWidget* ConvertFileDialog::FieldWidget(filejob::Field field) const {
    switch (field) {
        case filejob::Field::kInput:
            return ui_.input;
        case filejob::Field::kOutput:
            return ui_.output;
        case filejob::Field::kSpheroid:
            return ui_.spheroid;
        case filejob::Field::kZone:
            return ui_.zone;
        case filejob::Field::kDelimiter:
            return ui_.delimiter;
        case filejob::Field::kFirstColumn:
            return ui_.firstColumn;
        case filejob::Field::kSecondColumn:
            return ui_.secondColumn;
        case filejob::Field::kZoneColumn:
            return ui_.zoneColumn;
        case filejob::Field::kNone:
            break;
    }
    return nullptr;
}

void ConvertFileDialog::Refuse(const filejob::Problem& problem) {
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

void ConvertFileDialog::OnConvert() {
    // One job at a time, until its result is in.
    if (job_ != nullptr) {
        return;
    }
    const QString input = ui_.input->text().trimmed();
    if (!input.isEmpty() &&
        (input != loadedInput_ || Form().conversion.delimiter != loadedDelimiter_)) {
        LoadInput();
    }
    const filejob::Plan plan = filejob::MakePlan(head_, header_, Form());
    if (!plan.problem.Empty()) {
        Refuse(plan.problem);
        return;
    }
    if (ui_.output->text().trimmed().isEmpty()) {
        suggestedOutput_ = plan.output;
        ui_.output->setText(plan.output);
    }
    if (plan.replaces && !platform::AskYesNo(QStringLiteral("%1 already exists.\nReplace it?")
                                                 .arg(QDir::toNativeSeparators(plan.output)),
                                             this)) {
        SetStatus(QString());
        return;
    }

    job_ = std::make_unique<filejob::Job>(input, plan.output, plan.conversion);
    job_->SetPieceObserver(pieceObserver_);
    finishedOutput_.clear();
    SetRunning(true);
    SetStatus(QStringLiteral("Converting..."));
    QPointer<ConvertFileDialog> self(this);
    const QString output = plan.output;
    job_->Start([self, output](const filejob::Result& result) {
        // On the job's thread: the window takes the result on its own.
        QMetaObject::invokeMethod(
            self,
            [self, result, output] {
                if (self != nullptr) {
                    self->finishedOutput_ = output;
                    self->Finished(result);
                }
            },
            Qt::QueuedConnection);
    });
    progressTimer_.start();
}

void ConvertFileDialog::ShowProgress() {
    if (job_ == nullptr) {
        return;
    }
    const filejob::Progress progress = job_->Snapshot();
    const int percent = progress.totalBytes == 0
                            ? 100
                            : static_cast<int>(progress.bytesRead * 100 / progress.totalBytes);
    ui_.progress->setValue(percent);
    const double seconds = std::chrono::duration<double>(progress.elapsed).count();
    const auto perSecond =
        seconds > 0.0 ? static_cast<std::uint64_t>(static_cast<double>(progress.rows) / seconds)
                      : 0;
    SetStatus(QStringLiteral("%1 rows, %2%, %3 rows per second")
                  .arg(filejob::Grouped(progress.rows))
                  .arg(percent)
                  .arg(filejob::Grouped(perSecond)));
}

void ConvertFileDialog::Finished(const filejob::Result& result) {
    progressTimer_.stop();
    lastResult_ = result;
    job_.reset();
    SetRunning(false);
    switch (result.outcome) {
        case filejob::Result::Outcome::Converted:
            ui_.progress->setValue(100);
            SetStatus(filejob::Summary(result.progress));
            ui_.openFolder->setEnabled(true);
            // Enter now opens the folder; Tab and Esc work as before.
            ui_.openFolder->setFocus(Qt::OtherFocusReason);
            Announce(filejob::Summary(result.progress));
            break;
        case filejob::Result::Outcome::Stopped:
            finishedOutput_.clear();
            ui_.progress->setValue(0);
            SetStatus(QStringLiteral("Stopped. Nothing was written."));
            Announce(QStringLiteral("Stopped. Nothing was written."));
            break;
        case filejob::Result::Outcome::Failed:
            finishedOutput_.clear();
            ui_.progress->setValue(0);
            SetStatus(result.message);
            Announce(result.message);
            platform::ShowMessage(result.message, this);
            break;
    }
}

void ConvertFileDialog::SetRunning(bool running) {
    // The focus goes to Cancel first, so that it does not run through the controls being
    // disabled under it (each one passing it on to the next).
    if (running) {
        ui_.cancel->setFocus(Qt::OtherFocusReason);
        ui_.cancel->setAccessibleDescription(QString());
        ui_.openFolder->setAccessibleDescription(QString());
    }
    // While a job runs only Cancel (and the preview, to look at) answers.
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui_.input, ui_.browseInput, ui_.output, ui_.browseOutput, ui_.llToUtm, ui_.utmToLl,
             ui_.spheroid, ui_.zone, ui_.delimiter, ui_.decimalComma, ui_.engine, ui_.firstColumn,
             ui_.secondColumn, ui_.convert}) {
        control->setEnabled(!running);
    }
    ui_.openFolder->setEnabled(false);
    UpdateForDirection();
}

void ConvertFileDialog::Announce(const QString& text) {
    // A screen reader does not read a label that changes away from the focus; it reads the
    // description of the control that has the focus when it changes, and when the focus lands
    // on it.
    if (QWidget* focus = focusWidget()) {
        focus->setAccessibleDescription(text);
    }
}

void ConvertFileDialog::OnStopOrClose() {
    if (Converting()) {
        job_->Stop();
        SetStatus(QStringLiteral("Stopping..."));
        return;
    }
    QDialog::reject();
}

void ConvertFileDialog::reject() {
    OnStopOrClose();
}

void ConvertFileDialog::closeEvent(QCloseEvent* event) {
    if (job_ != nullptr) {
        // The window stays until the job has stopped and nothing was written.
        job_->Stop();
        SetStatus(QStringLiteral("Stopping..."));
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool ConvertFileDialog::focusNextPrevChild(bool next) {
    const auto inGroup = [this](QWidget* widget) {
        return widget == ui_.llToUtm || widget == ui_.utmToLl;
    };
    const bool fromGroup = inGroup(focusWidget());
    bool moved = QDialog::focusNextPrevChild(next);
    // Tab leaves the group as a whole, past its other button.
    if (moved && fromGroup && inGroup(focusWidget())) {
        moved = QDialog::focusNextPrevChild(next);
    }
    // Coming into the group, the focus goes to its checked button.
    if (moved && inGroup(focusWidget())) {
        if (QAbstractButton* checked = direction_->checkedButton();
            checked != nullptr && checked != focusWidget()) {
            checked->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
    }
    return moved;
}

void ConvertFileDialog::OnBrowseInput() {
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Convert file"),
                                                        ui_.input->text(), kTables);
    if (chosen.isEmpty()) {
        return;
    }
    ui_.input->setText(chosen);
    LoadInput();
    ui_.input->setFocus(Qt::OtherFocusReason);
}

void ConvertFileDialog::OnBrowseOutput() {
    // The replacing of an existing file is asked once, at Convert.
    const QString chosen =
        QFileDialog::getSaveFileName(this, QStringLiteral("Output file"), ui_.output->text(),
                                     kTables, nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) {
        return;
    }
    ui_.output->setText(chosen);
    suggestedOutput_.clear();
}

void ConvertFileDialog::OnOpenFolder() {
    if (finishedOutput_.isEmpty()) {
        return;
    }
    const QString folder = QFileInfo(finishedOutput_).absolutePath();
    if (openFolder_) {
        openFolder_(QUrl::fromLocalFile(folder).toString());
    }
}

}  // namespace projkit::dialogs
