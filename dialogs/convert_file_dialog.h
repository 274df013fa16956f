// ConvertFileDialog, the Convert file dialog: converts a whole table file (CSV) as projkit-cli
// --csv does, from the converter window's window menu ("Convert a file...") or a file dropped on
// the window. A plain Qt dialog: its controls are typed members in layouts, and every check of
// its choices is filejob::MakePlan's (filejob/convert_file_plan.h), which is tested without it.
//
// Keyboard first: it opens with the focus in the input path, so that a typed path and Enter
// convert with the choices the window had; Tab reaches every control; Esc closes (while a
// conversion runs, Esc and Cancel stop it first, and nothing is written).
//
// Beyond the window's choices it offers how angles are read (decimal degrees, deg,min,sec, or
// any form people write) and written (also with a hemisphere letter), where a UTM point's
// hemisphere comes from, zone letters N and S as hemispheres, the character between the fields
// and a decimal comma, and the point's columns.
//
// Convert checks the input (readable, text, a header with the coordinate columns) and the output
// (not the input, in a folder that can be written; an existing file is replaced only after a
// Yes), then runs a filejob::Job off the window's thread: a progress bar with rows done, percent
// and rows per second, updated 20 times a second. The end shows the summary ("1,000,000 rows
// converted, 3 failed: see the error column") and enables "Open folder", which opens the
// output's folder without waiting for the opener. A screen reader hears the outcome: it becomes
// the description of the control that has the focus then ("Open folder", or Cancel).
#pragma once

#include "filejob/convert_file_plan.h"
#include "filejob/file_job.h"
#include "filejob/table_head.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QLayout;
class QScrollArea;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace projkit::dialogs {

class ConvertFileDialog : public QDialog {
  public:
    // Opens a folder (a file:// address) and returns at once.
    using FolderOpener = std::function<void(const QString& address)>;

    // Opens with the choices given: the converter window's, and for a dropped file its path.
    // Changing them here does not change the window's.
    explicit ConvertFileDialog(const filejob::FormChoices& opening = {}, QWidget* parent = nullptr);
    // Stops a running conversion and waits for it (a fraction of a second); nothing is written.
    ~ConvertFileDialog() override;

    // The controls, in tab order.
    struct Controls {
        QLineEdit* input = nullptr;
        QPushButton* browseInput = nullptr;
        QLineEdit* output = nullptr;
        QPushButton* browseOutput = nullptr;
        QRadioButton* llToUtm = nullptr;
        QRadioButton* utmToLl = nullptr;
        QComboBox* readAngles = nullptr;   // point::AngleForm, in its order
        QComboBox* writeAngles = nullptr;  // point::AngleOutput, in its order
        QComboBox* spheroid = nullptr;
        QLineEdit* zone = nullptr;
        QComboBox* hemisphere = nullptr;  // batch::Hemisphere, in its order
        QCheckBox* zoneLetters = nullptr;
        QComboBox* delimiter = nullptr;
        QCheckBox* decimalComma = nullptr;
        QComboBox* engine = nullptr;  // the exact engine, then the window's numbers
        QCheckBox* convergence = nullptr;
        QLabel* firstColumnLabel = nullptr;
        QComboBox* firstColumn = nullptr;  // latitude, or UTM X
        QLabel* secondColumnLabel = nullptr;
        QComboBox* secondColumn = nullptr;  // longitude, or UTM Y
        QComboBox* zoneColumn = nullptr;
        QTableWidget* preview = nullptr;
        QProgressBar* progress = nullptr;
        QLabel* status = nullptr;
        QPushButton* openFolder = nullptr;
        QPushButton* convert = nullptr;
        QPushButton* cancel = nullptr;
    };
    const Controls& Ui() const { return ui_; }

    // How "Open folder" opens the output's folder; by default the link's opener, which
    // returns at once and reports a failure when the outcome is in.
    void SetFolderOpener(FolderOpener opener) { openFolder_ = std::move(opener); }
    // Called on the job's thread after each piece of input it converted (tests pause a job
    // mid-way with it).
    void SetPieceObserver(std::function<void()> observer) { pieceObserver_ = std::move(observer); }

    // The choices as the controls hold them.
    filejob::FormChoices Form() const;
    // The conversion as it stands: the chosen options, as projkit-cli takes them too.
    batch::Options CurrentChoices() const;
    bool Converting() const { return job_ != nullptr && job_->Running(); }
    // The last outcome shown, for tests.
    const filejob::Result& LastResult() const { return lastResult_; }

    void OnConvert();
    void OnStopOrClose();
    void OnBrowseInput();
    void OnBrowseOutput();
    void OnOpenFolder();
    void OnDirection();

  protected:
    // Esc and the close box: a running conversion is stopped first.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    // Tab leaves the direction's radio group as a whole, and comes into it at its checked
    // button.
    bool focusNextPrevChild(bool next) override;

  private:
    // Creates the controls in tab order and lays them out: the two files, the conversion's
    // choices, the columns, the preview and the run's progress, and the buttons.
    void Build();
    QLayout* BuildFileFields();
    QGroupBox* BuildConversionBox();
    QGroupBox* BuildColumnsBox();
    QLabel* BuildRunViews();  // gives the preview's label
    QHBoxLayout* BuildButtons();
    void SetTabOrder();
    void ConnectControls();
    // Keeps the dialog within its screen's work area: the part above the buttons scrolls
    // where it would not fit.
    void FitToScreen();
    void Show(const filejob::FormChoices& opening);
    // Reads the input's head for the preview and the column lists; a problem goes to the
    // status line.
    void LoadInput();
    void FillColumnLists();
    // The labels and the controls that count for the direction and the zone.
    void UpdateForDirection();
    void SuggestOutput();
    void ShowProgress();
    void Finished(const filejob::Result& result);
    void SetRunning(bool running);
    void SetStatus(const QString& text);
    QWidget* FieldWidget(filejob::Field field) const;
    void Refuse(const filejob::Problem& problem);
    // Tells assistive technology the outcome of a conversion: the focused control's
    // description becomes text.
    void Announce(const QString& text);

    Controls ui_;
    QWidget* content_ = nullptr;      // every control but the buttons
    QScrollArea* scroll_ = nullptr;   // around content_
    QHBoxLayout* buttons_ = nullptr;  // Open folder, Convert, Cancel
    QButtonGroup* direction_ = nullptr;
    QString loadedInput_;  // the input whose head is loaded
    char loadedDelimiter_ = ',';
    filejob::Head head_;
    std::vector<std::string> header_;  // its columns
    QString suggestedOutput_;          // the default the output field shows, until edited
    std::unique_ptr<filejob::Job> job_;
    filejob::Result lastResult_;
    QString finishedOutput_;
    QTimer progressTimer_;
    FolderOpener openFolder_;
    std::function<void()> pieceObserver_;
};

}  // namespace projkit::dialogs
