#include "core/zj_BaseObject.h"

// The class is header-only; this unit keeps the core folder's library non-empty from the start.
