// The link label on a dialog's static text: colours, fit, tooltip, clicks.
#include <gtest/gtest.h>

#include "link/link_label.h"
