// projkit-cli's short usage and its --help, written from the option table (options.h); the
// manual page is made from --help's output.
#pragma once

#include <string>

namespace projkit::cli {

std::string UsageText();
std::string HelpText();

}  // namespace projkit::cli
