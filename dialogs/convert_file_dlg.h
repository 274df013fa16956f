// CConvertFileDlg, the Convert file dialog: converts a whole table file (CSV) as projkit-cli
// --csv does, from the converter window's window menu ("Convert a file...") or a file dropped on
// the window.
//
// Keyboard first: it opens with the focus in the input path, so that a typed path and Enter
// convert with the choices the window had; Tab reaches every control; Esc closes (while a
// conversion runs, Esc and Cancel stop it first, and nothing is written).
//
// Convert checks the input (readable, text, a header with the coordinate columns) and the output
// (not the input, in a folder that can be written; an existing file is replaced only after a
// Yes), then runs a filejob::Job off the window's thread: a progress bar with rows done, percent
// and rows per second, updated 20 times a second. The end shows the summary ("1,000,000 rows
// converted, 3 failed: see the error column") and enables "Open folder", which opens the
// output's folder without waiting for the opener. A screen reader hears the outcome: it becomes
// the description of the control that has the focus then ("Open folder", or Cancel).
#pragma once

#include "filejob/file_job.h"
#include "filejob/table_head.h"
#include "platform/combo_box.h"
#include "platform/dialog.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;

class CConvertFileDlg : public platform::CDialog {
  public:
    // Opens a folder (a file:// address) and returns at once.
    using FolderOpener = std::function<void(const QString& address)>;

    explicit CConvertFileDlg(QWidget* parent = nullptr);
    // Stops a running conversion and waits for it (a fraction of a second); nothing is written.
    ~CConvertFileDlg() override;

    // The choices the dialog opens with: the converter window's. Changing them here does not
    // change the window's.
    QString m_inputPath;
    QString m_outputPath;   // empty: the default beside the input
    int m_direction = 0;    // 0 LL to UTM, 1 UTM to LL
    int m_angleFormat = 1;  // 0 deg,min,sec, 1 decimal
    int m_spheroid = 2;     // position in the spheroid list
    QString m_zoneText;     // empty: each row's own zone

    // How "Open folder" opens the output's folder; by default the link's opener, which
    // returns at once and reports a failure when the outcome is in.
    void SetFolderOpener(FolderOpener opener) { m_openFolder = std::move(opener); }
    // Called on the job's thread after each piece of input it converted (tests pause a job
    // mid-way with it).
    void SetPieceObserver(std::function<void()> observer) { m_pieceObserver = std::move(observer); }

    // The conversion as it stands: the chosen options, as projkit-cli takes them too.
    filejob::Choices CurrentChoices() const;
    bool Converting() const { return m_job != nullptr && m_job->Running(); }
    // The last outcome shown, for tests.
    const filejob::Result& LastResult() const { return m_lastResult; }

    void OnConvert();
    void OnStopOrClose();
    void OnBrowseInput();
    void OnBrowseOutput();
    void OnOpenFolder();
    void OnDirection();

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::CDataExchange& dx) override;

  private:
    // Reads the input's head for the preview and the column lists; a problem goes to the
    // status line (and is returned).
    QString LoadInput();
    void FillColumnLists();
    void UpdateColumnLabels();
    // The columns for --columns when the user's choice differs from what the header names
    // match; an empty list otherwise. Sets problem when a column needed is not chosen.
    std::vector<std::string> ChosenColumns(QString& problem) const;
    void SuggestOutput();
    void ShowProgress();
    void Finished(const filejob::Result& result);
    void SetRunning(bool running);
    void SetStatus(const QString& text);
    // Tells assistive technology the outcome of a conversion: the focused control's
    // description becomes text.
    void Announce(const QString& text);
    QComboBox* List(int id) const;

    platform::CComboBox m_spheroidCombo;
    QString m_loadedInput;  // the input whose head is loaded
    filejob::Head m_head;
    std::vector<std::string> m_header;  // its columns
    QString m_suggestedOutput;          // the default the output field shows, until edited
    std::unique_ptr<filejob::Job> m_job;
    filejob::Result m_lastResult;
    QString m_finishedOutput;
    QTimer m_progressTimer;
    FolderOpener m_openFolder;
    std::function<void()> m_pieceObserver;
};
