// Saves the settings file over and over, switching between two sets of values, until it is
// killed. The settings kill test starts it and kills it at random moments of a save.
//
//   settings_saver FILE READY_FD
//
// After the first save it writes one byte to READY_FD, so that the killer knows saving runs.

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "settings/settings_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const std::string file = argv[1];
    const int readyFd = std::atoi(argv[2]);
    for (unsigned long i = 0;; ++i) {
        if (i % 2 == 0) {
            projkit::SaveSettings(file, "18S", 2, 1, 0);
        } else {
            projkit::SaveSettings(file, "60X-a-longer-zone-word", 7, 0, 1);
        }
        if (i == 0) {
            const char ready = 'r';
            if (::write(readyFd, &ready, 1) != 1) {
                return 1;
            }
            ::close(readyFd);
        }
    }
}
