#pragma once

// Every public header of the toolkit.
#include "core/zj_BaseObject.h"
