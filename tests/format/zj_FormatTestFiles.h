#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/zj_TestFolder.h"

// A temporary folder per test, removed with everything in it when the test ends.
using zj_TestFolder = zjtest::TestFolder;
