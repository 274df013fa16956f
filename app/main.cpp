// The converter program: one application object, whose start routine runs the converter window.
#include "dialogs/converter_app.h"

namespace {
CConverterApp theApp;
}  // namespace

int main(int argc, char** argv) {
    return theApp.Run(argc, argv);
}
