// A termination request to the program (SIGTERM from a session that ends or from `kill`,
// SIGINT from Ctrl+C in the terminal that started it, SIGHUP when that terminal goes away)
// closes the main window as its close box would, so that the settings are saved as at every
// other close. Windows open above it (a message box, the Find dialog, the About box, a menu) are
// closed first, as if the user pressed Esc in each.
//
// Before closing the main window the request sets its property kRequestProperty, so that its
// close path says nothing in a box that nobody would answer. Should the window still not close,
// a second request ends the program at once, as it would have without this.
#pragma once

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

namespace projkit::dialogs {

class CloseOnSignal : public QObject {
  public:
    // Watches for the requests while it exists (one object at a time); the signals are
    // unblocked, in case the program was started with them blocked.
    explicit CloseOnSignal(QWidget* mainWindow);
    ~CloseOnSignal() override;

    // The main window's property (bool) that is true while a termination request closes it.
    static constexpr const char* kRequestProperty = "terminationRequest";

    CloseOnSignal(const CloseOnSignal&) = delete;
    CloseOnSignal& operator=(const CloseOnSignal&) = delete;

  private:
    void OnRequest();
    void CloseTopWindow();

    QPointer<QWidget> mainWindow_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace projkit::dialogs
