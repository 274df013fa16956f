// Runs a file job and holds it mid-way, for the test that kills it there: converts INPUT into
// OUTPUT and, once the first rows are converted, writes "converting" on its standard output and
// waits to be killed.
#include "filejob/file_job.h"

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: job_runner INPUT OUTPUT\n");
        return 2;
    }
    projkit::filejob::Job job(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), {});
    job.SetPieceObserver([] {
        std::puts("converting");
        std::fflush(stdout);
        for (;;) {
            ::pause();
        }
    });
    job.Run();
    return 1;  // never reached: the observer waits to be killed
}
