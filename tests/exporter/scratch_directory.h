// The exporter tests' files go into a directory of the test's own, removed
// with everything in it at the end of its scope.
#pragma once

#include "private_directory.h"

namespace wr745n::exporter_testing {

using ScratchDirectory = wr745n::testing::ScratchDirectory;

}  // namespace wr745n::exporter_testing
